/*
 * Draws an SVG at a fixed height: the constructor fixes the size that sizeHint() works out from
 * the drawing's proportions, and painting stretches the drawing over that area.
 */
#include "ui/widgets/SvgPicture.h"

#include "ui/widgets/ProfileImage.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace vozurive {

SvgPicture::SvgPicture(const QString &assetPath, int height, QWidget *parent)
    : QWidget(parent)
    , m_assetPath(assetPath)
    , m_height(height)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
}

QSize SvgPicture::sizeHint() const
{
    const QSizeF natural = ProfileImage::svgRenderer(m_assetPath)->defaultSize();
    // An empty size could mean dividing by zero, so a square is used.
    if (natural.isEmpty())
        return { m_height, m_height };
    // A drawing of 30 by 40 at height 25 is 18.75 wide, rounded up to 19.
    return { int(std::ceil(natural.width() * m_height / natural.height())), m_height };
}

void SvgPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QSvgRenderer *renderer = ProfileImage::svgRenderer(m_assetPath);
    if (renderer->isValid())
        renderer->render(&painter, QRectF(rect()));
}

} // namespace vozurive
