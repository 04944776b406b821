/*
 * Draws a profile image clipped to a rounded square on a box with a shadow. The static paint()
 * does the drawing and needs no widget; the widget form hands it its own square and repaints when
 * the image reports a change.
 */
#include "ui/widgets/SquareAvatar.h"

#include "ui/style/TextZoom.h"
#include "ui/style/Theme.h"
#include "ui/widgets/ProfileImage.h"

#include <QPainter>
#include <QPainterPath>

namespace vozurive {

namespace {

constexpr qreal cornerRadius = 5;

} // namespace

SquareAvatar::SquareAvatar(ProfileImage *image, int side, QWidget *parent)
    : QWidget(parent)
    , m_image(image)
    , m_side(side)
{
    image->setParent(this);
    connect(image, &ProfileImage::changed, this, qOverload<>(&QWidget::update));
    // Room for the shadow: one unit around, two below.
    setContentsMargins(1, 1, 1, 2);
    // sizeHint() reads the margins, so they have to be set before this. A side of 40 gives 42 by
    // 43.
    setFixedSize(sizeHint());
    TextZoom::keepSize(this);
}

QSize SquareAvatar::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return { m_side + margins.left() + margins.right(), m_side + margins.top() + margins.bottom() };
}

void SquareAvatar::paint(QPainter &painter, const QRectF &square, const ProfileImage *image)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Shadow: grey at 70 % opacity, spread 1, one unit down.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::color(Theme::outlineGrey, qRound(0.7 * 255)));
    // Drawn first and then covered by the box, so only the rim at the sides and bottom shows.
    painter.drawRoundedRect(square.adjusted(-1, 0, 1, 2), cornerRadius + 1, cornerRadius + 1);
    painter.setBrush(Theme::color(Theme::surface));
    painter.drawRoundedRect(square, cornerRadius, cornerRadius);
    if (image) {
        QPainterPath clip;
        clip.addRoundedRect(square, cornerRadius, cornerRadius);
        // Intersecting keeps a clip the caller has already set on the painter; restore() takes
        // this one off again.
        painter.setClipPath(clip, Qt::IntersectClip);
        image->paintCover(painter, square);
    }
    painter.restore();
}

void SquareAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(contentsRect().topLeft(), QSizeF(m_side, m_side)), m_image);
}

} // namespace vozurive
