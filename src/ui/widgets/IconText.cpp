/*
 * Reserves a left margin as wide as the icon plus the gap, so the inherited text wraps beside it,
 * and paints the icon there.
 */
#include "ui/widgets/IconText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace vozurive {

IconText::IconText(const QPixmap &icon, int gap, const QString &text, QWidget *parent)
    : TextBlock(text, parent)
    , m_icon(icon)
{
    // The text is laid out and measured beside the icon's column.
    setContentsMargins(int(std::ceil(icon.deviceIndependentSize().width())) + gap, 0, 0, 0);
}

void IconText::paintEvent(QPaintEvent *event)
{
    TextBlock::paintEvent(event);
    if (m_icon.isNull())
        return;
    const QSizeF size = m_icon.deviceIndependentSize();
    const qreal firstLine = std::ceil(QFontMetricsF(font()).lineSpacing());
    QPainter painter(this);
    painter.drawPixmap(QPointF(0, contentsRect().top() + (firstLine - size.height()) / 2), m_icon);
}

} // namespace vozurive
