/*
 * Lays out and paints one fixed-width column: picture, optional stars, distance text. starsRect()
 * and distanceTop() derive their positions from the same constants, and sizeHint(), painting and
 * the mouse handlers all use them, so drawing and hit testing stay aligned. Whether m_rating holds
 * a value decides if the stars take space, react to clicks or can be changed. A click that ends on
 * the stars stores the new rating, repaints and then emits ratingUpdated.
 */
#include "ui/cards/ProviderBadge.h"

#include "ui/style/Theme.h"
#include "ui/widgets/ProfileImage.h"
#include "ui/widgets/SquareAvatar.h"
#include "ui/widgets/StarRatingBar.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal avatarTop = 2;
constexpr qreal gapBelowAvatar = 6;
constexpr qreal gapBelowStars = 4;

} // namespace

ProviderBadge::ProviderBadge(ProfileImage *image, std::optional<double> rating, double distanceMiles,
                             const QString &label, QWidget *parent)
    : Semantics(parent)
    , m_image(image)
    , m_rating(rating)
    , m_distanceMiles(distanceMiles)
{
    // The parent link makes Qt delete the image together with the badge.
    image->setParent(this);
    connect(image, &ProfileImage::changed, this, qOverload<>(&QWidget::update));
    setLabel(label);
    setExcludeSemantics(true);
    setFont(Theme::font(Theme::bodyMediumSize));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString ProviderBadge::distanceText() const
{
    return QString::number(m_distanceMiles, 'f', 1) + u" mi"_s;
}

void ProviderBadge::setRating(double rating)
{
    // A missing average stays missing, because the stars would change the badge's height; an equal
    // rating needs no repaint.
    if (!m_rating || *m_rating == rating)
        return;
    m_rating = rating;
    update();
}

QRectF ProviderBadge::starsRect() const
{
    if (!m_rating)
        return {};
    // With five stars of 15 the row is 75 wide, so it starts at x = (100 - 75) / 2 = 12.5 and y =
    // 2 + 68 + 6 = 76.
    const qreal width = starSize * StarRatingBar::starCount;
    return { (columnWidth - width) / 2, avatarTop + avatarSide + gapBelowAvatar, width, qreal(starSize) };
}

qreal ProviderBadge::distanceTop() const
{
    // The text starts at 76 without stars and at 76 + 15 + 4 = 95 with them.
    const qreal belowAvatar = avatarTop + avatarSide + gapBelowAvatar;
    return m_rating ? belowAvatar + starSize + gapBelowStars : belowAvatar;
}

QSize ProviderBadge::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return { columnWidth, int(std::ceil(distanceTop() + metrics.height() + 2)) };
}

void ProviderBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF square((columnWidth - avatarSide) / 2.0, avatarTop, avatarSide, avatarSide);
    SquareAvatar::paint(painter, square, m_image);
    if (m_rating)
        StarRatingBar::paint(painter, starsRect().topLeft(), starSize, *m_rating);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    painter.drawText(QRectF(0, distanceTop(), columnWidth, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                     distanceText());
}

void ProviderBadge::mousePressEvent(QMouseEvent *event)
{
    // A press on the stars belongs to the stars, not to the card below.
    if (event->button() == Qt::LeftButton && starsRect().contains(event->position()))
        event->accept();
    else
        Semantics::mousePressEvent(event);
}

void ProviderBadge::mouseReleaseEvent(QMouseEvent *event)
{
    // Without stars this rectangle is empty and contains no point, so the click goes on to the
    // base class.
    const QRectF stars = starsRect();
    if (event->button() != Qt::LeftButton || !stars.contains(event->position())) {
        Semantics::mouseReleaseEvent(event);
        return;
    }
    m_rating = StarRatingBar::ratingAt(event->position().x() - stars.left(), starSize);
    update();
    // Emitted after the rating is stored, so a slot that reads rating() gets the new value.
    emit ratingUpdated(*m_rating);
    event->accept();
}

} // namespace vozurive
