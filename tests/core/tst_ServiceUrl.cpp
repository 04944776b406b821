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
            QVERIFY(result.error.startsWith(u"Invalid service URL \""_s + text + u'"'));
        } else {
            QCOMPARE(result.url, std::optional<QString>(expected));
            QVERIFY(result.error.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(tst_ServiceUrl)
#include "tst_ServiceUrl.moc"
