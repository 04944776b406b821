/*
 * Serves one picture from either of two sources and draws it with the same cover scaling. An asset
 * is drawn through a renderer shared by path, while a network photo is stored when the loader
 * delivers it and then announced by the signal. Painting reads whatever is there at that moment,
 * so an owner repaints on the signal; an asset never emits it.
 */
#include "ui/widgets/ProfileImage.h"

#include "ui/platform/ImageLoader.h"
#include "ui/style/Theme.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

namespace vozurive {

using namespace Qt::StringLiterals;

QString ProfileImage::resourcePath(const QString &path)
{
    return path.startsWith(u':') ? path : u":/"_s + path;
}

QSvgRenderer *ProfileImage::svgRenderer(const QString &path)
{
    // One renderer per picture for the whole program, owned by the application object so that
    // they go with it (a renderer left to the end of the process would be a leak).
    static QHash<QString, QPointer<QSvgRenderer>> renderers;
    // Both spellings of a path lead to the same key and so share one renderer.
    const QString key = resourcePath(path);
    QPointer<QSvgRenderer> &renderer = renderers[key];
    // The guarded pointer is null on first use and again once the renderer has been destroyed, and
    // a new one is then made.
    if (!renderer)
        renderer = new QSvgRenderer(key, QCoreApplication::instance());
    return renderer;
}

ProfileImage *ProfileImage::asset(const QString &path, QObject *parent)
{
    auto *image = new ProfileImage(parent);
    image->m_assetPath = resourcePath(path);
    return image;
}

ProfileImage *ProfileImage::network(const QUrl &url, ImageLoader *loader, QObject *parent)
{
    auto *image = new ProfileImage(parent);
    image->m_url = url;
    if (loader) {
        loader->load(url, image, [image](const QImage &photo) {
            image->m_photo = photo;
            emit image->changed();
        });
    }
    return image;
}

void ProfileImage::paintCover(QPainter &painter, const QRectF &target) const
{
    if (isAsset()) {
        QSvgRenderer *renderer = svgRenderer(m_assetPath);
        // An asset that cannot be parsed draws nothing, not even the placeholder.
        if (!renderer->isValid())
            return;
        const QSizeF natural = renderer->defaultSize();
        const QSizeF covered = natural.scaled(target.size(), Qt::KeepAspectRatioByExpanding);
        QRectF area(QPointF(), covered);
        area.moveCenter(target.center());
        renderer->render(&painter, area);
        return;
    }
    if (m_photo.isNull()) {
        painter.fillRect(target, Theme::color(Theme::imagePlaceholder));
        return;
    }
    // The scale fills both sides and the overflow is centred: a 100 by 50 photo in a 40 by 40
    // target becomes 80 by 40, reaching 20 beyond the left and right edges.
    const QSizeF covered = QSizeF(m_photo.size()).scaled(target.size(), Qt::KeepAspectRatioByExpanding);
    QRectF area(QPointF(), covered);
    area.moveCenter(target.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, m_photo);
}

} // namespace vozurive
