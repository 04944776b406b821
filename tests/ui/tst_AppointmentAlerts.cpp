#include "CardTestSupport.h"
#include "core/saved/SavedItemDatabase.h"
#include "core/saved/SavedItemStore.h"
#include "search_Fixture.h"
#include "ui/detail/AppointmentsPage.h"
#include "ui/platform/FreedesktopNotifier.h"
#include "ui/shell/AppointmentAlerts.h"
#include "ui/widgets/PageAppBar.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace vozurive;
using namespace vozurive::test;

namespace {

const std::string kSlotsPath = "/api/v1/vozurive/slots";
const QString kDoctor = u"Dana Q. Whitfield, MD"_s;

template<typename T> T await(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

Json slotsAnswer(const Json &entries)
{
    return {
        { "ID", "P-1001" }, { "id_type", "doctor" }, { "days", 14 }, { "slots", entries }, { "more", false }
    };
}

// A notifier that shows nothing: it keeps each notice, and the test clicks them.
class RecordingNotifier : public DesktopNotifier
{
public:
    struct Notice
    {
        QString key;
        QString title;
        QString body;
    };
    QList<Notice> notices;

    void notify(const QString &key, const QString &title, const QString &body) override
    {
        notices.append({ key, title, body });
    }
    void click(const QString &key) { emit activated(key); }
};

// The alerts of a window over a scripted service, with two saved doctors of which only the first
// has its alerts on; the service's earliest free slot is `earliest`.
struct AlertsFixture : CardFixture
{
    QTemporaryDir folder;
    SavedItemStore store { folder.filePath(u"saved.sqlite"_s) };
    RecordingNotifier *notifier = new RecordingNotifier;
    std::unique_ptr<AppointmentAlerts> alerts;
    std::string earliest = "2027-01-11T17:30:00Z";

    AlertsFixture()
    {
        server.on(kSlotsPath, [this](const ScriptedHttpServer::RecordedRequest &) {
            if (earliest.empty())
                return jsonAnswer(slotsAnswer(Json::array()));
            const Json slot = { { "start", earliest },
                                { "end", earliest.substr(0, 11) + "23:00:00Z" },
                                { "location_id", "L-77" },
                                { "location_name", "Fremont Clinic" },
                                { "booking_phone", "5625550100" } };
            return jsonAnswer(slotsAnswer(Json::array({ slot })));
        });
        for (const auto &[id, name] :
             { std::pair(u"P-1001"_s, kDoctor), std::pair(u"P-2002"_s, u"Ray Ito, DO"_s) }) {
            if (!await(store.save(SavedItem { RecordKind::doctor, id, name, {}, {}, {}, false, {} }))
                     .isDone())
                qFatal("not saved");
        }
        if (!await(store.setSlotAlerts(RecordKind::doctor, u"P-1001"_s, true)).isDone())
            qFatal("alerts not kept");
        context.saved = &store;
        navigator.resize(800, 900);
        navigator.show();
        if (!QTest::qWaitForWindowExposed(&navigator))
            qFatal("no window");
        alerts = std::make_unique<AppointmentAlerts>(
            store, http, [this] { return settings.serviceUrl(); }, pages,
            std::unique_ptr<DesktopNotifier>(notifier));
    }

    void round(const std::string &start)
    {
        earliest = start;
        QCoro::waitFor(alerts->watcher().checkNow());
    }
};

// A notification service of its own on a private session bus: it keeps the arguments of each
// Notify call and answers with the next number.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QList<QVariantList> calls;

public Q_SLOTS:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        calls.append({ appName, replacesId, appIcon, summary, body, actions, hints, timeout });
        return uint(40 + calls.size());
    }
    void CloseNotification(uint) { }
    QStringList GetCapabilities() { return { u"actions"_s, u"body"_s }; }
};

// `dbus-daemon --session` for one test, with its address; stopped when it goes.
struct PrivateBus
{
    QProcess daemon;
    QString address;

    bool start()
    {
        const QString program = QStandardPaths::findExecutable(u"dbus-daemon"_s);
        if (program.isEmpty())
            return false;
        daemon.start(program, { u"--session"_s, u"--nofork"_s, u"--print-address"_s });
        if (!daemon.waitForStarted(5000))
            return false;
        QDeadlineTimer deadline(10000);
        while (!daemon.canReadLine() && !deadline.hasExpired())
            daemon.waitForReadyRead(int(deadline.remainingTime()));
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        return !address.isEmpty();
    }

    ~PrivateBus()
    {
        daemon.terminate();
        if (!daemon.waitForFinished(5000))
            daemon.kill();
    }
};

} // namespace

