/*
 * Looks up a doctor's detail over HTTP and checks whether the result comes from the service or
 * from the copy in the local store. A scripted server plays the service and a closed port plays an
 * outage, while the store is a database in a temporary folder that is made anew for each case.
 * Most lookups first save record P-1001, then build a DetailLookup from a base URL, the shared
 * network manager and the store, and wait for its task. The last tests need no network: they write
 * and read the file of kept search options in the same folder.
 */
#include "SearchFixtures.h"
#include "core/json/JsonParse.h"
#include "core/saved/KeptSearchOptions.h"
#include "core/saved/SavedItemStore.h"
#include "core/services/DetailLookup.h"
#include "support/ClosedPort.h"
#include "support/Fixtures.h"
#include "support/LogCapture.h"
#include "support/ScriptedHttpServer.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QtTest>

using namespace vozurive;
using namespace Qt::StringLiterals;

namespace {

// The scripted replies are registered under this path, so they reach a lookup only if it asks for
// exactly the same one.
const std::string detailPath = "/api/v1/vozurive/detail";

// One moment serves as both the time of saving and the time of the answer. The id has to match the
// one the tests look up, or the lookup would not find this record.
SavedItem savedDoctor(const QByteArray &answer, const QDateTime &answeredAt)
{
    SavedItem item;
    item.kind = RecordKind::doctor;
    item.id = u"P-1001"_s;
    item.name = u"Dana Q. Whitfield, MD"_s;
    item.savedAt = answeredAt;
    item.answer = answer;
    item.answeredAt = answeredAt;
    return item;
}

} // namespace

