/*
 * Covers appointment slots from the HTTP answer to the alert about an earlier one, with a scripted
 * server in place of the real service. The service tests check parsing, request encoding and which
 * answers count as failures; the link tests check which booking addresses are accepted and how the
 * referral is added. The storage and watcher tests use a database in a temporary folder and open a
 * second store or watcher to show that state survives. Each case gets a new server, while the
 * network manager is shared by them all.
 */
#include "core/saved/SavedItemDatabase.h"
#include "core/saved/SavedItemStore.h"
#include "core/services/BookingLink.h"
#include "core/services/SlotWatcher.h"
#include "core/services/SlotsService.h"
#include "support/ScriptedHttpServer.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>
#include <qcoro/qcorotask.h>

using namespace vozurive;
using Response = test::ScriptedHttpServer::Response;

namespace {

const std::string kSlotsPath = "/api/v1/vozurive/slots";

// Wraps slot objects, already joined by commas, in a complete answer. The ID stays P-1 whatever
// record a test asks for.
std::string slotsAnswer(const std::string &entries)
{
    return "{\"ID\":\"P-1\",\"id_type\":\"doctor\",\"days\":14,\"slots\":[" + entries + "],\"more\":false}";
}

// The end is built from the first 11 characters of the start, so 2027-01-04T17:30:00Z ends at
// 2027-01-04T23:59:00Z. A start has to be earlier than 23:59 for the slot to be valid.
std::string slotAt(const std::string &start)
{
    return "{\"start\":\"" + start + "\",\"end\":\"" + start.substr(0, 11)
        + "23:59:00Z\",\"location_id\":\"L1\","
        + "\"location_name\":\"Fremont Clinic\",\"booking_phone\":\"5105551234\"}";
}

// Runs an event loop until the task ends, so network replies still arrive while the test waits on
// one line.
template<typename T> T await(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

class AppointmentsTest : public QObject
{
    Q_OBJECT

private:
    QNetworkAccessManager m_http;
    std::unique_ptr<test::ScriptedHttpServer> m_server;

private Q_SLOTS:
    void init() { m_server = std::make_unique<test::ScriptedHttpServer>(); }
    void cleanup()
    {
        // The manager outlives each server, so its cached connections are dropped before the
        // server they lead to is destroyed.
        m_http.clearConnectionCache();
        m_server.reset();
    }

    void readsTheSlotsOfARecord()
    {
        // The first slot has a place and a phone number but no link, the second only a link, which
        // shows that these fields are optional.
        m_server->on(
            kSlotsPath,
            Response { 200,
                       slotsAnswer(slotAt("2027-01-04T17:30:00Z") + ","
                                   + "{\"start\":\"2027-01-05T18:00:00Z\",\"end\":\"2027-01-05T18:20:00Z\","
                                   + "\"booking_link\":\"https://book.example.org/s?x=1\"}") });
        SlotsService service(m_server->baseUrl(), m_http);
        // The space and the & are there to be encoded. Sent raw, the text would end the ID at "P
        // 1" and add a second days parameter.
        const SlotsResponse response = await(service.getSlots(u"P 1&days=2"_qs));
        QVERIFY(!response.failure());
        QCOMPARE(response.freeSlots().size(), 2);
        const AppointmentSlot &first = response.freeSlots().first();
        QCOMPARE(first.start, QDateTime(QDate(2027, 1, 4), QTime(17, 30), Qt::UTC));
        QCOMPARE(first.locationName, u"Fremont Clinic"_qs);
        QCOMPARE(first.bookingPhone, u"5105551234"_qs);
        QVERIFY(!first.bookingLink);
        QCOMPARE(response.freeSlots().at(1).bookingLink, u"https://book.example.org/s?x=1"_qs);
        // The identifier cannot add parameters of its own.
        QCOMPARE(m_server->requestsTo(kSlotsPath).at(0).target, kSlotsPath + "?ID=P%201%26days%3D2&days=14");
    }

    // A 404 is an answer about the record and not a failure. A 200 still fails when its body is
    // not JSON, has no slots or breaks the rules for slot times.
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("unknown");
        QTest::newRow("404 is an unknown record") << 404 << QByteArray("{\"error\":\"not found\"}") << true;
        QTest::newRow("500") << 500 << QByteArray("{\"error\":\"boom\"}") << false;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << false;
        QTest::newRow("no slots") << 200 << QByteArray("{\"ID\":\"P-1\"}") << false;
        QTest::newRow("end before start")
            << 200
            << QByteArray(slotsAnswer("{\"start\":\"2027-01-04T17:30:00Z\",\"end\":\"2027-01-04T17:00:00Z\"}")
                              .c_str())
            << false;
        // Slots must come in order of their start. One that is out of place fails the whole answer
        // instead of being sorted or dropped.
        QTest::newRow("out of order")
            << 200
            << QByteArray(
                   slotsAnswer(slotAt("2027-01-05T17:30:00Z") + "," + slotAt("2027-01-04T17:30:00Z")).c_str())
            << false;
    }

    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, unknown);
        m_server->on(kSlotsPath, Response { status, body.toStdString() });
        SlotsService service(m_server->baseUrl(), m_http);
        const SlotsResponse response = await(service.getSlots(u"P-1"_qs));
        QCOMPARE(response.isUnknownRecord(), unknown);
        // For each row exactly one of the two holds: the record is unknown or the request failed.
        QCOMPARE(response.failure().has_value(), !unknown);
        QVERIFY(response.freeSlots().isEmpty());
    }

    void bookingLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << u"https://book.example.org/a?slot=1"_qs << true;
        // Plain http is accepted here because the host is the machine itself; the next row has the
        // same scheme with another host and is refused.
        QTest::newRow("http on loopback") << u"http://127.0.0.1:9/a"_qs << true;
        QTest::newRow("http elsewhere") << u"http://book.example.org/a"_qs << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_qs << false;
        QTest::newRow("file") << u"file:///etc/passwd"_qs << false;
        QTest::newRow("data") << u"data:text/html,hi"_qs << false;
        // Everything before the @ is user info, so this link leads to evil.example although it
        // appears to name bank.example.
        QTest::newRow("user info") << u"https://bank.example@evil.example/"_qs << false;
        // 10,028 characters in all, refused for its length alone since the rest of the link is
        // acceptable.
        QTest::newRow("10 kB") << u"https://book.example.org/?q="_qs + QString(10'000, u'a') << false;
    }

    void bookingLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, accepted);
        QString why;
        // This call also fills the reason, which the next line reads, so the order matters. A
        // reason is given exactly when the link is refused.
        QCOMPARE(BookingLink::accepted(link, &why).isValid(), accepted);
        QCOMPARE(why.isEmpty(), accepted);
    }

    void referralIsAddedToTheQuery()
    {
        // The slot value holds an encoded &, which must stay encoded or it would split into two
        // parameters. The link's own source is replaced, not repeated, and the fragment stays at
        // the end.
        const QUrl link = BookingLink::withReferral(
            QUrl(u"https://book.example.org/b?slot=a%26b&source=theirs#top"_qs), u"ref-1"_qs);
        const QUrlQuery query(link);
        QCOMPARE(query.queryItemValue(u"slot"_qs, QUrl::FullyDecoded), u"a&b"_qs);
        QCOMPARE(query.allQueryItemValues(u"source"_qs), QStringList { u"vozurive"_qs });
        QCOMPARE(query.queryItemValue(u"booking-referral"_qs), u"ref-1"_qs);
        QCOMPARE(link.fragment(), u"top"_qs);
        QCOMPARE(BookingLink::withReferral(QUrl(u"https://x.example/p"_qs), u"r"_qs).toString(),
                 u"https://x.example/p?source=vozurive&booking-referral=r"_qs);
        QVERIFY(BookingLink::newReferral() != BookingLink::newReferral());
    }

    void alertsAreKeptBesideTheSavedRecords()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"saved.sqlite"_qs);
        {
            // The inner block closes this store before the file is opened again, so the later
            // checks read what was written to disk.
            SavedItemStore store(path);
            SavedItem item { RecordKind::doctor, u"P-1"_qs, u"Dana"_qs, {}, {}, {}, false, {} };
            QVERIFY(await(store.save(item)).isDone());
            // P-2 was never saved, and alerts can be set only on a saved record.
            QCOMPARE(await(store.setSlotAlerts(RecordKind::doctor, u"P-2"_qs, true)).result,
                     SavedChange::nothingToDo);
            QVERIFY(await(store.setSlotAlerts(RecordKind::doctor, u"P-1"_qs, true)).isDone());
            const QDateTime seen(QDate(2027, 1, 4), QTime(17, 30), Qt::UTC);
            QVERIFY(await(store.setEarliestSlotSeen(RecordKind::doctor, u"P-1"_qs, seen)).isDone());
        }
        SavedItemStore reopened(path);
        const std::optional<SavedItem> item = await(reopened.item(RecordKind::doctor, u"P-1"_qs));
        QVERIFY(item);
        QVERIFY(item->earlierSlotAlerts);
        QCOMPARE(item->earliestSlotSeen, QDateTime(QDate(2027, 1, 4), QTime(17, 30), Qt::UTC));
        QCOMPARE(await(reopened.alertedItems()).size(), 1);
        // Removing the record removes its alerts.
        QVERIFY(await(reopened.remove(RecordKind::doctor, u"P-1"_qs)).isDone());
        QVERIFY(await(reopened.alertedItems()).isEmpty());
        // The saved records' own file keeps the one layout every version reads.
        QVERIFY(QFileInfo::exists(SavedItemDatabase::alertsPathOf(path)));
        QCOMPARE(SavedItemDatabase::alertsPathOf(path), folder.filePath(u"saved-alerts.sqlite"_qs));
    }

    void watcherTellsOfAnEarlierSlotOnce()
    {
        QTemporaryDir folder;
        SavedItemStore store(folder.filePath(u"saved.sqlite"_qs));
        QVERIFY(
            await(store.save(SavedItem { RecordKind::doctor, u"P-1"_qs, u"Dana"_qs, {}, {}, {}, false, {} }))
                .isDone());
        QVERIFY(await(store.setSlotAlerts(RecordKind::doctor, u"P-1"_qs, true)).isDone());
        // The handler holds this by reference, so changing the string changes the next answer
        // without registering the path again.
        std::string earliest = "2027-01-10T17:30:00Z";
        m_server->on(kSlotsPath, [&earliest](const test::ScriptedHttpServer::RecordedRequest &) {
            return Response { 200, slotsAnswer(slotAt(earliest)) };
        });
        const QString host = m_server->baseUrl();
        SlotWatcher watcher(store, m_http, [host] { return host; });
        QSignalSpy found(&watcher, &SlotWatcher::earlierSlotFound);
        // Returns only after the check has finished, so the spy's count can be read right after a
        // round.
        const auto round = [&](const std::string &start) {
            earliest = start;
            QCoro::waitFor(watcher.checkNow());
        };
        round("2027-01-10T17:30:00Z"); // the first seen is no news
        round("2027-01-10T17:30:00Z"); // nor the same again
        round("2027-01-12T17:30:00Z"); // nor a later one
        QCOMPARE(found.size(), 0);
        // Each round is compared with the one before it, not with the earliest ever seen. The 12th
        // replaced the 10th in silence, so the 11th is now news although it is later than the
        // 10th.
        round("2027-01-11T17:30:00Z"); // earlier than the one last seen
        QCOMPARE(found.size(), 1);
        // The second argument of the signal is the slot that was found.
        QCOMPARE(found.at(0).at(1).value<AppointmentSlot>().start,
                 QDateTime(QDate(2027, 1, 11), QTime(17, 30), Qt::UTC));
        round("2027-01-11T17:30:00Z");
        QCOMPARE(found.size(), 1);
        // One request per round and doctor.
        QCOMPARE(m_server->requestsTo(kSlotsPath).size(), std::size_t(5));
        // A restart remembers what was seen.
        SlotWatcher restarted(store, m_http, [host] { return host; });
        QSignalSpy foundAfter(&restarted, &SlotWatcher::earlierSlotFound);
        // The server still offers the 11th. The new watcher has made no check of its own, so it
        // can stay silent only by reading the last seen start from the store.
        QCoro::waitFor(restarted.checkNow());
        QCOMPARE(foundAfter.size(), 0);
    }
};

// Runs without a display, since nothing here creates a widget; the event loop the network needs is
// still there.
QTEST_GUILESS_MAIN(AppointmentsTest)
#include "tst_Appointments.moc"
