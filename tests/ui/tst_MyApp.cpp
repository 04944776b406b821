/*
 * Runs the whole application window against scripted local HTTP servers and checks what lasts
 * across restarts, address changes, origin changes and closing. Tests act through the window's
 * settings, its page requests or typed keys, then read the outcome from three places: the widgets,
 * the requests the server recorded, and the settings file or captured log. Network answers arrive
 * through the event loop, so checks that depend on them wait with QTRY macros, while checks on
 * direct effects compare at once. A test that needs the options loaded waits for the home screen
 * to be ready before using its tabs or panels.
 */
#include "RecordingUrlLauncher.h"
#include "core/services/ServiceUrl.h"
#include "search_Fixture.h"
#include "support/ClosedPort.h"
#include "support/LogCapture.h"
#include "support/ScriptedHttpServer.h"
#include "ui/app/PageRequests.h"
#include "ui/search/SearchMatches.h"
#include "ui/search/SearchTypeaheadWidget.h"
#include "ui/search/VozuriveState.h"
#include "ui/search/VozuriveWidget.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/MyApp.h"
#include "ui/shell/Navigator.h"
#include "ui/style/Theme.h"
#include "ui/widgets/FailureNotice.h"
#include "ui/widgets/PageAppBar.h"
#include "ui/widgets/Semantics.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

using namespace vozurive;
using namespace vozurive::test;

namespace {

const PackageInfo demoPackage { u"demo"_s, u"demo"_s, u"1.2.3"_s, u"45"_s };

// A scripted service with the options of both kinds, doctor search answers and suggestions.
struct Service
{
    // Declared before the network manager, so it is destroyed after it and outlives the client
    // side.
    ScriptedHttpServer server;
    QNetworkAccessManager http;

    Service()
    {
        server.on("/api/v1/vozurive/doctors/options", jsonAnswer(optionsJson(true)));
        server.on("/api/v1/vozurive/locations/options", jsonAnswer(optionsJson(false)));
        server.on(doctorsPath, jsonAnswer(searchAnswer(true, 3)));
        // An empty result list, so typing a keyword brings up no suggestions and Return searches
        // for the text as typed.
        server.on(typeaheadPath, jsonAnswer(Json { { "typeahead_results", Json::array() } }));
        waitUntilListening(server, http);
    }
};

// A settings file of its own in a temporary folder, opened afresh for each run of the window.
struct KeptSettings
{
    // Declared before the settings so that it is destroyed last: the folder is removed only once
    // the Settings object using a file in it is gone.
    QTemporaryDir folder;
    std::unique_ptr<Settings> settings;

    // Replaces the previous Settings object, so a reference from an earlier call dangles
    // afterwards. A window built on that reference has to be destroyed before the next call, which
    // is why the tests put earlier windows in blocks of their own.
    Settings &open()
    {
        settings = std::make_unique<Settings>(folder.filePath(u"vozurive.conf"_s));
        return *settings;
    }
    // Goes through a second, temporary Settings object on the same path, so the result is what
    // reached the file and not what the open object holds in memory.
    StoredSettings readBack() { return Settings(folder.filePath(u"vozurive.conf"_s)).read(); }
};

// Brings the window to the state most tests start from: exposed on screen and with its options
// loaded. A failed check here returns from this helper only; the calling test goes on, with the
// failure recorded.
void showReady(MyApp &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.home()->isReady());
}

} // namespace

// There is no init or cleanup: each test builds its own servers, settings and window, so request
// counts start at zero in each one.
class tst_MyApp : public QObject
{
    Q_OBJECT

private slots:
    void rootIsTheLightVozuriveWindowWithTheHomeScreen()
    {
        // The desktop asks for a dark look; the application stays light.
        QPalette dark;
        // A grey of 0x20 has lightness 32 and white has 255, so both lightness checks below fail
        // if this palette is still in force once the window is built.
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::WindowText, Qt::white);
        QApplication::setPalette(dark);

        test::ScriptedHttpServer server;
        test::LogCapture log;
        const PackageInfo info { u"demo"_s, u"demo"_s, u"1.2.3"_s, u"45"_s };
        MyApp window(info, server.baseUrl(), std::make_unique<test::RecordingUrlLauncher>());

