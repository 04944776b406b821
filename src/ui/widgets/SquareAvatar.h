#pragma once

#include <QPointer>
#include <QWidget>

namespace vozurive {

class ProfileImage;

// A square profile picture: the image scaled to cover the square, clipped to rounded corners of
// radius 5, in a white box with the same corners and a soft shadow one unit below it.
class SquareAvatar : public QWidget
{
    Q_OBJECT

public:
    // The avatar takes ownership of the image.
    SquareAvatar(ProfileImage *image, int side, QWidget *parent = nullptr);

    ProfileImage *image() const { return m_image; }
    int side() const { return m_side; }

    // Paints a square avatar whose square is `square`; the shadow falls just outside it.
    static void paint(QPainter &painter, const QRectF &square, const ProfileImage *image);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProfileImage *m_image;
    int m_side;
};

} // namespace vozurive
