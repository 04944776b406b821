#include "widgets/PageAppBar.h"

#include "app/Navigator.h"
#include "app/Theme.h"
#include "widgets/MaterialIcons.h"
#include "widgets/TextBlock.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QToolButton>

namespace vozurive {

PageAppBar::PageAppBar(const QString &title, QWidget *parent)
    : QWidget(parent), m_back(new QToolButton(this)), m_title(new TextBlock(title, this))
{
    setFixedHeight(barHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 16, 0);
    row->setSpacing(8);
    m_back->setAutoRaise(true);
    m_back->setIconSize(QSize(24, 24));
    m_back->setFixedSize(40, 40);
    m_back->setStyleSheet(Theme::appBarButtonStyleSheet(m_back->width()));
    m_back->setAccessibleName(QStringLiteral("Back"));
    m_back->setToolTip(QStringLiteral("Back"));
    m_back->setCursor(Qt::PointingHandCursor);
    m_title->setMaxLines(1);
    m_title->setElide(true);
    m_title->setFont(Theme::font(Theme::titleMediumSize + 2, QFont::Medium));
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_back);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    setColors(Qt::white, Theme::color(Theme::brandBlue));
    connect(m_back, &QToolButton::clicked, this, &PageAppBar::goBack);
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
        auto *shortcut = new QShortcut(keys, this);
        // Active while focus is anywhere on the page that holds the bar.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        if (parent)
            shortcut->setParent(parent);
        connect(shortcut, &QShortcut::activated, this, &PageAppBar::goBack);
    }
}

QString PageAppBar::title() const
{
    return m_title->text();
}

void PageAppBar::setColors(const QColor &foreground, const QColor &background)
{
    m_background = background;
    m_back->setIcon(MaterialIcons::icon(QStringLiteral("arrow_back"), foreground));
    m_title->setColor(foreground);
    update();
}

void PageAppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}

void PageAppBar::goBack()
{
    emit backRequested();
    // Close the page this bar belongs to when it is the navigator's top page.
    for (QWidget *page = this; page; page = page->parentWidget()) {
        auto *navigator = qobject_cast<Navigator *>(page->parentWidget());
        if (navigator) {
            if (navigator->top() == page)
                navigator->pop();
            return;
        }
    }
}

} // namespace vozurive