        QCOMPARE(window.windowTitle(), u"Vozurive"_s);
        QCOMPARE(QLocale().name(), u"en_US"_s);
        QCOMPARE(QApplication::palette().color(QPalette::Highlight), Theme::color(Theme::brandBlue));
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() > 200);
        QVERIFY(QApplication::palette().color(QPalette::WindowText).lightness() < 60);

        // The home screen is the bottom page of the navigator, so a depth of 1 means that nothing
        // lies on top of it.
        QCOMPARE(window.navigator()->depth(), 1);
        QVERIFY(qobject_cast<SearchMatches *>(window.navigator()->top()));
        QCOMPARE(window.home(), window.navigator()->top());
        QCOMPARE(window.settings()->serviceUrl(), server.baseUrl());
        QVERIFY(window.context().http && window.context().images && window.context().launcher);
        QVERIFY(window.context().pages && window.router());
    }

    void windowAndTabKeptBetweenRuns()
    {
        Service service;
        KeptSettings kept;
        QVERIFY(kept.folder.isValid());
        {
            // The block destroys the first window before the file is read back and before open()
            // replaces the settings it refers to.
            MyApp window(demoPackage, kept.open(), service.server.baseUrl());
            // A first start opens at a desktop size, made to fit the screen.
            const QSize available = window.screen()->availableGeometry().size();
            // boundedTo takes the smaller value for width and height separately, so on a small
            // screen either one may be cut down alone.
            QCOMPARE(window.size(), MyApp::firstSize.boundedTo(available));
            showReady(window);
            window.home()->tabBar()->setCurrentIndex(1);
            window.resize(700, 500);
            // A window system may apply a resize later, so the size is awaited; closing earlier
            // could keep the old one.
            QTRY_COMPARE(window.size(), QSize(700, 500));
            window.close();
        }
        const StoredSettings written = kept.readBack();
        QCOMPARE(written.selectedTab, 1);
        QVERIFY(!written.windowGeometry.isEmpty());
        // The address of the command line is not kept.
        QCOMPARE(written.serviceUrl, std::nullopt);

        MyApp window(demoPackage, kept.open(), service.server.baseUrl());
        // Compared before the window is shown: the kept geometry is already applied by the
        // constructor.
        QCOMPARE(window.size(), QSize(700, 500));
        showReady(window);
        QCOMPARE(window.home()->selectedTab(), 1);
        QCOMPARE(window.home()->tabBar()->currentIndex(), 1);
    }

    void commandLineWinsOverTheKeptAddress()
    {
        KeptSettings kept;
        StoredSettings stored;
        stored.serviceUrl = u"https://kept.example.org"_s;
        kept.open().write(stored);
        {
            MyApp window(demoPackage, kept.open(), u"https://given.example.org"_s);
            QCOMPARE(window.settings()->serviceUrl(), u"https://given.example.org"_s);
        }
        {
            // No address from the command line, so the kept one takes effect. It is also still in
            // the file, which shows that the run with the given address did not overwrite it.
            MyApp window(demoPackage, kept.open(), std::nullopt);
            QCOMPARE(window.settings()->serviceUrl(), u"https://kept.example.org"_s);
        }
        // A kept address that the rule refuses is ignored: the default address is used.
        QSettings(kept.folder.filePath(u"vozurive.conf"_s), QSettings::IniFormat)
            .setValue(u"service/url"_s, u"http://kept.example.org"_s);
        // The temporary QSettings above writes its value out when it is destroyed at the end of
        // its statement, so the Settings opened next finds it. The address differs from the
        // accepted one only in its scheme, http in place of https.
        LogCapture log;
        MyApp window(demoPackage, kept.open(), std::nullopt);
        QCOMPARE(window.settings()->serviceUrl(), QLatin1String(ServiceUrl::defaultUrl));
    }

    // A kept address where nothing answers does not lock the user out: the screen that says the
    // options could not be loaded leads to the settings, and a new address loads them at once.
    void newAddressReloadsTheOptions()
    {
        Service service;
        KeptSettings kept;
        const ClosedPort closed;
        StoredSettings stored;
        stored.serviceUrl = closed.baseUrl();
        kept.open().write(stored);
        LogCapture log;
        MyApp window(demoPackage, kept.open(), std::nullopt);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Remembered to show later that the same screen object reloads, not a new one in its
        // place.
        SearchMatches *firstHome = window.home();
        QTRY_VERIFY(firstHome->loadProblem()->isVisible());
        // Stays null when no button has the text, so the check after the loop ends the test before
        // the click.
        QPushButton *settingsButton = nullptr;
        for (QPushButton *button : firstHome->loadProblem()->findChildren<QPushButton *>()) {
            if (button->text() == u"Settings")
                settingsButton = button;
        }
        QVERIFY(settingsButton);
        settingsButton->click();
        auto *page = qobject_cast<SettingsPage *>(window.navigator()->top());
        QVERIFY(page);
        // Asked again, the open page is used.
        window.context().pages->requestSettings();
        // Home and one settings page make 2; a second settings page would make 3.
        QCOMPARE(window.navigator()->depth(), 2);

        page->serviceAddress()->setFocus();
        // The field already holds the kept address. Without the selection the typed text would be
        // added to it instead of replacing it.
        page->serviceAddress()->selectAll();
        QTest::keyClicks(page->serviceAddress(), service.server.baseUrl());
        QTest::keyClick(page->serviceAddress(), Qt::Key_Return);
        // Compared without waiting: Return applies the address within the key event itself. Only
        // the loading of the options that follows needs the event loop.
        QCOMPARE(window.settings()->serviceUrl(), service.server.baseUrl());
        // The same home screen loads the options from there, beneath the settings page.
        QCOMPARE(window.home(), firstHome);
        QCOMPARE(window.navigator()->top(), page);
        QTRY_VERIFY(window.home()->isReady());
        QCOMPARE(service.server.requestsTo("/api/v1/vozurive/doctors/options").size(), 1u);
        // Unlike an address from the command line, one entered on the page is written to the file,
        // and this happens while the window is still open.
        QCOMPARE(kept.readBack().serviceUrl, std::optional<QString>(service.server.baseUrl()));

        page->appBar()->backButton()->click();
        QTRY_COMPARE(window.navigator()->top(), window.home());
        QVERIFY(window.home()->tabBar());
    }

    // A new address sends the next requests there and loads its options; the home screen stays,
    // with the place chosen named under its title.
    void newAddressKeepsTheHomeScreen()
    {
        Service first;
        Service second;
        LogCapture log;
        MyApp window(demoPackage, first.server.baseUrl());
        // Longitude comes first, then latitude, then the name shown. Set before the window is
        // shown, so the origin is in place before the address changes.
        window.settings()->setOrigin(SearchOrigin { -118.35, 33.96, u"Inglewood, CA 90301"_s });
        showReady(window);
        SearchMatches *home = window.home();
        QLabel *originLine = home->originLine();

        window.settings()->setServiceUrl(second.server.baseUrl());
        QTRY_VERIFY(home->isReady());
        QCOMPARE(window.home(), home);
        QCOMPARE(home->originLine(), originLine);
        QCOMPARE(originLine->text(), u"Near Inglewood, CA 90301"_s);
        QCOMPARE(second.server.requestsTo("/api/v1/vozurive/doctors/options").size(), 1u);
        // Still the one request from the first load: the change of address asks only the second
        // server.
        QCOMPARE(first.server.requestsTo("/api/v1/vozurive/doctors/options").size(), 1u);

        VozuriveWidget *doctors = home->panel(0);
        QTest::keyClicks(doctors->typeahead()->lineEdit(), u"heart"_s);
        QTest::keyClick(doctors->typeahead()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(second.server.requestsTo(doctorsPath).size(), 1u);
        QCOMPARE(queryValues(second.server.requestsTo(doctorsPath)[0], u"lon"_s),
                 QStringList { u"-118.35"_s });
        // The search went to the second server alone. This is checked after that request has
        // arrived, so an empty list here is not merely an early look.
        QVERIFY(first.server.requestsTo(doctorsPath).empty());
    }

    void originReachesEveryRequest()
    {
        Service service;
        LogCapture log;
        MyApp window(demoPackage, service.server.baseUrl());
        showReady(window);
        SearchMatches &home = *window.home();
        QVERIFY(!home.originNode()->isVisible());

        // A search from the default origin, as described.
        VozuriveWidget *doctors = home.panel(0);
        QTest::keyClicks(doctors->typeahead()->lineEdit(), u"heart"_s);
        QTest::keyClick(doctors->typeahead()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(service.server.requestsTo(doctorsPath).size(), 1u);
        QCOMPARE(queryValues(service.server.requestsTo(doctorsPath)[0], u"lon"_s),
                 QStringList { u"-118.18131"_s });

        // Choosing a place runs the search again from there and names the place under the title.
        const SearchOrigin inglewood { -118.35, 33.96, u"Inglewood, CA 90301"_s };
        window.settings()->setOrigin(inglewood);
        // No key was pressed since the first search, so the second request comes from the change
        // of origin alone. Index 1 below is that repeated search, and it has to carry the keyword
        // along with the new longitude.
        QTRY_COMPARE(service.server.requestsTo(doctorsPath).size(), 2u);
        QCOMPARE(queryValues(service.server.requestsTo(doctorsPath)[1], u"lon"_s),
                 QStringList { u"-118.35"_s });
        QCOMPARE(queryValues(service.server.requestsTo(doctorsPath)[1], u"keyword"_s),
                 QStringList { u"heart"_s });
        QVERIFY(home.originNode()->isVisible());
        QCOMPARE(home.originLine()->text(), u"Near Inglewood, CA 90301"_s);
        QCOMPARE(QAccessible::queryAccessibleInterface(home.originNode())->text(QAccessible::Name),
                 u"Near Inglewood, CA 90301"_s);
        QVERIFY(home.originNode()->isLiveRegion());

        // Suggestions, the other tab's searches and details are made from there too.
        doctors->typeahead()->lineEdit()->clear();
        QTest::keyClicks(doctors->typeahead()->lineEdit(), u"car"_s);
        // The count covers the whole test, so exactly one request also means that typing the
        // earlier keyword and pressing Return at once asked for no suggestions. This endpoint
        // names its parameter longitude, where the search uses lon.
        QTRY_COMPARE(service.server.requestsTo(typeaheadPath).size(), 1u);
        QCOMPARE(queryValues(service.server.requestsTo(typeaheadPath)[0], u"longitude"_s),
                 QStringList { u"-118.35"_s });
        // The second tab has run no search, so its origin is read from the state its next search
        // would use.
        QCOMPARE(home.panel(1)->state().searchParameters().origin(), inglewood);
        window.context().pages->requestDetail(DetailRequest { RecordKind::doctor, u"D-1"_s, u"Dr. One"_s,
                                                              u"Loading"_s, u"Doctors"_s, nullptr });
        QTRY_COMPARE(service.server.requestsTo("/api/v1/vozurive/detail").size(), 1u);
        // Compares the full target, so the order of the parameters and the way the numbers are
        // written count too: -118.35 and 33.96, with no trailing digits.
        QCOMPARE(
            service.server.requestsTo("/api/v1/vozurive/detail")[0].target,
            std::string(
                "/api/v1/vozurive/detail?ID=D-1&longitude=-118.35&latitude=33.96&include_metadata=true"));
        // Takes the detail page off again, so that the home screen is on top when the visibility
        // of its origin line is checked.
        window.navigator()->pop();

        // The default location again: the line goes and the search runs from the described point.
        window.settings()->setOrigin(SearchOrigin());
        QTRY_COMPARE(service.server.requestsTo(doctorsPath).size(), 3u);
        QCOMPARE(queryValues(service.server.requestsTo(doctorsPath)[2], u"lon"_s),
                 QStringList { u"-118.18131"_s });
        QVERIFY(!home.originNode()->isVisible());
    }

    // Closing the window while a search and a detail are under way ends both requests there and
    // then, as cancelled: nothing is left waiting for an answer that has nowhere to go, and no
    // failure is reported for them.
    void closingEndsTheRequestsUnderWay()
    {
        Service service;
        // Long enough for both requests to reach the server and for the window to close before
        // either answer is sent.
        const std::chrono::milliseconds stalled { 1500 };
        ScriptedHttpServer::Response search = jsonAnswer(searchAnswer(true, 3));
        search.delay = stalled;
        service.server.on(doctorsPath, search);
        service.server.on("/api/v1/vozurive/detail",
                          ScriptedHttpServer::Response { 200, "{}", "application/json", stalled });
        LogCapture log;
        auto window = std::make_unique<MyApp>(demoPackage, service.server.baseUrl());
        showReady(*window);
        QLineEdit *keyword = window->home()->panel(0)->typeahead()->lineEdit();
        QTest::keyClicks(keyword, u"heart"_s);
        QTest::keyClick(keyword, Qt::Key_Return);
        window->context().pages->requestDetail(DetailRequest { RecordKind::doctor, u"D-1"_s, u"Dr. One"_s,
                                                               u"Loading"_s, u"Doctors"_s, nullptr });
        QTRY_COMPARE(service.server.requestsTo(doctorsPath).size(), 1u);
        // Both requests must have arrived before the window closes; otherwise there might be fewer
        // than two to cancel.
        QTRY_COMPARE(service.server.requestsTo("/api/v1/vozurive/detail").size(), 1u);

        window->close();
        window.reset();
        // Checked with no wait after the window is destroyed, so both cancellations, one for the
        // search and one for the detail, must be logged during closing and destruction.
        QCOMPARE(log.matching(u"OperationCanceledError Cancelled"_s).size(), 2);
        // Keeps just the log entries that carry an error line; joined, they become the failure
        // message if there are any.
        const QStringList errors = log.plainEntries().filter(u"\n  error: "_s);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
};

// One QApplication serves all the tests, run in the order they are declared, so application-wide
// state such as the palette carries over from one to the next.
QTEST_MAIN(tst_MyApp)
#include "tst_MyApp.moc"
