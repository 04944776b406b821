#include "widgets/SliverSubHeader.h"

#include <QPainter>

namespace vozurive {

SliverSubHeader::SliverSubHeader(const QString &text, int height, const QColor &background, int padding,
                                 const std::optional<BoxDecoration> &decoration, const QString &semanticLabel,
                                 QWidget *parent)
    : SectionHeading(text,
                     Options{.decoration = decoration,
                             .fontSize = 14,
                             .maxLines = 1,
                             .ellipsis = false,
                             .padding = padding,
                             .semanticLabel = semanticLabel},
                     parent),
      m_background(background)
{
    setFixedHeight(height);
}

void SliverSubHeader::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_background);
    }
    SectionHeading::paintEvent(event);
}

} // namespace vozurive
