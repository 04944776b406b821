#pragma once

#include <QColor>
#include <QWidget>

namespace vozurive {

// Five stars showing a rating with half stars: a star is full from x.75 of its share, half from
// x.25, empty below. A click on the stars sets a new rating (to the half star under the pointer)
// and reports it; the owner decides what the new rating means.
class StarRatingBar : public QWidget
{
    Q_OBJECT

public:
    explicit StarRatingBar(double rating = 0, qreal starSize = 15, QWidget *parent = nullptr);

    double rating() const { return m_rating; }
    void setRating(double rating);
    qreal starSize() const { return m_starSize; }

    static constexpr int starCount = 5;
    static QColor starColor();

    // The rating as shown: rounded to the nearest half star, between 0 and 5.
    static double shownRating(double rating);
    // The rating a click at x (relative to the first star's left edge) gives: the half star
    // under the point, at least a half.
    static double ratingAt(qreal x, qreal starSize);
    // Paints the five stars from `topLeft`.
    static void paint(QPainter &painter, const QPointF &topLeft, qreal starSize, double rating);

    QSize sizeHint() const override;

signals:
    void ratingUpdated(double rating);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double m_rating;
    qreal m_starSize;
};

} // namespace vozurive
