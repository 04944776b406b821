#pragma once

#include "ui/widgets/Semantics.h"

#include <optional>

namespace vozurive {

class ProfileImage;

// The left column of a result card, painted by one widget: the square profile picture (68), the
// rating as five half stars (15) when there is an average, and the distance "x.y mi". Read as one
// node whose label the card gives. A click on the stars sets a new rating, which is only
// reported: the record does not change, and whoever keeps the card's state keeps the new rating.
class ProviderBadge : public Semantics
{
    Q_OBJECT

public:
    // The badge takes ownership of the image.
    ProviderBadge(ProfileImage *image, std::optional<double> rating, double distanceMiles,
                  const QString &label, QWidget *parent = nullptr);

    ProfileImage *image() const { return m_image; }
    std::optional<double> rating() const { return m_rating; }
    // Shows the stars at a rating chosen earlier (on a card built again), without reporting it. A
    // badge without stars (no average) keeps none.
    void setRating(double rating);
    // Where the stars are drawn; empty without stars.
    QRectF starsRect() const;
    // "2.5 mi"
    QString distanceText() const;

    static constexpr int columnWidth = 100;
    static constexpr int avatarSide = 68;
    static constexpr int starSize = 15;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void ratingUpdated(double rating);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    qreal distanceTop() const;

    ProfileImage *m_image;
    std::optional<double> m_rating;
    double m_distanceMiles;
};

} // namespace vozurive
