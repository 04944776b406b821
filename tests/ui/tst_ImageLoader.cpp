/*
 * Checks how ImageLoader fetches, shares and remembers pictures, and how ProfileImage shows the
 * outcome, against a scripted server on this machine. Each test gets a new server and network
 * manager from init(), and cleanup() removes them. Loads finish through the event loop, so the
 * tests set up their spies first and then wait; a cached picture is handed over at once. Failures
 * are remembered as well, so a second widget for the same address starts out failed.
 */
#include "support/LogCapture.h"
#include "support/ScriptedHttpServer.h"
#include "ui/platform/ImageLoader.h"
#include "ui/style/Theme.h"
#include "ui/widgets/ProfileImage.h"

#include <QBuffer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

// Encodes the picture in memory. The string is built with the array's length, so zero bytes inside
// the PNG survive.
std::string pngBytes(const QColor &color)
{
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

test::ScriptedHttpServer::Response answer(int status, std::string body, const char *contentType)
{
    test::ScriptedHttpServer::Response response;
    response.status = status;
    response.body = std::move(body);
    response.contentType = contentType;
    return response;
}

} // namespace

class tst_ImageLoader : public QObject
{
    Q_OBJECT

private:
    // Both pointers are valid from init() to cleanup() of one test, so no cache or request count
    // passes to the next.
    test::ScriptedHttpServer *m_server = nullptr;
    QNetworkAccessManager *m_http = nullptr;

    QUrl url(const char *path) const { return QUrl(m_server->baseUrl() + QLatin1String(path)); }

private slots:
    void init()
    {
        m_server = new test::ScriptedHttpServer;
        m_http = new QNetworkAccessManager;
        m_server->on("/red.png", answer(200, pngBytes(Qt::red), "image/png"));
        // Status and content type claim a picture, so the failure can show only when the body is
        // decoded.
        m_server->on("/broken.png", answer(200, "<html>not an image</html>", "image/png"));
        m_server->on("/missing.png", answer(404, "{}", "application/json"));
        // The server is stopped at the end of each test only once it has answered.
        QNetworkReply *ready = m_http->get(QNetworkRequest(url("/ready")));
        QEventLoop loop;
        // finished is emitted for an error answer too, so the loop ends whatever the server says
        // to this path.
        connect(ready, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        ready->deleteLater();
        // Drops the warm-up request, so that the tests count from zero.
        m_server->clearRequests();
    }

    void cleanup()
    {
        // The manager goes first and takes its replies along, so no request is open when the
        // server stops.
        delete m_http;
        delete m_server;
    }

    void loadsOnceAndServesFromMemory()
    {
        ImageLoader loader(m_http);
        QObject context;
        QList<QImage> received;
        loader.load(url("/red.png"), &context, [&](const QImage &image) { received.append(image); });
        // Asked before the event loop has run, so the first request is still open: the two calls
        // share it and both callbacks get the image.
        loader.load(url("/red.png"), &context, [&](const QImage &image) { received.append(image); });
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(received.first().size(), QSize(8, 6));
        QCOMPARE(received.first().pixelColor(2, 2), QColor(Qt::red));
        QCOMPARE(m_server->requestsTo("/red.png").size(), std::size_t(1));

        // Cached: answered at once, without asking the server again.
        bool again = false;
        loader.load(url("/red.png"), &context, [&](const QImage &) { again = true; });
        // No event loop runs between the call and this check, so the callback must have been
        // called inside load().
        QVERIFY(again);
        QVERIFY(loader.cached(url("/red.png")));
        QCOMPARE(m_server->requestsTo("/red.png").size(), std::size_t(1));
    }

    void badAnswersShowTheInitials_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("not an image") << "/broken.png";
        QTest::newRow("missing") << "/missing.png";
        QTest::newRow("unreachable") << "http://127.0.0.1:1/x.png";
        QTest::newRow("not http") << "file:///etc/passwd";
    }

    // A photo that cannot load (the service is down, the answer is no image) gives way to the
    // record's initials on a coloured ground, not an empty placeholder.
    void badAnswersShowTheInitials()
    {
        QFETCH(QString, path);
        // The server's address is known only at run time, so the rows give a bare path for it and
        // a full URL for the other targets.
        const QUrl target = path.startsWith(u'/') ? QUrl(m_server->baseUrl() + path) : QUrl(path);
        test::LogCapture log;
        ImageLoader loader(m_http);
        // Set up before the widget is made, because a load can already fail inside network() and
        // the signal would be missed.
        QSignalSpy finished(&loader, &ImageLoader::finished);
        ProfileImage *image = ProfileImage::network(target, u"Dana Whitfield, MD"_s, &loader);
        QSignalSpy changed(image, &ProfileImage::changed);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        QVERIFY(!image->isReady());
        QVERIFY(image->hasFailed());
        // Said to its widget, unless it failed before the widget could listen.
        QCOMPARE(changed.size(), path.startsWith(u"file") ? 0 : 1);
        QImage drawn(40, 40, QImage::Format_ARGB32);
        QPainter painter(&drawn);
        image->paintCover(painter, QRectF(drawn.rect()));
        // Painting has to end before the pixels are read.
        painter.end();
        QCOMPARE(drawn.pixelColor(0, 0), Theme::color(Theme::initialsBackground));
        // Counts exact matches of the text colour, so blended edges of the letters are left out.
        // The limit of 20 among 1600 pixels is low because the count depends on the font.
        int letterPixels = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x)
                letterPixels += drawn.pixelColor(x, y) == Theme::color(Theme::initialsText);
        }
        QVERIFY(letterPixels > 20);
        // A second record with the same photo knows at once.
        std::unique_ptr<ProfileImage> again(ProfileImage::network(target, u"Dana Whitfield, MD"_s, &loader));
        QVERIFY(again->hasFailed());
        QVERIFY(loader.failed(target));
        // Two widgets asked for the picture, but the failure is logged once.
        QCOMPARE(log.matching(u"Image not loaded: "_s).size(), 1);
        delete image;
    }

    void goneCallerIsNotCalledBack()
    {
        ImageLoader loader(m_http);
        QSignalSpy finished(&loader, &ImageLoader::finished);
        auto *context = new QObject;
        bool called = false;
        loader.load(url("/red.png"), context, [&](const QImage &) { called = true; });
        // Deleted before the event loop has run, so the answer cannot have arrived yet.
        delete context;
        // The download still runs to its end. Waiting for it gives a wrong callback the chance to
        // happen before the check.
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!called);
    }

    void photoReplacesThePlaceholderWhenItArrives()
    {
        ImageLoader loader(m_http);
        ProfileImage *image = ProfileImage::network(url("/red.png"), u"Dana Whitfield, MD"_s, &loader);
        QSignalSpy changed(image, &ProfileImage::changed);
        // The picture needs the event loop to arrive, so the widget starts unready and the spy
        // above is in time for the change.
        QVERIFY(!image->isReady());
        QTRY_COMPARE(changed.size(), 1);
        QVERIFY(image->isReady());
        QVERIFY(!image->hasFailed());
        delete image;
    }
};

QTEST_MAIN(tst_ImageLoader)
#include "tst_ImageLoader.moc"
