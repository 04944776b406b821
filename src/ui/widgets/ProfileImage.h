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
// photo from the network, which shows a neutral placeholder until it has loaded. `changed` fires
// when the photo arrives, so its widget can repaint.
class ProfileImage : public QObject
{
    Q_OBJECT

public:
    // An asset such as "assets/svg/profile-square-doctor.svg" (a leading ":/" is optional).
    static ProfileImage *asset(const QString &path, QObject *parent = nullptr);
    // A network photo, loaded through the loader (no loader: the placeholder stays).
    static ProfileImage *network(const QUrl &url, ImageLoader *loader, QObject *parent = nullptr);

    bool isAsset() const { return !m_assetPath.isEmpty(); }
    const QString &assetPath() const { return m_assetPath; }
    const QUrl &url() const { return m_url; }
    // True once there is something else than the placeholder to show.
    bool isReady() const { return isAsset() || !m_photo.isNull(); }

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

    QString m_assetPath;
    QUrl m_url;
    QImage m_photo;
};

} // namespace vozurive
