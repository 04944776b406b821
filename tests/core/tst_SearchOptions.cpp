/*
 * Checks that the search options service fetches the options for doctors and then those for
 * locations over HTTP, and that trouble with either ends in a VozuriveError and in log entries.
 * Each test or table row gets a scripted server of its own, which records the requests it
 * receives, while one network manager serves them all. A test first registers the answers, then
 * starts capturing the log and only then awaits the service, so that nothing is missed.
 */
#include "SearchFixtures.h"
#include "core/log/VozuriveError.h"
#include "core/options/SearchOptions.h"
#include "core/services/SearchOptionsService.h"
#include "support/LogCapture.h"
#include "support/ScriptedHttpServer.h"

#include <QNetworkAccessManager>
#include <QtTest>
#include <memory>

using namespace vozurive;
using Response = test::ScriptedHttpServer::Response;

namespace {

const std::string kDoctorOptionsPath = "/api/v1/vozurive/doctors/options";
const std::string kLocationOptionsPath = "/api/v1/vozurive/locations/options";

// Both answers have the same shape, so the doctor fixture serves here too. The first sort code is
// changed to "NAME" so that a test can tell which answer ended up in which half of the options.
std::string locationOptionsBody()
{
    Json body = test::searchFixture(u"doctor_options.json"_qs);
    body["sort_by_code"][0]["code"] = "NAME";
    return body.dump();
}

} // namespace

class tst_SearchOptions : public QObject
{
    Q_OBJECT

private:
    QNetworkAccessManager m_http;
    std::unique_ptr<test::ScriptedHttpServer> m_server;

private Q_SLOTS:
    // Qt Test calls this before each test and each table row, so registered answers and recorded
    // requests never carry over.
    void init() { m_server = std::make_unique<test::ScriptedHttpServer>(); }

    void cleanup()
    {
        // Closing the kept-alive connections first lets the server stop at once.
        m_http.clearConnectionCache();
        m_server.reset();
    }

    void loadsDoctorsThenLocations()
    {
        m_server->on(kDoctorOptionsPath,
                     Response { 200, test::searchFixtureBytes(u"doctor_options.json"_qs).toStdString() });
        m_server->on(kLocationOptionsPath, Response { 200, locationOptionsBody() });
        // The capture has to exist before the service is called, or the check for an empty log at
        // the end would prove nothing.
        test::LogCapture log;
        const SearchOptions options =
            test::awaitResult(SearchOptionsService(m_server->baseUrl(), m_http).getSearchOptions());
        QCOMPARE(options.doctorOptions().sortOptions()[0].code(), Json("APP"));
        QCOMPARE(options.locationOptions().sortOptions()[0].code(), Json("NAME"));
        QCOMPARE(options.doctorOptions().filterMapping().size(), 9);
        const auto requests = m_server->requests();
        QCOMPARE(requests.size(), 2u);
        // The positions matter: the doctor options must be asked for first.
        QCOMPARE(requests[0].target, kDoctorOptionsPath);
        QCOMPARE(requests[1].target, kLocationOptionsPath);
        for (const auto &request : requests)
            QCOMPARE(request.header("accept"), std::string("application/json"));
        QVERIFY(log.entries().isEmpty());
    }

    void failure_data()
    {
        QTest::addColumn<int>("doctorStatus");
        QTest::addColumn<QByteArray>("doctorBody");
        QTest::addColumn<QString>("httpErrorType");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("locationsRequested");
        const QByteArray valid = test::searchFixtureBytes(u"doctor_options.json"_qs);
        // The body is valid, so it is the status alone that makes this fail.
        QTest::newRow("doctor options answer 500")
            << 500 << valid << u"InternalServerError"_qs << u"Failed to load search options"_qs << false;
        Json noMappings = Json::parse(valid.toStdString());
        noMappings.erase("fieldMappings");
        // An empty error type marks the rows where the HTTP exchange succeeds and the content is
        // at fault.
        QTest::newRow("doctor options without field mappings")
            << 200 << QByteArray::fromStdString(noMappings.dump()) << QString()
            << u"\"fieldMappings\": missing required object"_qs << false;
        QTest::newRow("doctor options not JSON")
            << 200 << QByteArray("<html/>") << QString()
            << u"\"search options\": expected an object, got an unreadable value"_qs << false;
        Json badKind = Json::parse(valid.toStdString());
        badKind["fieldMappings"]["gender"]["filterType"] = "radio";
        QTest::newRow("unknown filter kind") << 200 << QByteArray::fromStdString(badKind.dump()) << QString()
                                             << u"Unknown filter type: radio"_qs << false;
        // The doctor options load, so this is the one row in which the second request is made.
        QTest::newRow("location options fail")
            << 200 << valid << u"ContentNotFoundError"_qs << u"Failed to load search options"_qs << true;
    }

    void failure()
    {
        QFETCH(int, doctorStatus);
        QFETCH(QByteArray, doctorBody);
        QFETCH(QString, httpErrorType);
        QFETCH(QString, message);
        QFETCH(bool, locationsRequested);
        m_server->on(kDoctorOptionsPath, Response { doctorStatus, doctorBody.toStdString() });
        // When no request for locations is expected, the path is given a good answer, so a stray
        // one shows up in the request count and not as a different error. In the remaining row the
        // path has no answer, which yields the ContentNotFoundError.
        if (!locationsRequested)
            m_server->on(kLocationOptionsPath, Response { 200, locationOptionsBody() });
        test::LogCapture log;
        try {
            test::awaitResult(SearchOptionsService(m_server->baseUrl(), m_http).getSearchOptions());
            QFAIL("the options were loaded");
        } catch (const VozuriveError &error) {
            QCOMPARE(error.message(), message);
        }
        QCOMPARE(m_server->requestsTo(kLocationOptionsPath).size(), locationsRequested ? 1u : 0u);

        const QStringList failureLines = log.matching(u"Failed to load search options "_qs);
        QCOMPARE(failureLines.size(), 2);
        // The space after the message marks its end, so a line where the message runs on into a
        // longer word wouldn't match.
        for (const QString &line : failureLines)
            QVERIFY2(line.startsWith(u"Failed to load search options "_qs + message + u' '),
                     qPrintable(line));
        // Each error entry is followed by its stack trace.
        const int httpErrors = httpErrorType.isEmpty() ? 0 : 1;
        // Two failure lines, plus one for an HTTP error, each counted twice for its stack trace:
        // six entries with an HTTP error, four without.
        QCOMPARE(log.entries().size(), 2 * (2 + httpErrors));
        // The HTTP error is logged before the failure lines that result from it.
        if (httpErrors)
            QVERIFY(log.plainEntries().first().startsWith(httpErrorType + u' '));
    }
};

QTEST_GUILESS_MAIN(tst_SearchOptions)
#include "tst_SearchOptions.moc"
