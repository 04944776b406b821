#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace vozurive {

// Loads images from the network on the shared network manager and keeps them in memory for the
// rest of the run (nothing is written to disk). Several callers of one URL share one download.
// A failed download or an answer that is not an image leaves the callers' placeholders in place:
// they are simply never called back.
class ImageLoader : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void(const QImage &image)>;

    explicit ImageLoader(QNetworkAccessManager *http, QObject *parent = nullptr);

    // The image when it is already in memory.
    std::optional<QImage> cached(const QUrl &url) const;
    // Calls `done` with the image once it is loaded (at once when it is cached), as long as
    // `context` is still alive. Only http and https URLs are fetched.
    void load(const QUrl &url, const QObject *context, Callback done);
    // True when the URL was tried and failed during this run.
    bool failed(const QUrl &url) const { return m_failed.contains(url); }

    // Largest answer accepted for one image.
    static constexpr qint64 maxImageBytes = 8 * 1024 * 1024;

signals:
    // One image finished loading, successfully or not.
    void finished(const QUrl &url, bool ok);

private:
    struct Waiter
    {
        QPointer<const QObject> context;
        Callback done;
    };

    void complete(QNetworkReply *reply);
    void fail(const QUrl &url, const QString &reason);

    QNetworkAccessManager *m_http;
    QCache<QUrl, QImage> m_cache;
    QHash<QUrl, QList<Waiter>> m_waiting;
    QSet<QUrl> m_failed;
};

} // namespace vozurive
