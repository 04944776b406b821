/*
 * Fetches images over HTTP, decodes them and hands them to everyone who asked for the same URL. A
 * URL moves from m_waiting, while its download runs, to either the memory cache or m_failed.
 * load() checks the cache first, then the failures, then the running downloads, and only then
 * starts a request, which ends in complete() or fail().
 */
#include "ui/platform/ImageLoader.h"

#include "core/log/CustomLogger.h"
#include "core/services/JsonRequest.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 cacheBytes = 96LL * 1024 * 1024;

} // namespace

ImageLoader::ImageLoader(QNetworkAccessManager *http, QObject *parent)
    : QObject(parent)
    , m_http(http)
{
    // The cache counts kilobytes, so its cost fits in an int.
    m_cache.setMaxCost(int(cacheBytes / 1024));
}

std::optional<QImage> ImageLoader::cached(const QUrl &url) const
{
    // The returned QImage shares its pixels with the cached one, and stays valid if the cache
    // later drops its entry.
    if (const QImage *image = m_cache.object(url))
        return *image;
    return std::nullopt;
}

void ImageLoader::load(const QUrl &url, const QObject *context, Callback done)
{
    if (const QImage *image = m_cache.object(url)) {
        done(*image);
        return;
    }
    // Nothing takes a URL out of m_failed, so a failed image is not tried again by this loader.
    if (m_failed.contains(url))
        return;
    // Has to be read before the next line, which creates the entry and would make every download
    // look started.
    const bool started = m_waiting.contains(url);
    m_waiting[url].append({ context, std::move(done) });
    if (started)
        return;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"https"_qs && scheme != u"http"_qs)) {
        fail(url, u"not an http or https URL"_s);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A photo that stalls is given up like any other request.
    request.setTransferTimeout(int(defaultRequestTimeout.count()));
    QNetworkReply *reply = m_http->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        // An answer of exactly 8388608 bytes still passes. Aborting finishes the reply with an
        // error, so complete() records it as a failure.
        if (received > maxImageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { complete(reply); });
}

void ImageLoader::complete(QNetworkReply *reply)
{
    reply->deleteLater();
    // The URL first asked for, which is the key in m_waiting; after a redirect reply->url() would
    // be another one.
    const QUrl url = reply->request().url();
    if (reply->error() != QNetworkReply::NoError) {
        fail(url, reply->errorString());
        return;
    }
    QByteArray bytes = reply->readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Turns photos upright by the orientation stored in the file.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        fail(url, reader.errorString());
        return;
    }
    // 1000 by 800 pixels at 4 bytes each cost 3125; tiny images cost at least 1. QCache owns the
    // copy and may delete it at once if it is too large, so the waiters get the local image.
    m_cache.insert(url, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    // Taken out before the callbacks run, so one that calls load() again cannot change the list
    // being walked.
    const QList<Waiter> waiters = m_waiting.take(url);
    for (const Waiter &waiter : waiters) {
        if (waiter.context)
            waiter.done(image);
    }
    emit finished(url, true);
}

void ImageLoader::fail(const QUrl &url, const QString &reason)
{
    m_waiting.remove(url);
    m_failed.insert(url);
    clog().info(u"Image not loaded: "_s + url.toDisplayString(QUrl::RemoveUserInfo) + u": "_s + reason);
    emit finished(url, false);
}

} // namespace vozurive
