/*
 * Draws a picture taken from an SVG resource or from the network, with initials standing in while
 * there is no photo. The two factories fix the source: asset stores a path, while network stores
 * the address and initials and starts the load, whose callbacks fill m_photo or set m_failed and
 * emit changed. paintCover reads this state at each paint, so it can be called before, during and
 * after loading. SVG renderers are shared by path through a static table; a photo is kept in its
 * own image.
 */
#include "ui/widgets/ProfileImage.h"

#include "ui/platform/ImageLoader.h"
#include "ui/style/Theme.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSvgRenderer>
#include <QTextBoundaryFinder>

namespace vozurive {

using namespace Qt::StringLiterals;

// Both spellings end up the same: "assets/a.svg" becomes ":/assets/a.svg", which stays as it is.
// svgRenderer relies on this to use one key per picture.
QString ProfileImage::resourcePath(const QString &path)
{
    return path.startsWith(u':') ? path : u":/"_s + path;
}

QSvgRenderer *ProfileImage::svgRenderer(const QString &path)
{
    // One renderer per picture for the whole program, owned by the application object so that
    // they go with it (a renderer left to the end of the process would be a leak).
    static QHash<QString, QPointer<QSvgRenderer>> renderers;
    const QString key = resourcePath(path);
    // The reference points into the table, so the assignment below fills the entry. The QPointer
    // turns null when the application object deletes the renderer, so no dangling pointer is
    // handed out.
    QPointer<QSvgRenderer> &renderer = renderers[key];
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

ProfileImage *ProfileImage::network(const QUrl &url, const QString &name, ImageLoader *loader,
                                    QObject *parent)
{
    auto *image = new ProfileImage(parent);
    image->m_url = url;
    image->m_initials = initialsOf(name);
    // Failure known at this point emits no signal, since nobody can be connected to the new image
    // yet; callers read hasFailed().
    if (!loader || loader->failed(url)) {
        image->m_failed = true;
        return image;
    }
    // Connected before load() so that a result reported during that call is not missed. The signal
    // carries the address it is about, hence the comparison, and a photo already held is kept.
    // Using the image as context ends the connection when it is deleted.
    connect(loader, &ImageLoader::finished, image, [image](const QUrl &finished, bool ok) {
        if (ok || finished != image->m_url || !image->m_photo.isNull())
            return;
        image->m_failed = true;
        emit image->changed();
    });
    loader->load(url, image, [image](const QImage &photo) {
        image->m_photo = photo;
        emit image->changed();
    });
    return image;
}

QString ProfileImage::initialsOf(const QString &name)
{
    QStringList words;
    // "First M. Last, MD" is cut at the comma, "M." is dropped for its full stop, and "First" and
    // "Last" give "FL". A single word gives one letter.
    for (const QString &word : name.section(u',', 0, 0).split(u' ', Qt::SkipEmptyParts)) {
        if (word.front().isLetter() && !word.endsWith(u'.'))
            words.append(word);
    }
    if (words.isEmpty())
        return {};
    // A letter with its combining marks, or a character outside the basic plane, stays whole.
    auto firstLetter = [](const QString &word) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
        const qsizetype end = graphemes.toNextBoundary();
        return word.left(end > 0 ? end : 1);
    };
    QString initials = firstLetter(words.front());
    if (words.size() > 1)
        initials += firstLetter(words.back());
    return initials.toUpper();
}

void ProfileImage::paintInitials(QPainter &painter, const QRectF &target) const
{
    painter.fillRect(target, Theme::color(m_failed ? Theme::initialsBackground : Theme::imagePlaceholder));
    if (m_initials.isEmpty())
        return;
    // Centred by the drawn letters' own outline, not by the font's ascent and descent, so that
    // capitals stand in the middle of the square.
    const QFont font = Theme::font(std::min(target.width(), target.height()) * 0.4, QFont::Medium);
    QPainterPath letters;
    letters.addText(QPointF(), font, m_initials);
    const QRectF drawn = letters.boundingRect();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // An outline from (2, -20) to (22, 0) has its centre at (12, -10); for a target centred at
    // (50, 50) the shift is (38, 60).
    painter.translate(target.center() - drawn.center());
    painter.fillPath(letters, Theme::color(m_failed ? Theme::initialsText : Theme::secondaryText));
    painter.restore();
}

void ProfileImage::paintCover(QPainter &painter, const QRectF &target) const
{
    if (isAsset()) {
        QSvgRenderer *renderer = svgRenderer(m_assetPath);
        if (!renderer->isValid())
            return;
        const QSizeF natural = renderer->defaultSize();
        // A 100 by 200 picture for a 50 by 50 target becomes 50 by 100; once centred, 25 stick out
        // above and below for the caller's clip to cut.
        const QSizeF covered = natural.scaled(target.size(), Qt::KeepAspectRatioByExpanding);
        QRectF area(QPointF(), covered);
        area.moveCenter(target.center());
        renderer->render(&painter, area);
        return;
    }
    if (m_photo.isNull()) {
        paintInitials(painter, target);
        return;
    }
    const QSizeF covered = QSizeF(m_photo.size()).scaled(target.size(), Qt::KeepAspectRatioByExpanding);
    QRectF area(QPointF(), covered);
    area.moveCenter(target.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, m_photo);
}

} // namespace vozurive