class tst_AppointmentAlerts : public QObject
{
    Q_OBJECT

private slots:
    // Only an earlier slot than the one last seen is told, once; clicking the notice opens that
    // doctor's appointments, while a notice the alerts did not show opens nothing.
    void earlierSlotIsToldOnceAndOpensItsAppointments()
    {
        AlertsFixture fixture;
        fixture.round("2027-01-11T17:30:00Z"); // the first seen is no news
        fixture.round("2027-01-11T17:30:00Z");
        fixture.round("2027-01-12T17:30:00Z"); // later: the one seen was booked
        QCOMPARE(fixture.notifier->notices.size(), 0);
        fixture.round("2027-01-04T17:30:00Z");
        QCOMPARE(fixture.notifier->notices.size(), 1);
        fixture.round("2027-01-04T17:30:00Z");
        fixture.round("2027-01-05T17:30:00Z");
        QCOMPARE(fixture.notifier->notices.size(), 1);
        const RecordingNotifier::Notice notice = fixture.notifier->notices.first();
        QCOMPARE(notice.title, u"An earlier appointment with "_s + kDoctor);
        QCOMPARE(notice.body,
                 u"Monday 4 January, 9:30 AM, Fremont Clinic. Click to see the open appointments."_s);
        // Only the doctor whose alerts are on was asked for, once a round.
        const auto asked = fixture.server.requestsTo(kSlotsPath);
        QCOMPARE(asked.size(), std::size_t(6));
        for (const auto &request : asked)
            QCOMPARE(request.target, kSlotsPath + "?ID=P-1001&days=14");

        QSignalSpy activated(fixture.alerts.get(), &AppointmentAlerts::activated);
        fixture.notifier->click(SavedItemDatabase::keyOf(RecordKind::doctor, u"P-2002"_s));
        QCOMPARE(activated.size(), 0);
        QCOMPARE(fixture.navigator.top(), fixture.home);
        fixture.notifier->click(notice.key);
        QCOMPARE(activated.size(), 1);
        auto *page = qobject_cast<AppointmentsPage *>(fixture.navigator.top());
        QVERIFY(page);
        QCOMPARE(page->appBar()->title(), u"Appointments with "_s + kDoctor);
        QTRY_COMPARE(page->slotButtons().size(), 1);
        QCOMPARE(page->slotButtons().first()->accessibleName(),
                 u"Tuesday 5 January, 9:30 AM, Fremont Clinic"_s);

        // Clicked once the slots are gone, the page offers the phone of the slot told of.
        fixture.earliest.clear();
        fixture.notifier->click(notice.key);
        QCOMPARE(activated.size(), 2);
        page = qobject_cast<AppointmentsPage *>(fixture.navigator.top());
        QVERIFY(page);
        QTRY_COMPARE(page->statusText(), u"No open appointments in the next 14 days."_s);
        QCOMPARE(page->phoneButton()->text(), u"Call 562-555-0100"_s);
    }

    // A doctor whose alerts are turned off is no longer asked for; one turned on again starts
    // afresh from what it sees then.
    void alertsTurnedOffAskNothing()
    {
        AlertsFixture fixture;
        fixture.round("2027-01-11T17:30:00Z");
        QVERIFY(await(fixture.store.setSlotAlerts(RecordKind::doctor, u"P-1001"_s, false)).isDone());
        fixture.server.clearRequests();
        fixture.round("2027-01-04T17:30:00Z");
        QVERIFY(fixture.server.requestsTo(kSlotsPath).empty());
        QCOMPARE(fixture.notifier->notices.size(), 0);
    }

    // The notifier over D-Bus: the Notify call's arguments (the body's marks escaped, the default
    // action offered), and the service's ActionInvoked for the default action is a click on that
    // notice; another action, or a notice of another program, is not.
    void freedesktopNotifierOverAPrivateBus()
    {
        PrivateBus bus;
        if (!bus.start())
            QSKIP("dbus-daemon is not installed or does not start");
        const QString serviceName = QString::fromLatin1(FreedesktopNotifier::service);
        QDBusConnection server = QDBusConnection::connectToBus(bus.address, u"notifications"_s);
        QVERIFY(server.isConnected());
        FakeNotifications notifications;
        QVERIFY(server.registerObject(QString::fromLatin1(FreedesktopNotifier::path), &notifications,
                                      QDBusConnection::ExportAllSlots));
        QVERIFY(server.registerService(serviceName));
        QDBusConnection client = QDBusConnection::connectToBus(bus.address, u"client"_s);
        QVERIFY(client.isConnected());

        FreedesktopNotifier notifier(client);
        QVERIFY(notifier.isAvailable());
        QSignalSpy clicked(&notifier, &DesktopNotifier::activated);
        notifier.notify(u"doctor/P-1001"_s, u"An earlier appointment with Dana"_s,
                        u"Monday <b>9:30</b> & on"_s);
        QTRY_COMPARE(notifications.calls.size(), 1);
        const QVariantList call = notifications.calls.first();
        QCOMPARE(call.at(0).toString(), u"Vozurive"_s);
        QCOMPARE(call.at(1).toUInt(), 0u);
        QCOMPARE(call.at(3).toString(), u"An earlier appointment with Dana"_s);
        QCOMPARE(call.at(4).toString(), u"Monday &lt;b&gt;9:30&lt;/b&gt; &amp; on"_s);
        const QStringList actions = call.at(5).toStringList();
        QVERIFY(actions.size() % 2 == 0);
        QCOMPARE(actions.indexOf(u"default"_s) % 2, 0);
        QCOMPARE(call.at(6).toMap().value(u"desktop-entry"_s).toString(), u"vozurive"_s);

        const auto invoke = [&server](uint id, const QString &action) {
            QDBusMessage signal =
                QDBusMessage::createSignal(QString::fromLatin1(FreedesktopNotifier::path),
                                           u"org.freedesktop.Notifications"_s, u"ActionInvoked"_s);
            signal << id << action;
            QVERIFY(server.send(signal));
        };
        // The reply with the notice's number reaches the notifier before a click may name it.
        QTest::qWait(100);
        invoke(41, u"other"_s);
        invoke(99, u"default"_s);
        invoke(41, u"default"_s);
        QTRY_COMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toString(), u"doctor/P-1001"_s);
        QTest::qWait(50);
        QCOMPARE(clicked.size(), 1);
        server.unregisterService(serviceName);
        QDBusConnection::disconnectFromBus(u"notifications"_s);
        QDBusConnection::disconnectFromBus(u"client"_s);
    }
};

QTEST_MAIN(tst_AppointmentAlerts)
#include "tst_AppointmentAlerts.moc"
