/*
 * Paints the image through a circular clip and repaints whenever the image reports a change.
 */
#include "ui/widgets/CircularAvatar.h"

#include "ui/widgets/ProfileImage.h"

#include <QPainter>
#include <QPainterPath>

namespace vozurive {

CircularAvatar::CircularAvatar(ProfileImage *image, int radius, QWidget *parent)
    : QWidget(parent)
    , m_image(image)
    , m_radius(radius)
{
    // Parenting ties the image's lifetime to the avatar, which keeps a plain pointer to it for
    // painting.
    image->setParent(this);
    connect(image, &ProfileImage::changed, this, qOverload<>(&QWidget::update));
    // Radius 20 gives a 40 by 40 square, so the clip is a true circle.
    setFixedSize(2 * radius, 2 * radius);
}

void CircularAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    painter.setClipPath(circle);
    m_image->paintCover(painter, QRectF(rect()));
}

} // namespace vozurive
