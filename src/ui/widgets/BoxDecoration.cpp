/*
 * Fills the box first and then lays the optional line over the fill, inside the bottom edge.
 */
#include "ui/widgets/BoxDecoration.h"

#include <QPainter>

namespace vozurive {

void BoxDecoration::paint(QPainter &painter, const QRectF &box) const
{
    painter.fillRect(box, fill);
    if (bottomLine && bottomLineWidth > 0)
        painter.fillRect(QRectF(box.left(), box.bottom() - bottomLineWidth, box.width(), bottomLineWidth),
                         *bottomLine);
}

} // namespace vozurive
