#include "DetailTestSupport.h"
#include "core/saved/KeptSearchOptions.h"
#include "core/saved/SavedItemStore.h"
#include "core/settings/Settings.h"
#include "support/LogCapture.h"
#include "ui/app/PageRequests.h"
#include "ui/detail/DetailActions.h"
#include "ui/search/SearchMatches.h"
#include "ui/shell/MyApp.h"
#include "ui/shell/Navigator.h"
#include "ui/widgets/SnackBar.h"

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

const PackageInfo demoPackage { u"demo"_s, u"demo"_s, u"1.2.3"_s, u"45"_s };
const std::string detailPath = "/api/v1/vozurive/detail";

test::ScriptedHttpServer::Response answer(const Json &body)
{
    test::ScriptedHttpServer::Response response;
    response.body = body.dump();
    return response;
}

// A user's folders (settings, saved records, kept options) and a service that publishes the options
// the detail screen needs and the fixture doctor; each window opened is a new start of the program.
struct User
{
    QTemporaryDir folder;
    test::ScriptedHttpServer server;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<SavedItemStore> saved;
    std::unique_ptr<KeptSearchOptions> keptOptions;
    std::unique_ptr<MyApp> window;

    User()
    {
        server.on("/api/v1/vozurive/doctors/options", answer(test::detailOptionsJson()));
        server.on("/api/v1/vozurive/locations/options", answer(test::detailOptionsJson()));
        server.on(detailPath, answer(test::doctorDetailAnswer()));
    }

    MyApp &start()
    {
        window.reset();
        saved.reset();
        settings = std::make_unique<Settings>(folder.filePath(u"vozurive.conf"_s));
        saved = std::make_unique<SavedItemStore>(folder.filePath(u"saved.sqlite"_s));
        keptOptions = std::make_unique<KeptSearchOptions>(folder.filePath(u"search-options.json"_s));
        window = std::make_unique<MyApp>(demoPackage, *settings, server.baseUrl());
        window->keepSavedItems(saved.get(), keptOptions.get());
        window->resize(900, 800);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("no window");
        return *window;
    }

    SearchDetail *shownDetail() const
    {
        auto *detail = qobject_cast<SearchDetail *>(window->navigator()->top());
        return detail && detail->bodyView() ? detail : nullptr;
    }
};

} // namespace

// Links given to the window: at start, before the options are there, from a later start, and
// while the service is away.
class tst_RecordLinks : public QObject
{
    Q_OBJECT

private slots:
    // A start with a link asks for the record as soon as it can build its page: a doctor's page takes
    // its headers from the options, so the link waits for them.
    void linkAtStartWaitsForTheOptions()
    {
        User user;
        // The options come later than the record would.
        test::ScriptedHttpServer::Response slowOptions = answer(test::detailOptionsJson());
        slowOptions.delay = std::chrono::milliseconds(300);
        user.server.on("/api/v1/vozurive/doctors/options", slowOptions);
        MyApp &window = user.start();
        QVERIFY(!window.home()->isReady());
        window.openLink(u"vozurive:doctor/P-1001"_s);
        QTRY_VERIFY(user.shownDetail());
        QVERIFY(window.home()->isReady());
        QVERIFY(!user.shownDetail()->buildFailed());
        QCOMPARE(user.shownDetail()->record().name(), u"Dana Q. Whitfield, MD"_s);
        QCOMPARE(user.shownDetail()->returnLink()->text(), u"Return to Vozurive"_s);
        const auto requests = user.server.requestsTo(detailPath);
        QCOMPARE(requests.size(), std::size_t(1));
        QVERIFY(requests.front().target.find("ID=P-1001") != std::string::npos);
    }

    // A link opens its record above the page shown, whose name its "Return to " link says; Enter
    // on that link goes back there.
    void aLinkReturnsToThePageItOpenedOn_data()
    {
        QTest::addColumn<QString>("under");
        QTest::addColumn<QString>("returnTo");
        QTest::newRow("home screen") << QString() << u"Vozurive"_s;
        QTest::newRow("another record's detail") << u"detail"_s << u"Dana Q. Whitfield, MD"_s;
        QTest::newRow("settings") << u"settings"_s << u"Settings"_s;
    }

