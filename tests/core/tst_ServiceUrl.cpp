#include "core/services/ServiceUrl.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace vozurive;

class tst_ServiceUrl : public QObject
{
    Q_OBJECT

private slots:
    void acceptsHttpsAndLoopbackHttpOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: refused

        QTest::newRow("https") << "https://search.example.org"
                               << "https://search.example.org";
        QTest::newRow("https with path and slash") << "https://search.example.org/api/"
                                                   << "https://search.example.org/api";
        QTest::newRow("https with port") << "https://search.example.org:8443"
                                         << "https://search.example.org:8443";
        QTest::newRow("default") << ServiceUrl::defaultUrl << "http://127.0.0.1:8787";
        QTest::newRow("loopback range") << "http://127.8.9.10:80"
                                        << "http://127.8.9.10:80";
        QTest::newRow("localhost") << "http://LocalHost:8787/"
                                   << "http://localhost:8787";
        QTest::newRow("ipv6 loopback") << "http://[::1]:8787"
                                       << "http://[::1]:8787";
        QTest::newRow("http to the network") << "http://search.example.org"
                                             << "";
        QTest::newRow("http to a private address") << "http://192.168.1.5:8787"
                                                   << "";
        QTest::newRow("http to a look-alike host") << "http://localhost.example.org"
                                                   << "";
        QTest::newRow("http to 128.0.0.1") << "http://128.0.0.1"
                                           << "";
        QTest::newRow("ftp") << "ftp://search.example.org"
                             << "";
        QTest::newRow("file") << "file:///tmp/service"
                              << "";
        QTest::newRow("no scheme") << "search.example.org"
                                   << "";
        QTest::newRow("no host") << "https://"
                                 << "";
        QTest::newRow("credentials") << "https://user:secret@search.example.org"
                                     << "";
        QTest::newRow("query") << "https://search.example.org/?x=1"
                               << "";
        QTest::newRow("fragment") << "https://search.example.org/#top"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("garbage") << "ht tp://exa mple"
                                 << "";
    }

    void acceptsHttpsAndLoopbackHttpOnly()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const ServiceUrl::Result result = ServiceUrl::parse(text);
        if (expected.isEmpty()) {
            QVERIFY2(!result.url, qPrintable(result.url.value_or(QString())));
            QVERIFY(
                result.error.startsWith(u"Invalid service URL \""_s + ServiceUrl::shownText(text) + u'"'));
        } else {
            QCOMPARE(result.url, std::optional<QString>(expected));
            QVERIFY(result.error.isEmpty());
        }
    }

    // A refused address is named in logs and on screen without its user name and password, also
    // when it is no valid URL.
    void refusalLeavesCredentialsOut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");

        QTest::newRow("user and password") << u"http://user:secret@example.org"_s << u"http://example.org"_s;
        QTest::newRow("https with path") << u"https://user:secret@search.example.org:8443/api?x=1"_s
                                         << u"https://search.example.org:8443/api?x=1"_s;
        QTest::newRow("user only") << u"https://secret@search.example.org"_s
                                   << u"https://search.example.org"_s;
        QTest::newRow("'@' in the password")
            << u"https://user:se@cret@search.example.org"_s << u"https://search.example.org"_s;
        QTest::newRow("encoded") << u"https://user%40x:secret%3A@search.example.org"_s
                                 << u"https://search.example.org"_s;
        QTest::newRow("no scheme") << u"user:secret@search.example.org/api"_s << u"search.example.org/api"_s;
        QTest::newRow("one slash") << u"http:/user:secret@example.org"_s << u"http:/example.org"_s;
        QTest::newRow("not a valid URL") << u"http://user:secret@exa mple"_s << u"http://exa mple"_s;
        QTest::newRow("'@' after the host")
            << u"http://example.org/a@secret"_s << u"http://example.org/a@secret"_s;
        QTest::newRow("'@' in the query") << u"http://example.org?to=a@b"_s << u"http://example.org?to=a@b"_s;
        QTest::newRow("slashes without a scheme") << u"//user:secret@example.org"_s << u"//example.org"_s;
    }

    void refusalLeavesCredentialsOut()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ServiceUrl::shownText(text), shown);
        const ServiceUrl::Result result = ServiceUrl::parse(text);
        QVERIFY(!result.url);
        QVERIFY2(result.error.startsWith(u"Invalid service URL \""_s + shown + u"\": "_s),
                 qPrintable(result.error));
        if (!shown.contains(u"secret"_s))
            QVERIFY2(!result.error.contains(u"secret"_s), qPrintable(result.error));
    }
};

QTEST_GUILESS_MAIN(tst_ServiceUrl)
#include "tst_ServiceUrl.moc"
