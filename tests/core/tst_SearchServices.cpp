#include "SearchFixtures.h"
#include "core/json/JsonReadError.h"
#include "core/log/VozuriveError.h"
#include "core/services/JsonRequest.h"
#include "core/services/NetworkManager.h"
#include "core/services/PlacesService.h"
#include "core/services/SearchDetailService.h"
#include "core/services/SearchService.h"
#include "core/services/ServiceHealth.h"
#include "core/services/TypeaheadService.h"
#include "support/ClosedPort.h"
#include "support/LogCapture.h"
#include "support/ParsedJson.h"
#include "support/ScriptedHttpServer.h"

#include <QMutex>
#include <QNetworkAccessManager>
#include <QThread>
#include <QtTest>

using namespace vozurive;
using Response = test::ScriptedHttpServer::Response;

// Lets the enum travel through QVariant, which addColumn and QFETCH need for the "failure" column.
// It has to stand at global scope and ahead of the first use of the type as a column.
Q_DECLARE_METATYPE(vozurive::ServiceFailure::Kind)

namespace {

// The services are given only a base URL, so these paths also pin what each service appends to it.
// They are std::string because the recorded request targets are compared with them directly.
const std::string kDoctorsPath = "/api/v1/vozurive/doctors";
const std::string kLocationsPath = "/api/v1/vozurive/locations";
const std::string kTypeaheadPath = "/api/v1/vozurive/typeahead";
const std::string kDetailPath = "/api/v1/vozurive/detail";
const std::string kPlacesPath = "/api/v1/vozurive/places";

// Keeps the other options of the fixture and swaps in only the mappings a test cares about, so a
// test states just the parameters it expects in the URL. Passing "{}" leaves no mappings at all.
SearchOptionsForType optionsWith(const char *fieldMappings)
{
    Json body = test::searchFixture(u"doctor_options.json"_qs);
    body["fieldMappings"] = Json::parse(fieldMappings);
    return SearchOptionsForType::fromJson(test::parsed(body));
}

// A loopback URL on which nothing listens.

// Error lines of the log, without their stack traces.
QStringList errorLines(const test::LogCapture &log)
{
    // One logged error makes two entries, an error line and a stack trace, and the tests rely on
    // only one of them holding the "error:" marker after a line break. That entry is cut at its
    // first line break, so one error counts as one line here and as two in plainEntries().
    QStringList lines;
    for (const QString &entry : log.plainEntries()) {
        if (entry.contains(u"\n  error: "_qs))
            lines.append(entry.section(u'\n', 0, 0));
    }
    return lines;
}

// Gives the error type that starts a line such as "TimeoutError ...". A line without a space comes
// back whole.
QString firstWord(const QString &line)
{
    return line.section(u' ', 0, 0);
}

} // namespace

class SearchServicesTest : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole run, so its timeout setting and kept-alive connections would carry over
    // from one test to the next; cleanup resets both. It is declared before the server and is
    // therefore destroyed after it.
    QNetworkAccessManager m_http;
    std::unique_ptr<test::ScriptedHttpServer> m_server;

