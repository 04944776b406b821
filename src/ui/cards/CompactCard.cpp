/*
 * Paints what compact cards have in common: the hover, press and focus states behind the content,
 * and the forward arrow. A subclass calls the base paintEvent() first and draws its own content
 * over it, then calls paintArrow() with its own painter.
 */
#include "ui/cards/CompactCard.h"

#include "ui/style/MaterialIcons.h"
#include "ui/style/Theme.h"

#include <QPainter>

namespace vozurive {

using namespace Qt::StringLiterals;

CompactCard::CompactCard(const AppContext &context, std::shared_ptr<const SearchOptions> searchOptions,
                         const QString &returnTo, QWidget *parent)
    : DetailOpeningCard(context, std::move(searchOptions), returnTo, parent)
{
    // Qt sends HoverEnter and HoverLeave only to widgets with this attribute, and event() repaints
    // on them.
    setAttribute(Qt::WA_Hover);
}

void CompactCard::paintArrow(QPainter &painter, int columnWidth) const
{
    const QRectF column(width() - columnWidth, 0, columnWidth, height());
    MaterialIcons::paint(painter, QRectF(column.center() - QPointF(8, 8), QSizeF(16, 16)),
                         u"arrow_forward_ios"_s, Theme::color(Theme::chevronGrey));
}

void CompactCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (isPressed() || underMouse()) {
        QColor highlight = Theme::color(Theme::brandBlue);
        highlight.setAlphaF(isPressed() ? 0.14 : 0.05);
        painter.fillRect(rect(), highlight);
    }
    if (hasFocus()) {
        painter.setPen(QPen(Theme::color(Theme::brandBlue), 2));
        // The pen is 2 wide and centred on its path, so an inset of 1 keeps the whole stroke
        // inside the widget.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

bool CompactCard::event(QEvent *event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return DetailOpeningCard::event(event);
}

} // namespace vozurive