    void aLinkReturnsToThePageItOpenedOn()
    {
        QFETCH(QString, under);
        QFETCH(QString, returnTo);
        User user;
        MyApp &window = user.start();
        QTRY_VERIFY(window.home()->isReady());
        if (under == u"detail"_s) {
            window.openLink(u"vozurive:doctor/P-1001"_s);
            QTRY_VERIFY(user.shownDetail());
        } else if (under == u"settings"_s) {
            window.context().pages->requestSettings();
        }
        QWidget *pageUnder = window.navigator()->top();
        window.openLink(u"vozurive:doctor/P-1001"_s);
        QTRY_VERIFY(user.shownDetail() && user.shownDetail() != pageUnder);
        QAbstractButton *link = user.shownDetail()->returnLink();
        QCOMPARE(link->text(), u"Return to "_s + returnTo);
        link->setFocus();
        QTest::keyClick(link, Qt::Key_Return);
        QTRY_COMPARE(window.navigator()->top(), pageUnder);
    }

    void refusedLinkIsSaidAndNothingFetched_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("another scheme") << u"https://example.org/doctor/P-1001"_s;
        QTest::newRow("unknown kind") << u"vozurive:clinic/P-1001"_s;
        QTest::newRow("path in the ID") << u"vozurive:doctor/../P-1001"_s;
        QTest::newRow("query") << u"vozurive:doctor/P-1001?x=1"_s;
        QTest::newRow("huge ID") << u"vozurive:doctor/"_s + QString(5000, u'7');
    }
    void refusedLinkIsSaidAndNothingFetched()
    {
        QFETCH(QString, link);
        User user;
        MyApp &window = user.start();
        QTRY_VERIFY(window.home()->isReady());
        test::LogCapture log;
        window.openLink(link);
        QVERIFY(SnackBar::current(&window));
        QVERIFY(!SnackBar::current(&window)->text().isEmpty());
        QCOMPARE(log.matching(u"Refused link: "_s).size(), 1);
        QTest::qWait(50);
        QVERIFY(user.server.requestsTo(detailPath).empty());
        QCOMPARE(window.navigator()->top(), window.home());
    }

    // Saved while the service is up; after a restart during an outage, the options cannot be
    // loaded, yet the saved doctor's page is built from the kept copy with the kept options.
    void savedDoctorOpensDuringAnOutageFromAFreshStart()
    {
        User user;
        MyApp &first = user.start();
        first.openLink(u"vozurive:doctor/P-1001"_s);
        QTRY_VERIFY(user.shownDetail());
        user.shownDetail()->actions()->toggleSaved();
        QTRY_VERIFY(user.saved->contains(RecordKind::doctor, u"P-1001"_s));

        // The options loaded are kept on a worker thread.
        QTRY_VERIFY(QFile::exists(user.keptOptions->path()));
        user.server.goDown();
        test::LogCapture log;
        MyApp &second = user.start();
        QTRY_VERIFY(second.home()->hasLoadFailed());
        second.openLink(u"vozurive:doctor/P-1001"_s);
        QTRY_VERIFY(user.shownDetail());
        SearchDetail *detail = user.shownDetail();
        QVERIFY(!detail->buildFailed());
        QVERIFY(detail->notice().startsWith(u"The service could not be reached."_s));
        QCOMPARE(detail->record().doctor().contactInfo().phoneNumber(),
                 std::optional<QString>(u"562-555-0100"_s));
        user.server.comeBack();
    }

    // A FIFO in place of the settings file and of the kept options: neither is opened (the start
    // would wait for a writer for ever) nor written over; the window starts with the defaults, opens
    // links and says in the log what it left alone.
    void fifosInPlaceOfTheKeptFilesFreezeNothing()
    {
        User user;
        const QStringList fifos { user.folder.filePath(u"vozurive.conf"_s),
                                  user.folder.filePath(u"search-options.json"_s) };
        for (const QString &fifo : fifos)
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        test::LogCapture log;
        MyApp &window = user.start();
        window.openLink(u"vozurive:doctor/P-1001"_s);
        QTRY_VERIFY(user.shownDetail());
        QVERIFY(!user.shownDetail()->buildFailed());
        window.close();
        QCOMPARE(log.matching(u"vozurive.conf is not read (it is a FIFO, not a regular file)"_s).size(), 1);
        QCOMPARE(
            log.matching(u"vozurive.conf could not be written: it is a FIFO, not a regular file"_s).size(),
            1);
        QCOMPARE(
            log.matching(u"search-options.json cannot be read: it is a FIFO, not a regular file"_s).size(),
            1);
        QTRY_COMPARE(log.matching(u"could not be kept in "_s + fifos.last()).size(), 1);
        for (const QString &fifo : fifos) {
            struct stat after;
            QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &after), 0);
            QVERIFY(S_ISFIFO(after.st_mode));
        }
    }
};

QTEST_MAIN(tst_RecordLinks)
#include "tst_RecordLinks.moc"
