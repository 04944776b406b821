/*
 * Lays out a back button and a one-line title, paints the bar's background by hand and turns the
 * arrow's click and two keyboard shortcuts into one signal, backRequested. Colours come in through
 * setColors, which the theme callback registered with ColorScheme::follow calls with the brand
 * colours; paintEvent fills the bar with the background stored there. The bar closes nothing
 * itself, that is up to whoever listens to the signal. iconButton stands apart: it makes matching
 * buttons for callers to place.
 */
#include "ui/widgets/PageAppBar.h"

#include "ui/widgets/FocusRing.h"

#include "ui/style/ColorScheme.h"
#include "ui/style/MaterialIcons.h"
#include "ui/style/Theme.h"
#include "ui/widgets/TextBlock.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QToolButton>

namespace vozurive {

using namespace Qt::StringLiterals;

// The button is made without a parent, so it belongs to the caller until a layout or widget takes
// it.
QToolButton *PageAppBar::iconButton(const QString &icon, const QString &name, int diameter, int iconSize)
{
    auto *button = new QToolButton;
    button->setIcon(MaterialIcons::icon(icon, Theme::color(Theme::onBrand)));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setAutoRaise(true);
    button->setFixedSize(diameter, diameter);
    button->setStyleSheet(Theme::appBarButtonStyleSheet(diameter));
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(name);
    button->setToolTip(name);
    return button;
}

PageAppBar::PageAppBar(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_back(new QToolButton(this))
    , m_title(new TextBlock(title, this))
{
    setFixedHeight(barHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 16, 0);
    row->setSpacing(8);
    m_back->setAutoRaise(true);
    m_back->setIconSize(QSize(24, 24));
    m_back->setFixedSize(40, 40);
    // Reads back the width just fixed, 40, so this has to follow setFixedSize; the focus ring
    // below gets half of it, 20.
    m_back->setStyleSheet(Theme::appBarButtonStyleSheet(m_back->width()));
    m_back->setAccessibleName(u"Back"_s);
    FocusRing::attach(m_back, m_back->width() / 2, Theme::color(Theme::onBrand));
    m_back->setToolTip(u"Back"_s);
    m_back->setCursor(Qt::PointingHandCursor);
    m_title->setMaxLines(1);
    m_title->setElide(true);
    m_title->setFont(Theme::font(Theme::titleMediumSize + 2, QFont::Medium));
    // Ignored keeps a long title from widening the bar: the title takes the width the stretch
    // gives it and is elided to that.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_back);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    ColorScheme::follow(this,
                        [this] { setColors(Theme::color(Theme::onBrand), Theme::color(Theme::brandFill)); });
    connect(m_back, &QToolButton::clicked, this, &PageAppBar::backRequested);
    for (const QKeySequence &keys : { QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left) }) {
        auto *shortcut = new QShortcut(keys, this);
        // Active while focus is anywhere on the page that holds the bar.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // The context counts from the shortcut's parent, so it is moved from the bar to the page
        // given at construction; without a parent it covers the bar alone.
        if (parent)
            shortcut->setParent(parent);
        connect(shortcut, &QShortcut::activated, this, &PageAppBar::backRequested);
    }
}

QString PageAppBar::title() const
{
    return m_title->text();
}

void PageAppBar::setColors(const QColor &foreground, const QColor &background)
{
    m_background = background;
    // The icon is made for one colour, so a new colour needs a new icon.
    m_back->setIcon(MaterialIcons::icon(u"arrow_back"_s, foreground));
    m_title->setColor(foreground);
    update();
}

void PageAppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}

} // namespace vozurive