private Q_SLOTS:
    // A fresh server per row has no scripted paths and no recorded requests, which is what lets
    // the tests demand exactly one request.
    void init() { m_server = std::make_unique<test::ScriptedHttpServer>(); }

    void cleanup()
    {
        // The stalled-answer rows of hostileAnswers set a 200 ms timeout on the shared manager.
        // Resetting it here, where 0 means no timeout, also covers a row that left early on a
        // failed check.
        m_http.setTransferTimeout(0);
        // Closing the kept-alive connections first lets the server stop at once.
        m_http.clearConnectionCache();
        m_server.reset();
    }

    void doctorSearch()
    {
        test::ScriptedHttpServer &server = *m_server;
        server.on(kDoctorsPath,
                  Response { 200, test::searchFixtureBytes(u"doctor-search-answer.json"_qs).toStdString() });
        SearchDoctorsParameters parameters;
        parameters.set(u"keyword"_qs, "card");
        // "criteriaProperty" renames a parameter in the URL, so sortByCode is expected as
        // sort_by_code. The test sets only the keyword, so the value APP in the expected target is
        // one that it did not supply.
        const SearchOptionsForType options = optionsWith(
            R"({"sortByCode": {"criteriaProperty": "sort_by_code", "dataType": "string"},
                "keyword": {"dataType": "string"}})");
        test::LogCapture log;
        // The service is a temporary that is gone at the end of this statement, while the task is
        // awaited later. The task must therefore carry everything it needs from the service and
        // the parameters.
        auto task = SearchDoctorsService(server.baseUrl(), m_http).getMatches(parameters, options);
        // The parameters may change once the request is under way.
        parameters.set(u"keyword"_qs, "other");
        // A late read of the parameters would show up twice: as keyword=other in the target and in
        // the order of the specialties. With "card", Pediatric Cardiology (20 characters) is
        // expected ahead of Family Medicine (15 characters), an order that length alone would not
        // give.
        const SearchResponse response = test::awaitResult(std::move(task));

        QCOMPARE(response.matchCount(), 2);
        QVERIFY(!response.failure());
        // The records were read with the keyword of the request: specialties that hold it come first.
        QCOMPARE(response.doctors()[0].specialties(),
                 (QStringList { u"Cardiology"_qs, u"Pediatric Cardiology"_qs, u"Family Medicine"_qs }));
        const auto requests = server.requestsTo(kDoctorsPath);
        QCOMPARE(requests.size(), 1u);
        QCOMPARE(requests[0].target, kDoctorsPath + "?sort_by_code=APP&keyword=card");
        QCOMPARE(requests[0].header("accept"), std::string("application/json"));
        // The fixture's malformed filter is logged too; the request itself only logs its URL.
        const QStringList urlLines = log.matching(u"SearchURL: "_qs);
        QCOMPARE(urlLines.size(), 1);
        // The space at the end of the expected text matters: without it, a logged URL with further
        // parameters after the expected ones would pass as well.
        QVERIFY(urlLines[0].startsWith(u"SearchURL: "_qs + server.baseUrl()
                                       + QString::fromStdString(requests[0].target) + u' '));
        const QStringList errors = errorLines(log);
        // The single error comes from reading the answer, since the options were built before the
        // capture started.
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].startsWith(u"SearchResponseFilters.fromJson Unknown filter type: select "_qs));
    }

    void locationSearchWithoutKeyword()
    {
        test::ScriptedHttpServer &server = *m_server;
        server.on(
            kLocationsPath,
            Response { 200, test::searchFixtureBytes(u"location-search-answer.json"_qs).toStdString() });
        SearchLocationsParameters parameters;
        // A "string[]" mapping repeats the key for each element instead of joining the values: two
        // types give locationType=Imaging&locationType=Urgent%20Care, with the space
        // percent-encoded.
        parameters.set(u"locationType"_qs, Json::array({ "Imaging", "Urgent Care" }));
        const SearchResponse response = test::awaitResult(
            SearchLocationsService(server.baseUrl(), m_http)
                .getMatches(parameters, optionsWith(R"({"locationType": {"dataType": "string[]"}})")));
        QCOMPARE(response.matchCount(), 1);
        // No keyword: type names ordered by length alone.
        QCOMPARE(response.locations()[0].locationTypeNames(),
                 (QStringList { u"Imaging"_qs, u"Laboratory"_qs, u"Urgent Care"_qs }));
        QCOMPARE(server.requestsTo(kLocationsPath)[0].target,
                 kLocationsPath + "?locationType=Imaging&locationType=Urgent%20Care");
        QCOMPARE(server.requestsTo(kLocationsPath)[0].header("accept"), std::string("application/json"));
    }

    // The answer is read on a worker thread: a reader's log line (a filter group of an unknown type)
    // comes from another thread than the request's own line, and the response reaches the caller.
    void searchAnswerIsReadOffTheCallingThread_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("doctors") << u"doctors"_qs;
        QTest::newRow("locations") << u"locations"_qs;
    }

    void searchAnswerIsReadOffTheCallingThread()
    {
        QFETCH(QString, kind);
        const bool doctors = kind == u"doctors";
        test::ScriptedHttpServer &server = *m_server;
        Json body = test::searchFixture(doctors ? u"doctor-search-answer.json"_qs
                                                : u"location-search-answer.json"_qs);
        // Replaces the fixture's filters with one group whose type the reader does not know. That
        // makes the reader log a recognizable line from whichever thread it runs on, which is the
        // only trace of the thread this test can observe.
        body["filter_counts"] = Json::array({ { { "clientProperty", "languages" },
                                                { "description", "Languages" },
                                                { "filterType", "select" },
                                                { "options", { { "English", 2 } } } } });
        server.on(doctors ? kDoctorsPath : kLocationsPath, Response { 200, body.dump() });
        // The sink below holds references to the mutex and the list, so both are declared before
        // the capture. Locals are destroyed in reverse order: the capture puts the old sink back
        // first, and only then do the objects the sink uses go away.
        QMutex mutex;
        QList<std::pair<QThread *, QString>> entries;
        const test::LogCapture capture; // restores the sink replaced below when the test ends
        // The sink runs on the thread that logs, so currentThread() identifies the writer, and the
        // lock is needed because two threads may append to the list.
        CustomLogger::setSink([&](const QString &entry) {
            const QMutexLocker lock(&mutex);
            entries.append({ QThread::currentThread(), entry });
        });
        const SearchOptionsForType options = optionsWith("{}");
        const SearchResponse response = doctors
            ? test::awaitResult(
                SearchDoctorsService(server.baseUrl(), m_http).getMatches(SearchDoctorsParameters(), options))
            : test::awaitResult(SearchLocationsService(server.baseUrl(), m_http)
                                    .getMatches(SearchLocationsParameters(), options));

        QCOMPARE(response.matchCount(), doctors ? 2 : 1);
        QVERIFY(!response.failure());
        // The list is read under the same lock the sink takes. Being declared after the capture,
        // this lock is released before the capture restores the sink.
        const QMutexLocker lock(&mutex);
        QThread *urlThread = nullptr;
        QThread *readerThread = nullptr;
        for (const auto &[thread, entry] : entries) {
            if (entry.contains(u"SearchURL: "_qs))
                urlThread = thread;
            else if (entry.contains(u"Unknown filter type: select"_qs))
                readerThread = thread;
        }
        QCOMPARE(urlThread, QThread::currentThread());
        // Without this check a missing reader line would go unnoticed: readerThread would still be
        // null, and null also differs from the current thread, so the next comparison would pass.
        QVERIFY(readerThread);
        QVERIFY(readerThread != QThread::currentThread());
        // What was read on the worker is what the caller got.
        QCOMPARE(response.responseJson(), body);
    }

    void searchGivesEmptyResponse_data()
    {
        // Status 0 stands for "no connection" and is not an HTTP status. An empty errorType marks
        // the rows whose answer arrived with status 200 but could not be read; there the logged
        // line must start with the failure's message instead of an error type.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("errorType");
        QTest::addColumn<ServiceFailure::Kind>("failure");
        using enum ServiceFailure::Kind;
        for (const QString &kind : { u"doctors"_qs, u"locations"_qs }) {
            // A named copy keeps the bytes alive for the constData() pointers that addRow formats
            // into the row names.
            const QByteArray k = kind.toLatin1();
            // The body alone would be a valid answer without matches, so the row shows that the
            // status decides before the body counts.
            QTest::addRow("%s: status 500", k.constData())
                << kind << 500 << QByteArray(R"({"matches": []})") << u"InternalServerError"_qs << httpStatus;
            QTest::addRow("%s: status 404", k.constData())
                << kind << 404 << QByteArray("{}") << u"ContentNotFoundError"_qs << httpStatus;
            QTest::addRow("%s: no connection", k.constData())
                << kind << 0 << QByteArray() << u"ConnectionRefusedError"_qs << unreachable;
            QTest::addRow("%s: error object", k.constData())
                << kind << 200 << QByteArray(R"({"error": "bad keyword"})") << QString() << unreadableAnswer;
            QTest::addRow("%s: list body", k.constData())
                << kind << 200 << QByteArray(R"([{"matches": []}])") << QString() << unreadableAnswer;
            QTest::addRow("%s: not JSON", k.constData())
                << kind << 200 << QByteArray("<html>matches</html>") << QString() << unreadableAnswer;
            QTest::addRow("%s: empty body", k.constData())
                << kind << 200 << QByteArray() << QString() << unreadableAnswer;
        }
    }

    void searchGivesEmptyResponse()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, errorType);
        QFETCH(ServiceFailure::Kind, failure);
        test::ScriptedHttpServer &server = *m_server;
        const std::string path = kind == u"doctors" ? kDoctorsPath : kLocationsPath;
        server.on(path, Response { status, body.toStdString() });
        // Built for all rows but used only when the status is 0. The object stays in scope until
        // the test ends, so it outlives the request made to its URL.
        const test::ClosedPort closedPort;
        const QString host = status == 0 ? closedPort.baseUrl() : server.baseUrl();
        const SearchOptionsForType options = optionsWith("{}");
        // Starts after the options are built, so that anything logged while reading them cannot
        // disturb the exact counts below.
        test::LogCapture log;
        const SearchResponse response = kind == u"doctors"
            ? test::awaitResult(
                SearchDoctorsService(host, m_http).getMatches(SearchDoctorsParameters(), options))
            : test::awaitResult(
                SearchLocationsService(host, m_http).getMatches(SearchLocationsParameters(), options));

        QVERIFY(response.type()
                == (kind == u"doctors" ? SearchResponseType::doctors : SearchResponseType::locations));
        QCOMPARE(response.matchCount(), 0);
        QVERIFY(response.filters().empty());
        QCOMPARE(response.criteria(), Json::object());
        // The body is not handed on when it is refused: the "error object" row receives {"error":
        // "bad keyword"}, and the caller still sees an empty object here.
        QCOMPARE(response.responseJson(), Json::object());
        // The caller can tell the failure from an answer without matches.
        QVERIFY(response.failure());
        QCOMPARE(response.failure()->kind, failure);
        // The status is reported only for failures of kind httpStatus. The 500 row expects 500,
        // while an unreadable body that came with status 200 expects no status, as does a refused
        // connection.
        QCOMPARE(response.failure()->httpStatus,
                 status == 0 || failure != ServiceFailure::Kind::httpStatus ? std::nullopt
                                                                            : std::optional(status));
        QVERIFY(!response.failure()->message.isEmpty());
        const QStringList errors = errorLines(log);
        if (errorType.isEmpty()) {
            // An unreadable answer: its reason, once (an error line and its stack trace), beside the
            // SearchURL line.
            QCOMPARE(errors.size(), 1);
            // The text before " => " in the log line has to equal the failure's message, so the
            // log and the caller give the same reason.
            QCOMPARE(errors[0].section(u" => "_qs, 0, 0), response.failure()->message);
            QCOMPARE(log.plainEntries().size(), 3);
        } else {
            QCOMPARE(errors.size(), 1);
            QCOMPARE(firstWord(errors[0]), errorType);
            // Beyond the type name and the space after it there must be at least one more
            // character, so a bare type name without an explanation fails.
            QVERIFY(errors[0].size() > errorType.size() + 1);
        }
        // With status 0 the request went to the closed port, so this server has nothing to count.
        if (status != 0)
            QCOMPARE(server.requestsTo(path).size(), 1u);
    }

    // Every answer that arrives but cannot be read ends as the unreadable-answer failure and logs
    // its reason once at error level, in the words of the failure.
    void unreadableAnswersLogTheirReasonOnce_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason"); // the whole message, or its start when it ends with "…"
        // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is "(" and not a continuation byte, so
        // the text is invalid in the middle of a name. The quotes and the rest of the JSON stay
        // intact, which leaves the encoding as the only thing wrong.
        const QByteArray badName = "\"name\": \"Dana \xC3\x28 Whitfield\"";
        const QString notUtf8 = u"The answer is not JSON: a text is not valid UTF-8"_qs;
        const QString notJson = u"The answer is not JSON: …"_qs;
        for (const QString &service : { u"doctors"_qs, u"locations"_qs, u"typeahead"_qs, u"detail"_qs }) {
            const QByteArray k = service.toLatin1();
            // Each service looks for its own top-level key. Using the right one in the broken
            // bodies means that a missing key cannot be the reason for the refusal.
            const QByteArray key = service == u"typeahead" ? "typeahead_results"
                : service == u"detail"                     ? "detail"
                                                           : "matches";
            // The detail key holds one record while the other keys hold a list of records. For
            // doctors the body becomes {"matches": [{"name": ...}]}.
            const QByteArray holder =
                service == u"detail" ? QByteArray("{" + badName + "}") : QByteArray("[{" + badName + "}]");
            QTest::addRow("%s: invalid UTF-8 in a name", k.constData())
                << service << QByteArray("{\"" + key + "\": " + holder + "}") << notUtf8;
            // 0xFF never occurs in UTF-8. Here it sits in the key itself, so the encoding has to
            // be checked before the key is looked up, or the reason would be a missing key.
            QTest::addRow("%s: invalid UTF-8 in a key", k.constData())
                << service << QByteArray("{\"" + key + "\xFF\": []}") << notUtf8;
            QTest::addRow("%s: empty body", k.constData())
                << service << QByteArray() << u"The answer is not JSON: it is empty"_qs;
            QTest::addRow("%s: HTML", k.constData())
                << service << QByteArray("<html>" + key + "</html>") << notJson;
            QTest::addRow("%s: cut short", k.constData())
                << service << QByteArray("{\"" + key + "\": [") << notJson;
            QTest::addRow("%s: a list", k.constData())
                << service << QByteArray("[{\"" + key + "\": []}]") << u"The answer is not a JSON object"_qs;
            // An object without "detail" is the answer for an unknown identifier, not a failure.
            if (service != u"detail")
                QTest::addRow("%s: without its key", k.constData())
                    << service << QByteArray(R"({"error": "bad keyword"})")
                    << u"The answer has no \""_qs + QString::fromLatin1(key) + u'"';
        }
    }

    void unreadableAnswersLogTheirReasonOnce()
    {
        QFETCH(QString, service);
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        test::ScriptedHttpServer &server = *m_server;
        const std::string path = service == u"doctors" ? kDoctorsPath
            : service == u"locations"                  ? kLocationsPath
            : service == u"typeahead"                  ? kTypeaheadPath
                                                       : kDetailPath;
        server.on(path, Response { 200, body.toStdString() });
        const SearchOptionsForType options = optionsWith("{}");
        test::LogCapture log;
        // The services return different types, so only the failure is copied out of each temporary
        // result, and one set of checks serves them all. The typeahead answer exposes it as a
        // field, the others through a method.
        std::optional<ServiceFailure> failure;
        if (service == u"doctors")
            failure = test::awaitResult(SearchDoctorsService(server.baseUrl(), m_http)
                                            .getMatches(SearchDoctorsParameters(), options))
                          .failure();
        else if (service == u"locations")
            failure = test::awaitResult(SearchLocationsService(server.baseUrl(), m_http)
                                            .getMatches(SearchLocationsParameters(), options))
                          .failure();
        else if (service == u"typeahead")
            failure = test::awaitResult(TypeaheadService(server.baseUrl(), m_http)
                                            .getTypeaheadAnswer(TypeaheadParameters(u"car"_qs)))
                          .failure;
        else
            failure = test::awaitResult(SearchDetailService(server.baseUrl(), m_http)
                                            .getSearchDetail(SearchDetailServiceParameters(u"X"_qs)))
                          .failure();
        QVERIFY(failure);
        QCOMPARE(failure->kind, ServiceFailure::Kind::unreadableAnswer);
        // An ending "…" means that only the start of the message is fixed, because the rest is the
        // parser's own wording.
        if (reason.endsWith(u'…')) {
            QVERIFY2(failure->message.startsWith(reason.chopped(1)), qPrintable(failure->message));
            // The message must go on after the fixed start. "The answer is not JSON: " has 24
            // characters and the reason with its "…" has 25, so the message needs at least 28,
            // which is four characters of detail.
            QVERIFY(failure->message.size() > reason.size() + 2);
        } else {
            QCOMPARE(failure->message, reason);
        }
        const QStringList errors = errorLines(log);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0].section(u" => "_qs, 0, 0), failure->message);
        // The line names the service's reading of the answer, not the helper that logged it.
        QVERIFY2(!errors[0].contains(u"unreadableAnswer"_qs), qPrintable(errors[0]));
        QCOMPARE(server.requestsTo(path).size(), 1u);
    }

    void searchFailuresReachTheCaller()
    {
        test::ScriptedHttpServer &server = *m_server;
        Json body = test::searchFixture(u"doctor-search-answer.json"_qs);
        // Only the second match is broken, and the whole answer is still rejected: a bad record is
        // neither skipped nor turned into a failure value, but thrown.
        body["matches"][1].erase("provider_id");
        server.on(kDoctorsPath, Response { 200, body.dump() });
        const SearchOptionsForType options = optionsWith("{}");
        test::LogCapture log;
        try {
            test::awaitResult(SearchDoctorsService(server.baseUrl(), m_http)
                                  .getMatches(SearchDoctorsParameters(), options));
            QFAIL("a malformed match was read");
        } catch (const JsonReadError &error) {
            QCOMPARE(error.message(), u"\"provider_id\": missing required text"_qs);
        }
        // The malformed record reaches the caller as an exception only. The service does not log
        // it as well, unlike the unreadable answers, which are logged and returned.
        QVERIFY(errorLines(log).isEmpty());

        // A URL that cannot be built fails the task, and nothing is sent.
        auto task = SearchLocationsService(server.baseUrl(), m_http)
                        .getMatches(SearchLocationsParameters(),
                                    optionsWith(R"({"longitude": {"dataType": "double"}})"));
        // getMatches was called outside this block, so the error has to wait inside the task until
        // it is awaited. Thrown directly by the call, it would escape the handler below.
        try {
            test::awaitResult(std::move(task));
            QFAIL("the URL was built");
        } catch (const VozuriveError &error) {
            QCOMPARE(error.message(), u"Unknown dataType: double"_qs);
        }
        QVERIFY(server.requestsTo(kLocationsPath).empty());
    }

    // Hostile or broken answers end as failures the caller can see, or as read errors, and never
    // hang, crash or leave loopback.
    void hostileAnswers_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>(
            "outcome"); // a failure kind, "read" for a success, "throws" for a read error
        QTest::addColumn<QString>("errorType");
        for (const QString &service : { u"doctors"_qs, u"typeahead"_qs, u"detail"_qs }) {
            const QByteArray k = service.toLatin1();
            QTest::addRow("%s: answer over 16 MB", k.constData())
                << service << u"huge"_qs << ServiceFailure::kindName(ServiceFailure::Kind::tooLarge)
                << u"UnknownContentError"_qs;
            QTest::addRow("%s: redirect to http on another host", k.constData())
                << service << u"redirect away"_qs
                << ServiceFailure::kindName(ServiceFailure::Kind::refusedRedirect)
                << u"InsecureRedirectError"_qs;
            QTest::addRow("%s: redirect with a password", k.constData())
                << service << u"redirect with credentials"_qs
                << ServiceFailure::kindName(ServiceFailure::Kind::refusedRedirect)
                << u"InsecureRedirectError"_qs;
            QTest::addRow("%s: redirect within loopback", k.constData())
                << service << u"redirect home"_qs << u"read"_qs << QString();
            QTest::addRow("%s: stalled answer", k.constData())
                << service << u"stall"_qs << ServiceFailure::kindName(ServiceFailure::Kind::timeout)
                << u"TimeoutError"_qs;
            QTest::addRow("%s: nested 100,000 levels deep", k.constData())
                << service << u"deep"_qs << u"throws"_qs << QString();
        }
    }

    void hostileAnswers()
    {
        QFETCH(QString, service);
        QFETCH(QString, script);
        QFETCH(QString, outcome);
        QFETCH(QString, errorType);
        test::ScriptedHttpServer &server = *m_server;
        const std::string path = service == u"doctors" ? kDoctorsPath
            : service == u"typeahead"                  ? kTypeaheadPath
                                                       : kDetailPath;
        const std::string goodAnswer = service == u"doctors"
            ? R"({"matches": [], "duration": "1ms", "search_type": "doctors", "criteria": {}})"
            : service == u"typeahead" ? R"({"typeahead_results": []})"
                                      : R"({"id_type": null, "ID": "X", "detail": null})";
        if (script == u"huge") {
            std::string body = std::string("{\"matches\": [], \"pad\": \"")
                + std::string(std::size_t(maxAnswerBytes), 'x') + "\"}";
            server.on(path, Response { 200, std::move(body) });
        } else if (script == u"redirect away") {
            server.on(path,
                      Response { 301, "", "text/plain", {}, { { "Location", "http://example.invalid/x" } } });
        } else if (script == u"redirect with credentials") {
            server.on(
                path,
                Response {
                    307, "", "text/plain", {}, { { "Location", "https://user:secret@example.invalid/x" } } });
        } else if (script == u"redirect home") {
            server.on("/moved", Response { 200, goodAnswer });
            server.on(path, Response { 302, "", "text/plain", {}, { { "Location", "/moved" } } });
        } else if (script == u"stall") {
            m_http.setTransferTimeout(200);
            server.on(path,
                      Response { 200, goodAnswer, "application/json", std::chrono::milliseconds(1500) });
        } else {
            server.on(path, Response { 200, std::string(100000, '[') + std::string(100000, ']') });
        }
        test::LogCapture log;
        std::optional<ServiceFailure> failure;
        try {
            if (service == u"doctors") {
                failure = test::awaitResult(SearchDoctorsService(server.baseUrl(), m_http)
                                                .getMatches(SearchDoctorsParameters(), optionsWith("{}")))
                              .failure();
            } else if (service == u"typeahead") {
                failure = test::awaitResult(TypeaheadService(server.baseUrl(), m_http)
                                                .getTypeaheadAnswer(TypeaheadParameters(u"car"_qs)))
                              .failure;
            } else {
                failure = test::awaitResult(SearchDetailService(server.baseUrl(), m_http)
                                                .getSearchDetail(SearchDetailServiceParameters(u"X"_qs)))
                              .failure();
            }
            QVERIFY2(outcome != u"throws", "the deep answer was read");
        } catch (const JsonReadError &error) {
            QCOMPARE(outcome, u"throws"_qs);
            QCOMPARE(error.message(), u"the answer is nested deeper than 512 levels"_qs);
        }
        if (outcome == u"read") {
            QVERIFY(!failure);
            QCOMPARE(server.requestsTo("/moved").size(), 1u);
        } else if (outcome != u"throws") {
            QVERIFY(failure);
            QCOMPARE(ServiceFailure::kindName(failure->kind), outcome);
        }
        const QStringList errors = errorLines(log);
        if (errorType.isEmpty()) {
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        } else {
            QCOMPARE(errors.size(), 1);
            QCOMPARE(firstWord(errors[0]), errorType);
            QCOMPARE(errors[0].section(u" => "_qs, 0, 0), failure->message);
            // No password reaches the log.
            QVERIFY2(!errors[0].contains(u"secret"_qs), qPrintable(errors[0]));
        }
    }

    // Requests under way when their network manager goes end there and then as cancelled (Qt would
    // delete their replies unfinished, and whatever awaited them would wait for ever), logged at
    // info level; a request of a manager that stays is not touched.
    void requestsEndWhenTheNetworkManagerGoes()
    {
        test::ScriptedHttpServer &server = *m_server;
        const std::chrono::milliseconds stalled { 1500 };
        server.on(kTypeaheadPath,
                  Response { 200, R"({"typeahead_results": []})", "application/json", stalled });
        server.on(kPlacesPath, Response { 200, R"({"places": []})", "application/json", stalled });
        server.on("/healthz", Response { 200, R"({"status": "ok"})", "application/json", stalled / 3 });
        auto http = std::make_unique<NetworkManager>();
        test::LogCapture log;
        QCoro::Task<TypeaheadAnswer> typeahead =
            TypeaheadService(server.baseUrl(), *http).getTypeaheadAnswer(TypeaheadParameters(u"car"_qs));
        QCoro::Task<PlacesAnswer> places = PlacesService(server.baseUrl(), *http).getPlaces(u"Ingle"_qs);
        QCoro::Task<ServiceHealth> health = ServiceHealth::check(m_http, server.baseUrl());
        QTRY_COMPARE(server.requests().size(), 3u);
        QVERIFY(!typeahead.isReady() && !places.isReady());

        http.reset();
        QVERIFY(typeahead.isReady() && places.isReady());
        QVERIFY(!health.isReady());
        const std::optional<ServiceFailure> typeaheadFailure =
            test::awaitResult(std::move(typeahead)).failure;
        const std::optional<ServiceFailure> placesFailure = test::awaitResult(std::move(places)).failure;
        for (const std::optional<ServiceFailure> &failure : { typeaheadFailure, placesFailure }) {
            QVERIFY(failure);
            QCOMPARE(ServiceFailure::kindName(failure->kind),
                     ServiceFailure::kindName(ServiceFailure::Kind::cancelled));
            QCOMPARE(
                failure->message,
                u"OperationCanceledError Cancelled: the network manager closed before the answer came"_qs);
        }
        QCOMPARE(log.matching(u"OperationCanceledError Cancelled"_qs).size(), 2);
        QVERIFY2(errorLines(log).isEmpty(), qPrintable(errorLines(log).join(u'\n')));
        QVERIFY(test::awaitResult(std::move(health)).isOk());
    }

    void typeaheadKeywordOfBlanksIsNotSent()
    {
        test::ScriptedHttpServer &server = *m_server;
        // The path is scripted with a good answer, so a request sent by mistake would also give an
        // empty list without a failure. Only the check of the recorded requests can tell the two
        // apart.
        server.on(kTypeaheadPath, Response { 200, R"({"typeahead_results": []})" });
        const TypeaheadAnswer answer = test::awaitResult(
            TypeaheadService(server.baseUrl(), m_http).getTypeaheadAnswer(TypeaheadParameters(u" \t  "_qs)));
        QVERIFY(answer.suggestions.empty());
        QVERIFY(!answer.failure);
        QVERIFY(server.requests().empty());
    }

    void typeahead_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("matches");
        QTest::addColumn<int>("errorLines");
        QTest::addColumn<QString>("failure");
        const QString unreadable = ServiceFailure::kindName(ServiceFailure::Kind::unreadableAnswer);
        // "%1" is plain text that the rows replace in a copy, since QByteArray::replace changes
        // the array it is called on.
        const QByteArray suggestion = R"({"group_name": "specialties", "group_display_name": "Specialties",
            "match_string": "%1", "id": "s", "search_field": "specialties", "search_value": "v",
            "match_type_sequence": 2, "match_type": "specialty"})";
        // Cardiology comes before Cardiac Surgery, which is not alphabetical, so a reader that
        // sorted the suggestions would fail the row.
        QTest::newRow("suggestions in order")
            << 200
            << QByteArray(R"({"typeahead_results": [)") + QByteArray(suggestion).replace("%1", "Cardiology")
                + "," + QByteArray(suggestion).replace("%1", "Cardiac Surgery") + R"(], "duration": "3ms"})"
            << QStringList { u"Cardiology"_qs, u"Cardiac Surgery"_qs } << 0 << QString();
        QTest::newRow("empty list") << 200 << QByteArray(R"({"typeahead_results": []})") << QStringList() << 0
                                    << QString();
        QTest::newRow("no results key")
            << 200 << QByteArray(R"({"results": []})") << QStringList() << 1 << unreadable;
        QTest::newRow("not an object") << 200 << QByteArray("[]") << QStringList() << 1 << unreadable;
        // The body is a valid empty list, so the failure can come only from the status.
        QTest::newRow("status 503") << 503 << QByteArray(R"({"typeahead_results": []})") << QStringList() << 1
                                    << ServiceFailure::kindName(ServiceFailure::Kind::httpStatus);
    }

    void typeahead()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, matches);
        // This local hides the helper function of the same name, which is why the helper is called
        // as ::errorLines below.
        QFETCH(int, errorLines);
        QFETCH(QString, failure);
        test::ScriptedHttpServer &server = *m_server;
        server.on(kTypeaheadPath, Response { status, body.toStdString() });
        test::LogCapture log;
        const TypeaheadAnswer answer =
            test::awaitResult(TypeaheadService(server.baseUrl(), m_http)
                                  .getTypeaheadAnswer(TypeaheadParameters(u"car"_qs, false, true)));
        QStringList actual;
        for (const TypeaheadSuggestion &suggestion : answer.suggestions)
            actual.append(suggestion.matchString());
        QCOMPARE(actual, matches);
        QCOMPARE(answer.failure ? ServiceFailure::kindName(answer.failure->kind) : QString(), failure);
        QCOMPARE(::errorLines(log).size(), errorLines);
        // Two entries per error and nothing else. A successful typeahead therefore logs nothing at
        // all, whereas a search also writes its SearchURL line.
        QCOMPARE(log.plainEntries().size(), errorLines * 2);
        const auto requests = server.requestsTo(kTypeaheadPath);
        QCOMPARE(requests.size(), 1u);
        QCOMPARE(requests[0].header("accept"), std::string("application/json"));
        // The two flags have different values, so swapping them would show. The text ends in "&"
        // because further parameters follow that this test leaves open.
        QVERIFY(requests[0].target.starts_with(
            kTypeaheadPath + "?keyword=car&max_rows=10&include_doctors=false&include_locations=true&"));
    }

    void typeaheadMalformedSuggestion()
    {
        test::ScriptedHttpServer &server = *m_server;
        server.on(kTypeaheadPath, Response { 200, R"({"typeahead_results": [{"group_name": "g"}]})" });
        // The list and its key are fine, but the suggestion has only a group name. As with a
        // malformed match in a search, this is thrown and not returned as a failure.
        QVERIFY_THROWS_EXCEPTION(
            JsonReadError,
            test::awaitResult(TypeaheadService(server.baseUrl(), m_http)
                                  .getTypeaheadSuggestions(TypeaheadParameters(u"car"_qs))));
    }

    void detail()
    {
        test::ScriptedHttpServer &server = *m_server;
        const Json answer = { { "id_type", "location" },
                              { "detail",
                                test::searchFixture(u"location-search-answer.json"_qs)["matches"][0] },
                              { "ID", "L-77" },
                              { "duration", "5ms" } };
        server.on(kDetailPath, Response { 200, answer.dump() });
        // The identifier contains "&" and "=", which would add a second ID parameter if sent as
        // they are. Encoded as L-77%26ID%3DP-1, it stays one value.
        SearchDetailServiceParameters parameters(u"L-77&ID=P-1"_qs);
        const SearchDetailServiceResponse response =
            test::awaitResult(SearchDetailService(server.baseUrl(), m_http).getSearchDetail(parameters));
        QVERIFY(response.location());
        QCOMPARE(response.location()->locationId(), u"L-77"_qs);
        // The response keeps the complete answer, including "duration", and not just the record it
        // was built from.
        QCOMPARE(response.responseData(), answer);
        const auto requests = server.requestsTo(kDetailPath);
        QCOMPARE(requests[0].target,
                 kDetailPath
                     + "?ID=L-77%26ID%3DP-1&longitude=-118.18131&latitude=33.78091"
                       "&include_metadata=true");
        QCOMPARE(requests[0].header("accept"), std::string("application/json"));
    }

    void detailGivesEmptyResponse_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("errorLines");
        QTest::addColumn<QString>("failure");
        // An object without "detail" is the answer for an unknown identifier, not a failure.
        QTest::newRow("unknown identifier")
            << 200 << QByteArray(R"({"id_type": null, "ID": "12345"})") << 0 << QString();
        // The body has a "detail" object, so reading it despite the status would give a different
        // result from the one expected.
        QTest::newRow("status 500") << 500 << QByteArray(R"({"detail": {}})") << 1
                                    << ServiceFailure::kindName(ServiceFailure::Kind::httpStatus);
        QTest::newRow("not JSON") << 200 << QByteArray("detail") << 1
                                  << ServiceFailure::kindName(ServiceFailure::Kind::unreadableAnswer);
    }

    void detailGivesEmptyResponse()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, errorLines);
        QFETCH(QString, failure);
        test::ScriptedHttpServer &server = *m_server;
        server.on(kDetailPath, Response { status, body.toStdString() });
        test::LogCapture log;
        const SearchDetailServiceResponse response =
            test::awaitResult(SearchDetailService(server.baseUrl(), m_http)
                                  .getSearchDetail(SearchDetailServiceParameters(u"12345"_qs)));
        // The bodies of the "status 500" and "not JSON" rows carry no ID, so the identifier in the
        // response has to come from the request.
        QCOMPARE(response.id(), std::optional(u"12345"_qs));
        QVERIFY(!response.doctor());
        QVERIFY(!response.location());
        // Empty in the "unknown identifier" row too, although that answer was read without a
        // failure and had two keys.
        QCOMPARE(response.responseData(), Json::object());
        QCOMPARE(::errorLines(log).size(), errorLines);
        QCOMPARE(response.failure() ? ServiceFailure::kindName(response.failure()->kind) : QString(),
                 failure);
    }

    void detailMalformedRecord()
    {
        test::ScriptedHttpServer &server = *m_server;
        // Here "detail" is present but incomplete, which is a read error. If it is absent, the
        // answer means an unknown identifier and gives an empty response.
        server.on(kDetailPath,
                  Response { 200, R"({"id_type": "doctor", "detail": {"provider_id": "P-1"}})" });
        QVERIFY_THROWS_EXCEPTION(
            JsonReadError,
            test::awaitResult(SearchDetailService(server.baseUrl(), m_http)
                                  .getSearchDetail(SearchDetailServiceParameters(u"P-1"_qs))));
    }

    // The places to search from, read strictly: a good answer gives its places in order (at most
    // ten), anything else a failure with a message and no places.
    void places_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("failure");
        const QString unreadable = ServiceFailure::kindName(ServiceFailure::Kind::unreadableAnswer);
        const QByteArray inglewood = R"({"label": "Inglewood, CA 90301", "city": "Inglewood", "state": "CA",
            "zip": "90301", "longitude": -118.35, "latitude": 33.96})";
        const auto answer = [](const QByteArrayList &places) -> QByteArray {
            return QByteArray(R"({"places": [)") + places.join(',') + "]}";
        };
        // Eleven places with the zips 90300 to 90310. Replacing 90301 together with its closing
        // quote hits both the end of the label and the zip, so the two agree in each place.
        QByteArrayList eleven;
        for (int i = 0; i < 11; ++i)
            eleven.append(
                QByteArray(inglewood).replace("90301\"", QByteArray(QByteArray::number(90300 + i) + '"')));
        // The first ten in the order of the answer, 90300 to 90309. The place with 90310 is the
        // one to be dropped, and dropping it is not a failure.
        QStringList tenLabels;
        for (int i = 0; i < 10; ++i)
            tenLabels.append(u"Inglewood, CA "_s + QString::number(90300 + i));

        QTest::newRow("one place") << 200 << answer({ inglewood }) << QStringList { u"Inglewood, CA 90301"_s }
                                   << QString();
        // City, state and zip may be missing; a label and a point are enough for a place.
        QTest::newRow("only label and point")
            << 200 << answer({ R"({"label": "Long Beach, CA", "longitude": -118.19, "latitude": 33.77})" })
            << QStringList { u"Long Beach, CA"_s } << QString();
        QTest::newRow("none") << 200 << answer({}) << QStringList() << QString();
        QTest::newRow("at most ten kept") << 200 << answer(eleven) << tenLabels << QString();
        QTest::newRow("no places key")
            << 200 << QByteArray(R"({"results": []})") << QStringList() << unreadable;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << QStringList() << unreadable;
        QTest::newRow("longitude as text")
            << 200 << answer({ R"({"label": "X", "longitude": "-118.35", "latitude": 33.96})" })
            << QStringList() << unreadable;
        // 34 is a valid latitude but is written as an integer, and the reader accepts only numbers
        // written with a fraction, such as 33.96.
        QTest::newRow("integer latitude")
            << 200 << answer({ R"({"label": "X", "longitude": -118.35, "latitude": 34})" }) << QStringList()
            << unreadable;
        // Latitude ends at 90 degrees, so 91.5 has the right type and is still refused for its
        // range.
        QTest::newRow("latitude off the globe")
            << 200 << answer({ R"({"label": "X", "longitude": -118.35, "latitude": 91.5})" }) << QStringList()
            << unreadable;
        // The label is a single space, so a label of blanks counts as empty.
        QTest::newRow("empty label") << 200
                                     << answer(
                                            { R"({"label": " ", "longitude": -118.35, "latitude": 33.9})" })
                                     << QStringList() << unreadable;
        // One character above the limit. The length is taken from the constant, so the row follows
        // if the limit changes.
        QTest::newRow("label too long")
            << 200
            << answer({ R"({"label": ")" + QByteArray(SearchOrigin::maxLabelLength + 1, 'a')
                        + R"(", "longitude": -118.35, "latitude": 33.9})" })
            << QStringList() << unreadable;
        // One bad place discards the whole answer, including the good place before it, so a caller
        // never gets a partial list together with a failure.
        QTest::newRow("a good place beside a bad one")
            << 200 << answer({ inglewood, R"({"label": "Y"})" }) << QStringList() << unreadable;
        QTest::newRow("keyword refused")
            << 400 << QByteArray(R"({"error": "keyword is required"})") << QStringList()
            << ServiceFailure::kindName(ServiceFailure::Kind::httpStatus);
    }

    void places()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, labels);
        QFETCH(QString, failure);
        test::ScriptedHttpServer &server = *m_server;
        server.on(kPlacesPath, Response { status, body.toStdString() });
        test::LogCapture log;
        // The blanks at both ends are dropped, while the ones inside stay and become %20, and "&"
        // becomes %26 so that it cannot end the keyword.
        const PlacesAnswer answer =
            test::awaitResult(PlacesService(server.baseUrl(), m_http).getPlaces(u"  Ingle wood & co "_s));
        QStringList actual;
        for (const Place &place : answer.places)
            actual.append(place.label());
        QCOMPARE(actual, labels);
        QCOMPARE(answer.failure ? ServiceFailure::kindName(answer.failure->kind) : QString(), failure);
        QCOMPARE(::errorLines(log).size(), failure.isEmpty() ? 0 : 1);
        // Only the "one place" row meets this condition: the row with ten places starts at 90300,
        // and the failing rows expect no labels. Its coordinates and zip are checked here because
        // the label list does not cover them.
        if (failure.isEmpty() && !labels.isEmpty() && labels.first() == u"Inglewood, CA 90301") {
            const Place &place = answer.places.front();
            QCOMPARE(place.origin(), (SearchOrigin { -118.35, 33.96, u"Inglewood, CA 90301"_s }));
            QCOMPARE(place.zip(), u"90301"_s);
        }
        // The keyword goes trimmed and percent-encoded.
        const auto requests = server.requestsTo(kPlacesPath);
        QCOMPARE(requests.size(), 1u);
        QCOMPARE(requests[0].target, kPlacesPath + "?keyword=Ingle%20wood%20%26%20co");
    }

    void placesKeywordsNotSent_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("failure");
        // Blanks count as nothing to look up and give an empty answer without a failure, but a
        // keyword that is too long is reported to the caller. Neither may reach the server.
        QTest::newRow("blanks") << u" \t "_s << false;
        QTest::newRow("65 characters") << QString(65, u'a') << true;
    }

    void placesKeywordsNotSent()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, failure);
        m_server->on(kPlacesPath, Response { 200, R"({"places": []})" });
        const PlacesAnswer answer =
            test::awaitResult(PlacesService(m_server->baseUrl(), m_http).getPlaces(keyword));
        QVERIFY(answer.places.empty());
        QCOMPARE(answer.failure.has_value(), failure);
        QVERIFY(m_server->requests().empty());
    }

    // What the settings' "Check" says of a service address.
    void health_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("summary");
        // The counts are shown with a thousands separator, so 2000 in the answer becomes "2,000"
        // in the summary.
        QTest::newRow("ready") << 200 << QByteArray(R"({"status": "ok", "doctors": 2000, "locations": 300})")
                               << true
                               << u"The service answered and is ready: 2,000 doctors and 300 locations."_s;
        // The counts are optional; without them the summary drops that part of the sentence.
        QTest::newRow("ready without counts")
            << 200 << QByteArray(R"({"status": "ok"})") << true << u"The service answered and is ready."_s;
        QTest::newRow("not ready")
            << 200 << QByteArray(R"({"status": "loading"})") << false
            << u"The service answered, but says it is not ready (status \"loading\")."_s;
        // The status says "ok", but a count of the wrong type makes the whole answer unreadable
        // instead of being ignored.
        QTest::newRow("count as text") << 200 << QByteArray(R"({"status": "ok", "doctors": "2000"})") << false
                                       << u"The answer of the service could not be read."_s;
        QTest::newRow("not JSON") << 200 << QByteArray("ok") << false
                                  << u"The answer of the service could not be read."_s;
        QTest::newRow("status 500")
            << 500 << QByteArray(R"({"error": "x"})") << false
            << u"The service could not answer (HTTP status 500). Try again in a moment."_s;
    }

    void health()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, summary);
        m_server->on("/healthz", Response { status, body.toStdString() });
        test::LogCapture log;
        // The check is given only the base address and has to add /healthz itself; the request
        // count below confirms the path and that it asks just once.
        const ServiceHealth health = test::awaitResult(ServiceHealth::check(m_http, m_server->baseUrl()));
        QCOMPARE(health.isOk(), ok);
        QCOMPARE(health.summary(), summary);
        QCOMPARE(m_server->requestsTo("/healthz").size(), 1u);
    }

    void healthUnreachable()
    {
        const test::ClosedPort closed;
        test::LogCapture log;
        const ServiceHealth health = test::awaitResult(ServiceHealth::check(m_http, closed.baseUrl()));
        QVERIFY(!health.isOk());
        // Nothing listens on the loopback port: that is said, not the network blamed.
        QCOMPARE(health.summary(),
                 u"The service at "_s + closed.baseUrl()
                     + u" refused the connection: it is not running. Start it, or choose another address in "
                       "Settings, and try again."_s);
        // Read on the settings page, it does not send the user there.
        QCOMPARE(health.summary(ServiceFailure::ShownOn::settingsPage),
                 u"The service at "_s + closed.baseUrl()
                     + u" refused the connection: it is not running. Start it, or choose another address, "
                       "and try again."_s);
    }
};

// The guiless main creates a QCoreApplication, which the network access needs for its event loop,
// and requires no display. The .moc file has to be included after it because the Q_OBJECT class is
// defined in a source file and not in a header.
QTEST_GUILESS_MAIN(SearchServicesTest)
#include "tst_SearchServices.moc"
