/*
 * Fills its rectangle with a background colour and then lets SectionHeading draw the heading on
 * top. The constructor packs padding, decoration and label into the base class's options before
 * the base is built.
 */
#include "ui/widgets/SliverSubHeader.h"

#include <QPainter>

namespace vozurive {

namespace {

SectionHeading::Options headerOptions(int padding, const std::optional<BoxDecoration> &decoration,
                                      const QString &semanticLabel)
{
    SectionHeading::Options options;
    options.decoration = decoration;
    options.padding = padding;
    options.semanticLabel = semanticLabel;
    return options;
}

} // namespace

SliverSubHeader::SliverSubHeader(const QString &text, int height, const QColor &background, int padding,
                                 const std::optional<BoxDecoration> &decoration, const QString &semanticLabel,
                                 QWidget *parent)
    : SectionHeading(text, headerOptions(padding, decoration, semanticLabel), parent)
    , m_background(background)
{
    setFixedHeight(height);
}

void SliverSubHeader::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the base class paints, since a widget takes one
        // active painter at a time.
        QPainter painter(this);
        painter.fillRect(rect(), m_background);
    }
    SectionHeading::paintEvent(event);
}

} // namespace vozurive
