#pragma once

#include <QWidget>

namespace vozurive {

class ProfileImage;

// A round profile picture: the image as the background of a circle of the given radius.
class CircularAvatar : public QWidget
{
    Q_OBJECT

public:
    // The avatar takes ownership of the image.
    CircularAvatar(ProfileImage *image, int radius, QWidget *parent = nullptr);

    ProfileImage *image() const { return m_image; }
    int radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProfileImage *m_image;
    int m_radius;
};

} // namespace vozurive
