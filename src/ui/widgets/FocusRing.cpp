/*
 * Draws a frame over a control by watching that control's events. The ring is an event filter on
 * its target: focus, size, show and child changes lead to follow(), which places the ring and
 * shows or hides it, and so does a tab bar's change of current tab. Rings are made through
 * attach(), which finds an earlier one by its object name.
 */
#include "ui/widgets/FocusRing.h"

#include "ui/style/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QTabBar>

namespace vozurive {

FocusRing::FocusRing(QWidget *target, int radius, const QColor &color)
    : QFocusFrame(target)
    , m_target(target)
    , m_radius(radius)
    , m_color(color)
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    if (auto *tabs = qobject_cast<QTabBar *>(target))
        connect(tabs, &QTabBar::currentChanged, this, &FocusRing::follow);
    follow();
}

FocusRing *FocusRing::attach(QWidget *target, int radius, const QColor &color)
{
    // A second call returns the ring already there and leaves its radius and colour as they were.
    if (FocusRing *existing = of(target))
        return existing;
    return new FocusRing(target, radius, color);
}

FocusRing *FocusRing::of(const QWidget *target)
{
    return target ? target->findChild<FocusRing *>(QStringLiteral("focusRing"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void FocusRing::follow()
{
    // A tab bar takes the focus as a whole and moves it between its tabs with the arrow keys: the
    // ring stands around the current tab.
    const auto *tabs = qobject_cast<const QTabBar *>(m_target);
    // A tab bar with no current tab has index -1; the ring then frames the whole bar.
    setGeometry(tabs && tabs->currentIndex() >= 0 ? tabs->tabRect(tabs->currentIndex()) : m_target->rect());
    if (m_target->hasFocus()) {
        show();
        raise();
    } else {
        hide();
    }
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
        case QEvent::Show:
        // A new child is stacked above its siblings, so the ring has to be raised again.
        case QEvent::ChildAdded:
            follow();
            break;
        default:
            break;
        }
    }
    return QFocusFrame::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Read here rather than kept, so that the ring follows the colour scheme.
    painter.setPen(QPen(m_color.isValid() ? m_color : Theme::color(Theme::brandBlue), width));
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path: at width 2 the path moves in by 1, which keeps the outer
    // half from being clipped.
    const qreal inset = width / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
}

} // namespace vozurive