// A saved record's detail: the fresh answer replaces the kept one, and the kept one stands in only
// when no answer arrives.
class tst_DetailLookup : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each case starts from an empty data folder.
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        m_store = std::make_unique<SavedItemStore>(m_folder->filePath(u"saved.sqlite"_s));
        // The store may open only after the constructor has returned, so this runs the event loop
        // until it is open or the wait times out.
        QTRY_VERIFY(m_store->isOpen());
    }
    void cleanup()
    {
        // The store goes first because its database file lies in the folder, which is deleted from
        // disk when its object is destroyed.
        m_store.reset();
        m_folder.reset();
    }

    void freshAnswerReplacesTheKeptOne()
    {
        const QByteArray served = test::fixtureBytes(u"records/doctor-detail.json"_s);
        test::ScriptedHttpServer server;
        server.on(detailPath, test::ScriptedHttpServer::Response { 200, served.toStdString() });
        // Thirty days back, so that the time stamped on a fresh answer is clearly later.
        const QDateTime longAgo = QDateTime::currentDateTimeUtc().addDays(-30);
        QVERIFY(QCoro::waitFor(m_store->save(savedDoctor("{\"old\":true}", longAgo))).isDone());

        DetailLookup lookup(server.baseUrl(), m_http, m_store.get());
        const DetailLookupResult result =
            test::awaitResult(lookup.lookUp(RecordKind::doctor, u"P-1001"_s, SearchOrigin()));
        // An empty keptCopyFrom marks a result that came from the service; otherwise it holds the
        // time of the kept answer.
        QVERIFY(!result.keptCopyFrom);
        QVERIFY(result.response.doctor());
        // The fresh answer is kept in the background; a read after it sees it.
        const std::optional<SavedItem> kept = QCoro::waitFor(m_store->item(RecordKind::doctor, u"P-1001"_s));
        QVERIFY(kept);
        // Kept as it arrived, byte for byte.
        QCOMPARE(kept->answer, served);
        // The time has to move on together with the bytes, or a new answer would be shown with the
        // age of the old one.
        QVERIFY(kept->answeredAt > longAgo);
    }

    void recordNotSavedIsNotKept()
    {
        test::ScriptedHttpServer server;
        server.on(detailPath,
                  test::ScriptedHttpServer::Response {
                      200, test::fixtureBytes(u"records/doctor-detail.json"_s).toStdString() });
        DetailLookup lookup(server.baseUrl(), m_http, m_store.get());
        const DetailLookupResult result =
            test::awaitResult(lookup.lookUp(RecordKind::doctor, u"P-1001"_s, SearchOrigin()));
        QVERIFY(result.response.doctor());
        // Nothing was saved beforehand, and a successful lookup must not add the record: it only
        // renews what is already in the store.
        QVERIFY(QCoro::waitFor(m_store->items()).isEmpty());
    }

    void keptCopyStandsInForAMissingAnswer_data()
    {
        // The word picks the branch that sets up the server in the test below; a new row needs a
        // branch there too, or the server has no reply for it.
        QTest::addColumn<QString>("outage");
        QTest::addColumn<bool>("keptCopyShown");
        QTest::newRow("connection refused") << u"refused"_s << true;
        QTest::newRow("service unavailable") << u"503"_s << true;
        // The service answered that it has no such record: that is the answer, not an outage.
        QTest::newRow("unknown identifier") << u"unknown"_s << false;
        QTest::newRow("no such record, status 404") << u"404"_s << false;
        // An unreadable answer is still an answer, so the kept copy stays out of it here as well.
        QTest::newRow("answer not JSON") << u"garbage"_s << false;
    }
    void keptCopyStandsInForAMissingAnswer()
    {
        QFETCH(QString, outage);
        QFETCH(bool, keptCopyShown);
        const QDateTime savedAt = QDateTime::currentDateTimeUtc().addDays(-3);
        QVERIFY(QCoro::waitFor(
                    m_store->save(savedDoctor(test::fixtureBytes(u"records/doctor-detail.json"_s), savedAt)))
                    .isDone());

        // Both ends exist in every row. For "refused" the server gets no script and the lookup is
        // pointed at the closed port instead.
        test::ClosedPort closed;
        test::ScriptedHttpServer server;
        if (outage == u"503"_s)
            server.on(detailPath, test::ScriptedHttpServer::Response { 503, "{}" });
        else if (outage == u"404"_s)
            server.on(detailPath, test::ScriptedHttpServer::Response { 404, R"({"error":"not_found"})" });
        else if (outage == u"unknown"_s)
            server.on(detailPath, test::ScriptedHttpServer::Response { 200, "{\"ID\":\"P-1001\"}" });
        else if (outage == u"garbage"_s)
            server.on(detailPath, test::ScriptedHttpServer::Response { 200, "<html>" });
        test::LogCapture log;
        DetailLookup lookup(outage == u"refused"_s ? closed.baseUrl() : server.baseUrl(), m_http,
                            m_store.get());
        const DetailLookupResult result =
            test::awaitResult(lookup.lookUp(RecordKind::doctor, u"P-1001"_s, SearchOrigin()));
        QCOMPARE(result.keptCopyFrom.has_value(), keptCopyShown);
        if (keptCopyShown) {
            // The comparison is exact, so the store has to give back the time to the millisecond.
            QCOMPARE(*result.keptCopyFrom, savedAt);
            QVERIFY(result.response.doctor());
            QCOMPARE(result.response.doctor()->wholeName(), u"Dana Q. Whitfield, MD"_s);
            // With a kept copy shown, the outage appears only through keptCopyFrom and not as a
            // failure in the response.
            QVERIFY(!result.response.failure());
        } else {
            QVERIFY(!result.response.doctor());
        }
    }

    void unreadableKeptCopyGivesTheFailure_data()
    {
        QTest::addColumn<QByteArray>("kept");
        // The length is given because the literal starts with a zero byte; without it the array
        // would end there and be empty. The 11 counts the two escaped bytes and the nine
        // characters of " not json".
        QTest::newRow("not JSON") << QByteArray("\x00\xff not json", 11);
        QTest::newRow("breaks the reading rules") << QByteArray(R"({"id_type":"doctor","detail":{"x":1}})");
        // This detail is well formed but of the other kind, so the kind asked for has to be
        // checked as well as the form.
        QTest::newRow("a location kept for a doctor")
            << test::fixtureBytes(u"records/location-detail.json"_s);
        QTest::newRow("nothing kept") << QByteArray();
    }
    void unreadableKeptCopyGivesTheFailure()
    {
        QFETCH(QByteArray, kept);
        QVERIFY(QCoro::waitFor(m_store->save(savedDoctor(kept, QDateTime::currentDateTimeUtc()))).isDone());
        test::ClosedPort closed;
        test::LogCapture log;
        DetailLookup lookup(closed.baseUrl(), m_http, m_store.get());
        const DetailLookupResult result =
            test::awaitResult(lookup.lookUp(RecordKind::doctor, u"P-1001"_s, SearchOrigin()));
        QVERIFY(!result.keptCopyFrom);
        QVERIFY(!result.response.doctor());
        QVERIFY(result.response.failure());
        // The failure reported is the one of the connection; what is wrong with the kept copy does
        // not take its place.
        QCOMPARE(result.response.failure()->kind, ServiceFailure::Kind::unreachable);
    }

    void storeGoneMeanwhile()
    {
        test::ScriptedHttpServer server;
        // The reply is held back for 100 ms so that it arrives after the store has been destroyed.
        server.on(detailPath,
                  test::ScriptedHttpServer::Response {
                      200, test::fixtureBytes(u"records/doctor-detail.json"_s).toStdString(),
                      "application/json", std::chrono::milliseconds(100) });
        QVERIFY(QCoro::waitFor(m_store->save(savedDoctor("{}", QDateTime::currentDateTimeUtc()))).isDone());
        DetailLookup lookup(server.baseUrl(), m_http, m_store.get());
        // A QCoro task starts running when it is called, up to its first suspension, so the lookup
        // is already under way when the store goes.
        QCoro::Task<DetailLookupResult> running =
            lookup.lookUp(RecordKind::doctor, u"P-1001"_s, SearchOrigin());
        // The lookup was given a plain pointer to this store. It has to notice that the store is
        // gone and still deliver the answer, without keeping it.
        m_store.reset();
        QVERIFY(test::awaitResult(std::move(running)).response.doctor());
    }

    void keptOptionsRoundTrip()
    {
        // The folder "sub" does not exist yet, so keep() has to create it before it can write.
        const KeptSearchOptions kept(m_folder->filePath(u"sub/search-options.json"_s));
        QVERIFY(!kept.read());
        const json::Document doctors = json::parseAnswer(test::fixtureBytes(u"search/doctor_options.json"_s));
        // The same fixture fills both halves, since a file with only one kind is refused on
        // reading.
        const SearchOptions options(SearchOptionsForType::fromJson(doctors.root()),
                                    SearchOptionsForType::fromJson(doctors.root()));
        QVERIFY(kept.keep(options));
        const std::optional<SearchOptions> read = kept.read();
        QVERIFY(read);
        QCOMPARE(read->doctorOptions().toJson(), options.doctorOptions().toJson());
        QCOMPARE(read->doctorOptions().fieldDescriptionOf(u"insurances"_s),
                 options.doctorOptions().fieldDescriptionOf(u"insurances"_s));
    }

    void damagedKeptOptionsAreNone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("{{{");
        QTest::newRow("not an object") << QByteArray("[1,2]");
        QTest::newRow("one kind missing") << QByteArray(R"({"doctors":{}})");
        // One byte above the limit, the smallest size that has to be refused.
        QTest::newRow("too large") << QByteArray(KeptSearchOptions::maxFileBytes + 1, ' ');
    }
    void damagedKeptOptionsAreNone()
    {
        QFETCH(QByteArray, content);
        const QString path = m_folder->filePath(u"search-options.json"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the buffered bytes; otherwise read() could find the file still empty.
        file.close();
        test::LogCapture log;
        QVERIFY(!KeptSearchOptions(path).read());
    }

private:
    // Declared before the store, so that even without cleanup() the store would be destroyed
    // before its folder.
    std::unique_ptr<QTemporaryDir> m_folder;
    QNetworkAccessManager m_http;
    std::unique_ptr<SavedItemStore> m_store;
};

// No GUI is needed, but the core application is: network replies and waiting tasks depend on its
// event loop.
QTEST_GUILESS_MAIN(tst_DetailLookup)
#include "tst_DetailLookup.moc"
