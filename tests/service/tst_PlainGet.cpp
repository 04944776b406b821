// Which requests the service reads without the HTTP library, and that their query parameters
// come out as the library reads them.
#include "http/PlainGet.h"

#include <httplib.h>

#include <QtTest>

using namespace vozurive;

// Two data-driven tests share this class. The first hands whole request heads to PlainGet::read
// and checks that a head is either refused, with no value, or split into the expected target,
// path, query and two flags. The second fills in only the query of a PlainGet and holds
// parameters() against the pairs the HTTP library itself parses from the same text. QtTest runs
// each slot ending in _data first and then the slot of the same name once for each row.
class PlainGetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<bool>("closeAsked");
        QTest::addColumn<bool>("gzipAccepted");

        // The values fill the columns by position, so they must keep the order of the addColumn
        // calls. A refused row needs only its head and false: read() returns before it looks at
        // the other columns.
        const auto row = [](const char *name, const char *head, bool plain, const char *path = "",
                            const char *query = "", bool closeAsked = false, bool gzipAccepted = false) {
            QTest::newRow(name) << QByteArray(head) << plain << QByteArray(path) << QByteArray(query)
                                << closeAsked << gzipAccepted;
        };
        row("no fields", "GET /healthz HTTP/1.1\r\n\r\n", true, "/healthz");
        // The query is expected raw, with %20 still encoded; decoding is the work of parameters().
        row("query and fields", "GET /a/b?x=1&y=%20 HTTP/1.1\r\nHost: x\r\nUser-Agent: wrk\r\n\r\n", true,
            "/a/b", "x=1&y=%20");
        row("close asked", "GET /a HTTP/1.1\r\nConnection: close\r\n\r\n", true, "/a", "", true);
        // The field name matches in lower case and the blanks around the value are dropped.
        row("close with spaces around", "GET /a HTTP/1.1\r\nconnection:  close \r\n\r\n", true, "/a", "",
            true);
        row("keep-alive", "GET /a HTTP/1.1\r\nConnection: keep-alive\r\n\r\n", true, "/a");
        row("Close is not close to the library", "GET /a HTTP/1.1\r\nConnection: Close\r\n\r\n", true, "/a");
        // Path and query come out as for "/a"; only the target, checked in read(), keeps the
        // question mark.
        row("empty query", "GET /a? HTTP/1.1\r\n\r\n", true, "/a");
        row("what the client asks for", "GET /a HTTP/1.1\r\nAccept-Encoding: gzip, deflate\r\n\r\n", true,
            "/a", "", false, true);
        row("no gzip", "GET /a HTTP/1.1\r\nAccept-Encoding: deflate, identity\r\n\r\n", true, "/a");
        row("the first encoding field counts",
            "GET /a HTTP/1.1\r\nAccept-Encoding: identity\r\nAccept-Encoding: gzip\r\n\r\n", true, "/a");

        // From here on the heads are refused. That does not mean bad HTTP: HEAD and POST are valid
        // requests, just not ones read here.
        row("HEAD", "HEAD /a HTTP/1.1\r\n\r\n", false);
        row("POST", "POST /a HTTP/1.1\r\n\r\n", false);
        row("HTTP/1.0", "GET /a HTTP/1.0\r\n\r\n", false);
        row("two spaces", "GET  /a HTTP/1.1\r\n\r\n", false);
        row("not a path", "GET a HTTP/1.1\r\n\r\n", false);
        // %61 is "a", so this names /healthz. An escape in the path refuses the request, while one
        // in the query is accepted.
        row("encoded path", "GET /he%61lthz HTTP/1.1\r\n\r\n", false);
        row("byte above ASCII in target", "GET /a?k=\xC3\xA9 HTTP/1.1\r\n\r\n", false);
        row("body length", "GET /a HTTP/1.1\r\nContent-Length: 0\r\n\r\n", false);
        row("chunked", "GET /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", false);
        // %7A is "z": decoded, the value would be gzip.
        row("encoded encoding", "GET /a HTTP/1.1\r\nAccept-Encoding: g%7Aip\r\n\r\n", false);
        row("expectation", "GET /a HTTP/1.1\r\nExpect: 100-continue\r\n\r\n", false);
        row("range", "GET /a HTTP/1.1\r\nRange: bytes=0-1\r\n\r\n", false);
        row("folded field", "GET /a HTTP/1.1\r\nX: 1\r\n 2\r\n\r\n", false);
        row("field without colon", "GET /a HTTP/1.1\r\nX\r\n\r\n", false);
        row("space before colon", "GET /a HTTP/1.1\r\nConnection : close\r\n\r\n", false);
        row("control byte in value", "GET /a HTTP/1.1\r\nX: a\x01\r\n\r\n", false);
        row("bare line feed", "GET /a HTTP/1.1\r\nX: 1\nY: 2\r\n\r\n", false);
        // %63 is "c": decoded, the value would be close.
        row("encoded close", "GET /a HTTP/1.1\r\nConnection: %63lose\r\n\r\n", false);
        row("two Connection fields", "GET /a HTTP/1.1\r\nConnection: x\r\nConnection: close\r\n\r\n", false);
        // The blank line must be the last thing in the buffer; a second request behind it refuses
        // the whole.
        row("not the end of the head", "GET /a HTTP/1.1\r\n\r\nGET /b HTTP/1.1\r\n\r\n", false);
        row("unfinished", "GET /a HTTP/1.1\r\nHost: x\r\n", false);
    }

    void read()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, plain);
        const auto request = service::PlainGet::read(std::string_view(head.constData(), size_t(head.size())));
        QCOMPARE(request.has_value(), plain);
        // A refused request has no value to dereference below.
        if (!plain)
            return;
        const qsizetype targetStart = 4; // after "GET "
        // The target is cut out of the head for comparison: in "GET /a? HTTP/1.1" the version
        // starts at 7, so 3 bytes from 4 give "/a?".
        QCOMPARE(QByteArray(request->target.data(), qsizetype(request->target.size())),
                 head.mid(targetStart, head.indexOf(" HTTP/1.1") - targetStart));
        QTEST(QByteArray(request->path.data(), qsizetype(request->path.size())), "path");
        QTEST(QByteArray(request->query.data(), qsizetype(request->query.size())), "query");
        QTEST(request->closeAsked, "closeAsked");
        QTEST(request->gzipAccepted, "gzipAccepted");
    }

    void parametersAsTheLibraryReadsThem_data()
    {
        QTest::addColumn<QByteArray>("query");
        for (const char *query : { "",         "a=1",
                                   "a=1&b=2",  "keyword=m%61r+x&max_rows=1&max_rows=2",
                                   "a=1&a=1",  "a=1&a=1&a=2",
                                   "&&a=1&&",  "=x",
                                   "a=",       "a",
                                   "a=b=c",    "a==b",
                                   "===",      "%zz=1&b=%4",
                                   "b=%",      "b=%%41",
                                   "%2B=%2b+", "k=%u00e9",
                                   "k=%C3%A9", "x=%00y",
                                   "A=1&a=2",  " a = 1 &\tb\t& a=1" }) {
            // Unlike addRow, newRow takes the name as it is, so the percent signs in these queries
            // are not read as format specifiers.
            QTest::newRow(query) << QByteArray(query);
        }
    }

    void parametersAsTheLibraryReadsThem()
    {
        QFETCH(QByteArray, query);
        service::PlainGet request;
        request.query = std::string_view(query.constData(), size_t(query.size()));
        httplib::Params expected;
        // The expected pairs are not written by hand: whatever the library makes of repeated,
        // empty or badly escaped parts is what is wanted.
        httplib::detail::parse_query_text(query.toStdString(), expected);
        const auto parameters = request.parameters();
        // The sizes come first because std::equal with three iterators trusts the second range to
        // be as long as the first. The pairs must also agree in order.
        QCOMPARE(parameters.size(), expected.size());
        QVERIFY(std::equal(parameters.begin(), parameters.end(), expected.begin()));
    }
};

QTEST_GUILESS_MAIN(PlainGetTest)
#include "tst_PlainGet.moc"
