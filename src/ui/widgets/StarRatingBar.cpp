/*
 * Turns a number into a row of half-fillable stars and a click back into a number. The rating is
 * kept as given and rounded on painting, through shownRating(); a left click goes through
 * ratingAt() and setRating() before ratingUpdated is emitted. Painting is static, so it needs just
 * a painter, a position, a size and a rating.
 */
#include "ui/widgets/StarRatingBar.h"

#include "ui/style/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace vozurive {

namespace {

QPainterPath starPath(const QRectF &box)
{
    // A five-pointed star inscribed in the box, point up.
    QPainterPath path;
    // The lower points reach just 0.81 of the radius, so the centre moves down: in a box of 20 it
    // lies at 11, and the star spans about 1 to 19.1.
    const QPointF centre = box.center() + QPointF(0, box.height() * 0.05);
    const qreal outer = box.width() / 2;
    const qreal inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        const qreal angle = qDegreesToRadians(-90.0 + i * 36.0);
        const QPointF point = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

} // namespace

StarRatingBar::StarRatingBar(double rating, qreal starSize, QWidget *parent)
    : QWidget(parent)
    , m_rating(rating)
    , m_starSize(starSize)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QColor StarRatingBar::starColor()
{
    return Theme::color(Theme::starAmber);
}

void StarRatingBar::setRating(double rating)
{
    if (rating == m_rating)
        return;
    m_rating = rating;
    update();
}

double StarRatingBar::shownRating(double rating)
{
    // clamp() would let NaN through, so it is caught here.
    if (!std::isfinite(rating))
        return 0;
    // 3.74 doubles to 7.48 and rounds to 7, giving 3.5; 3.75 gives 4.
    return std::clamp(std::round(rating * 2) / 2, 0.0, double(starCount));
}

double StarRatingBar::ratingAt(qreal x, qreal starSize)
{
    // With stars of 15, x = 20 is 2.67 halves in, rounded up to 3, so the rating is 1.5.
    const double halves = std::ceil(x / (starSize / 2));
    return std::clamp(halves / 2, 0.5, double(starCount));
}

void StarRatingBar::paint(QPainter &painter, const QPointF &topLeft, qreal starSize, double rating)
{
    const double shown = shownRating(rating);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor full = starColor();
    QColor empty = full;
    empty.setAlphaF(0.25);
    for (int i = 0; i < starCount; ++i) {
        const QRectF box(topLeft + QPointF(i * starSize, 0), QSizeF(starSize, starSize));
        const QPainterPath star = starPath(box);
        painter.fillPath(star, empty);
        // For 3.5 the first three stars get 1, the fourth 0.5 and the fifth 0.
        const double filled = std::clamp(shown - i, 0.0, 1.0);
        if (filled > 0) {
            painter.save();
            painter.setClipRect(QRectF(box.topLeft(), QSizeF(box.width() * filled, box.height())));
            painter.fillPath(star, full);
            painter.restore();
        }
    }
    painter.restore();
}

QSize StarRatingBar::sizeHint() const
{
    return { int(std::ceil(m_starSize * starCount)), int(std::ceil(m_starSize)) };
}

void StarRatingBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QPointF(0, 0), m_starSize, m_rating);
}

void StarRatingBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    setRating(ratingAt(event->position().x(), m_starSize));
    // Sent even when the rating is unchanged; setRating() itself sends nothing.
    emit ratingUpdated(m_rating);
    event->accept();
}

} // namespace vozurive
