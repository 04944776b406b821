#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

class QPainter;
class QRectF;
class QSvgRenderer;

namespace vozurive {

class ImageLoader;

// A profile picture: either an SVG asset compiled into the program (the default images) or a
// photo from the network. Until the photo has loaded it shows the record's initials on a neutral
// placeholder, and where it cannot load (the service is down, the answer is no image) the initials
// on a coloured ground, never an empty box. `changed` fires when the photo arrives or is given up,
// so its widget can repaint.
class ProfileImage : public QObject
{
    Q_OBJECT

public:
    // An asset such as "assets/svg/profile-square-doctor.svg" (a leading ":/" is optional).
    static ProfileImage *asset(const QString &path, QObject *parent = nullptr);
    // A network photo of the record named `name`, loaded through the loader (no loader: the
    // initials stay).
    static ProfileImage *network(const QUrl &url, const QString &name, ImageLoader *loader,
                                 QObject *parent = nullptr);

    bool isAsset() const { return !m_assetPath.isEmpty(); }
    const QString &assetPath() const { return m_assetPath; }
    const QUrl &url() const { return m_url; }
    // True once there is something else than the placeholder to show.
    bool isReady() const { return isAsset() || !m_photo.isNull(); }
    // True when the photo could not be loaded and the initials stand in its place.
    bool hasFailed() const { return m_failed; }
    // The initials drawn while there is no photo: the first letters of the name's first and last
    // words (credentials after a comma and abbreviations such as "M." left out), upper case.
    const QString &initials() const { return m_initials; }
    static QString initialsOf(const QString &name);

    // Draws the image scaled to cover the rectangle (cropped to its shape by the caller's clip).
    void paintCover(QPainter &painter, const QRectF &target) const;

    // The shared renderer of an SVG asset, made on first use ("assets/svg/x.svg" or ":/...").
    static QSvgRenderer *svgRenderer(const QString &path);
    static QString resourcePath(const QString &path);

signals:
    void changed();

private:
    explicit ProfileImage(QObject *parent)
        : QObject(parent)
    { }

    void paintInitials(QPainter &painter, const QRectF &target) const;

    QString m_assetPath;
    QUrl m_url;
    QString m_initials;
    QImage m_photo;
    bool m_failed = false;
};

} // namespace vozurive
