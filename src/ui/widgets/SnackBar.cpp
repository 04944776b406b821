/*
 * Shows a passing text strip along the bottom of a window. showMessage() is the way in: it removes
 * the bar already there, then creates, shows, raises and announces the new one. Each bar is a
 * direct child of its window, which is how current() finds it, and it follows the window's resizes
 * through an event filter.
 */
#include "ui/widgets/SnackBar.h"

#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace vozurive {

SnackBar::SnackBar(const QString &text, QWidget *window)
    : QWidget(window)
    , m_label(new QLabel(text, this))
{
    setObjectName(QStringLiteral("SnackBar"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    ColorScheme::setPaletteColor(m_label, QPalette::WindowText, Theme::snackBarText);
    m_label->setFont(Theme::font(Theme::bodyMediumSize));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->addWidget(m_label);
    setAccessibleName(text);
    window->installEventFilter(this);
    place();
    // The bar is the timer's context object, so a bar deleted earlier by a newer message takes its
    // pending call with it.
    QTimer::singleShot(visibleMilliseconds, this, &QObject::deleteLater);
}

SnackBar *SnackBar::showMessage(QWidget *anchor, const QString &text)
{
    QWidget *window = anchor->window();
    // Deleted at once, not later, so that current() cannot find the old bar beside the new one.
    delete current(anchor);
    auto *bar = new SnackBar(text, window);
    bar->show();
    bar->raise();
    QAccessibleEvent alert(bar, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    return bar;
}

SnackBar *SnackBar::current(QWidget *anchor)
{
    return anchor->window()->findChild<SnackBar *>(QString(), Qt::FindDirectChildrenOnly);
}

QString SnackBar::text() const
{
    return m_label->text();
}

bool SnackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void SnackBar::place()
{
    const QWidget *window = parentWidget();
    const int width = window->width();
    // The label wraps, so the height depends on the width; the size hint serves when the layout
    // reports no such height.
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry(0, window->height() - height, width, height);
}

void SnackBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::color(Theme::snackBarBackground));
}

} // namespace vozurive
