/*
 * Runs the home screen against a scripted HTTP server, from the first options request through
 * tabs, drawer, notices and keyboard focus. A test builds its own fixture, changes the scripted
 * answers or the context where it needs to, and only then creates and shows the screen, because
 * showing it starts the loading. Answers arrive through the event loop, so results that depend on
 * them are awaited with the QTRY macros, while direct effects of a click are checked at once. The
 * screen's tab bar exists only after both option lists have loaded, so tests that use it wait for
 * readiness first.
 */
#include "KeyboardTestSupport.h"
#include "core/saved/SavedItemStore.h"
#include "core/settings/AppSettings.h"
#include "search_Fixture.h"
#include "ui/app/PageRequests.h"
#include "ui/search/SearchMatches.h"
#include "ui/search/SearchStatusHeader.h"
#include "ui/search/SearchTypeaheadWidget.h"
#include "ui/search/VozuriveState.h"
#include "ui/search/VozuriveWidget.h"
#include "ui/widgets/FailureNotice.h"
#include "ui/widgets/SlideOverlay.h"
#include "ui/widgets/TabSvg.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace vozurive;
using namespace vozurive::test;

namespace {

// The last two strings come back in the drawer test as "Version 1.2.3 - Build 45", so a change
// here must be made there too.
const PackageInfo demoPackage { u"demo"_qs, u"demo"_qs, u"1.2.3"_qs, u"45"_qs };

// The home screen over a scripted service whose options have not been loaded yet.
struct Home
{
    // Members are destroyed in reverse order: the screen goes first, then the context with its
    // plain pointers, then the settings, the network manager and the server those pointers lead
    // to. Keep the screen last.
    ScriptedHttpServer server;
    NetworkManager http;
    AppSettings settings { QString() };
    AppContext context;
    std::unique_ptr<SearchMatches> screen;

    Home()
    {
        // These are the default answers. A test may call on() again for the same path, before or
        // after the start, and later requests then get the new answer.
        server.on("/api/v1/vozurive/doctors/options", jsonAnswer(optionsJson(true)));
        server.on("/api/v1/vozurive/locations/options", jsonAnswer(optionsJson(false)));
        // The address is read only after this wait, so the settings get that of a server that is
        // already up.
        waitUntilListening(server, http);
        settings.setServiceUrl(server.baseUrl());
        context.settings = &settings;
        context.http = &http;
    }

    // The screen is built here and not in the constructor, which leaves a test time to change the
    // script or the context. The check macros leave a function with a bare return, so this one and
    // startReady() must stay void.
    void start()
    {
        screen = std::make_unique<SearchMatches>(demoPackage, context);
        screen->resize(700, 800);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    }

    void startReady()
    {
        start();
        QTRY_VERIFY(screen->isReady());
    }

    // Returns the first descendant of type T whose own accessibleName property is exactly the
    // given text, hidden widgets included, or null if there is none. The screen must exist
    // already.
    template<typename T> T *labelled(const QString &name) const
    {
        for (T *widget : screen->findChildren<T *>()) {
            if (widget->accessibleName() == name)
                return widget;
        }
        return nullptr;
    }
};

// Asks the accessibility interface, which is what a screen reader hears. Unlike the widget's own
// property, it can fall back on the visible text, such as a button's caption, when no name was
// set.
QString accessibleName(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

} // namespace

// Each private slot runs as a test of its own with a fresh Home, so the order of the tests does
// not matter.
class tst_SearchMatches : public QObject
{
    Q_OBJECT

private slots:
    void showsProgressUntilBothOptionsHaveLoaded()
    {
        Home home;
        // The capture must be in place before the screen is built, as the expected line is logged
        // during construction.
        LogCapture log;
        // Built by hand instead of through start(), so that the state between construction and
        // showing can be checked.
        home.screen = std::make_unique<SearchMatches>(demoPackage, home.context);
        QCOMPARE(log.matching(u"initState - SearchMatches"_qs).size(), 1);
        // Nothing is asked before the screen has been shown.
        QCoreApplication::processEvents();
        QVERIFY(home.server.requests().empty());
        QVERIFY(!home.screen->tabBar());
        QVERIFY(!home.screen->drawer());

        home.screen->show();
        // Attaching the spy after show() is early enough: the answers are only received once the
        // event loop runs, in the wait below.
        QSignalSpy ready(home.screen.get(), &SearchMatches::ready);
        QTRY_COMPARE(ready.count(), 1);
        const auto requests = home.server.requests();
        // QCOMPARE needs the same type on both sides, hence the explicit size type. The order of
        // the two requests is part of the check: doctors first, then locations.
        QCOMPARE(requests.size(), std::size_t(2));
        QCOMPARE(requests[0].path, std::string("/api/v1/vozurive/doctors/options"));
        QCOMPARE(requests[1].path, std::string("/api/v1/vozurive/locations/options"));
        // The loaded options reach both panels; the shared context stays as the window built it.
        QVERIFY(home.screen->searchOptions());
        // The check above that options exist keeps these two comparisons from passing with nothing
        // on either side.
        QCOMPARE(home.screen->panel(0)->state().allSearchOptions(), home.screen->searchOptions());
        QCOMPARE(home.screen->panel(1)->state().allSearchOptions(), home.screen->searchOptions());

        QTabBar *tabs = home.screen->tabBar();
        QVERIFY(tabs && tabs->isVisible());
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->accessibleTabName(0), u"Doctors Tab"_qs);
        QCOMPARE(tabs->accessibleTabName(1), u"Locations Tab"_qs);
        QVERIFY(home.screen->panel(0)->searchingDoctors());
        QVERIFY(home.screen->panel(1)->searchingLocations());
        QVERIFY(home.labelled<QToolButton>(u"Open Vozurive Menu"_qs));
        QVERIFY(home.labelled<QLabel>(u"Vozurive by Ridezedi"_qs));
        // The doctors' search box is ready for typing.
        QTRY_VERIFY(home.screen->panel(0)->typeahead()->lineEdit()->hasFocus());
    }

    // A failed load keeps the tabs away, tells the user what failed and lets them try again.
    void failedOptionsAreShownAndCanBeTriedAgain()
    {
        Home home;
        // Replaces the fixture's good answer for the doctors only; the locations would still load
        // if they were asked for.
        home.server.on("/api/v1/vozurive/doctors/options", jsonAnswer({ { "error", "down" } }, 500));
        LogCapture log;
        home.start();
        // The log line marks the moment the failure has been handled, so the checks after it need
        // no waiting of their own.
        QTRY_COMPARE(log.matching(u"Error getting search options: "_qs).size(), 1);
        QVERIFY(!home.screen->isReady());
        QVERIFY(!home.screen->tabBar());
        QVERIFY(!home.screen->searchOptions());
        // The requests go one after the other: when the first fails, the second is not sent.
        QCOMPARE(home.server.requestsTo("/api/v1/vozurive/locations/options").size(), std::size_t(0));
        QVERIFY(home.screen->isVisible());
        // The message is found by its beginning, up to the line break, and only among visible
        // labels. The address that follows is checked separately.
        QLabel *problem = nullptr;
        for (QLabel *label : home.screen->findChildren<QLabel *>()) {
            if (label->isVisible() && label->text().startsWith(u"Failed to load search options from\n"_qs))
                problem = label;
        }
        QVERIFY(problem);
        QVERIFY(problem->text().contains(home.server.baseUrl()));

        // The service has to recover before the click, since the click sends the request again.
        home.server.on("/api/v1/vozurive/doctors/options", jsonAnswer(optionsJson(true)));
        QPushButton *retry = nullptr;
        for (QPushButton *button : home.screen->findChildren<QPushButton *>()) {
            if (button->text() == u"Try again"_qs && button->isVisible())
                retry = button;
        }
        QVERIFY(retry);
        retry->click();
        QTRY_VERIFY(home.screen->isReady());
        QVERIFY(home.screen->tabBar()->isVisible());
        // The capture keeps counting over the whole test, so one entry still means that the second
        // attempt logged no error.
        QCOMPARE(log.matching(u"Error getting search options: "_qs).size(), 1);
    }

    void tabsSwitchPanelsAndKeepThem()
    {
        Home home;
        // Two results are scripted, which is where the "2 doctors" in the status header further
        // down comes from.
        home.server.on(doctorsPath, jsonAnswer(searchAnswer(true, 2)));
        home.startReady();
        QList<TabSvg *> icons = home.screen->findChildren<TabSvg *>();
        QCOMPARE(icons.size(), 2);
        // The order of findChildren is not relied on. Sorted by path, "tab-doctor" comes before
        // "tab-location", so index 0 is the doctors' icon and index 1 the locations'.
        std::sort(icons.begin(), icons.end(),
                  [](TabSvg *a, TabSvg *b) { return a->assetPath() < b->assetPath(); });
        QCOMPARE(icons[0]->assetPath(), u":/assets/svg/tab-doctor.svg"_qs);
        QCOMPARE(icons[1]->assetPath(), u":/assets/svg/tab-location.svg"_qs);
        QVERIFY(icons[0]->isSelected() && !icons[1]->isSelected());
        QCOMPARE(icons[0]->currentColor(), QColor(Qt::white));
        // An unselected icon is white at an alpha of 178 out of 255, about 70 percent.
        QCOMPARE(icons[1]->currentColor(), QColor(255, 255, 255, 178));

        // A search in the doctors tab...
        VozuriveWidget *doctors = home.screen->panel(0);
        // The spy must be listening before the keys are sent, or a quick search could finish
        // uncounted.
        QSignalSpy finished(doctors, &VozuriveWidget::searchFinished);
        QTest::keyClicks(doctors->typeahead()->lineEdit(), u"heart"_qs);
        QTest::keyClick(doctors->typeahead()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(finished.count(), 1);

        // ...stays while the locations tab is shown, whose box gets the focus.
        QTest::mouseClick(home.screen->tabBar(), Qt::LeftButton, {},
                          home.screen->tabBar()->tabRect(1).center());
        QCOMPARE(home.screen->selectedTab(), 1);
        QVERIFY(!icons[0]->isSelected() && icons[1]->isSelected());
        QCOMPARE(icons[1]->currentColor(), QColor(Qt::white));
        QVERIFY(home.screen->panel(1)->isVisible());
        QVERIFY(!doctors->isVisible());
        QTRY_VERIFY(home.screen->panel(1)->typeahead()->lineEdit()->hasFocus());

        home.screen->tabBar()->setCurrentIndex(0);
        QCOMPARE(home.screen->selectedTab(), 0);
        // The typed text and the result line are still there, so the panel was hidden and not
        // built anew. The pointer taken before the switch is used again here and relies on that.
        QCOMPARE(doctors->typeahead()->text(), u"heart"_qs);
        QCOMPARE(doctors->statusHeader()->text(), u"2 doctors within 25 mi ordered by Distance"_qs);
        QTRY_VERIFY(doctors->typeahead()->lineEdit()->hasFocus());

        // Ctrl+F brings the focus back to the visible search box.
        home.labelled<QToolButton>(u"Open Vozurive Menu"_qs)->setFocus();
        // The focus was moved to the menu button first, so the check below cannot pass on leftover
        // focus. The key goes to the screen and not to the box, as the shortcut has to work from
        // elsewhere.
        QTest::keyClick(home.screen.get(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(doctors->typeahead()->lineEdit()->hasFocus());
    }

    void drawerShowsTheVersionAndCloses()
    {
        Home home;
        home.startReady();
        // The same drawer object serves every opening in this test, so the pointer is taken once.
        SlideOverlay *drawer = home.screen->drawer();
        QVERIFY(!drawer->isVisible());
        QTest::mouseClick(home.labelled<QToolButton>(u"Open Vozurive Menu"_qs), Qt::LeftButton);
        QVERIFY(drawer->isOpen());
        // isOpen() is true right after the click, but the sheet still has to slide in; it has
        // arrived when its x is 0.
        QTRY_COMPARE(drawer->sheet()->x(), 0);

        QCOMPARE(accessibleName(drawer->sheet()), u"Vozurive Menu"_qs);
        QVERIFY(home.labelled<QLabel>(u"Application Version"_qs));
        QCOMPARE(home.labelled<QLabel>(u"Application Version"_qs)->text(), u"Version 1.2.3 - Build 45"_qs);
        // The spoken names are gathered separately because they differ from the visible text: the
        // label shows "Version 1.2.3 - Build 45", while the name heard also carries the
        // application's name.
        QStringList nodeLabels;
        for (QWidget *widget : drawer->findChildren<QWidget *>())
            nodeLabels.append(accessibleName(widget));
        QVERIFY(nodeLabels.contains(u"Vozurive Test, version 1.2.3 - Build 45"_qs));

        QTest::keyClick(drawer, Qt::Key_Escape);
        QTRY_VERIFY(!drawer->isVisible());

        // No page requests object was put in the context here, so both entries are expected just
        // to close the drawer and leave the first tab selected.
        for (const QString &entry : { u"Home"_qs, u"Settings"_qs }) {
            home.screen->openDrawer();
            QVERIFY(drawer->isOpen());
            QPushButton *button = nullptr;
            for (QPushButton *candidate : drawer->findChildren<QPushButton *>()) {
                if (candidate->text() == entry)
                    button = candidate;
            }
            QVERIFY(button);
            button->click();
            QTRY_VERIFY(!drawer->isVisible());
            QCOMPARE(home.screen->selectedTab(), 0);
        }

        // Without a place to keep records there is no "Saved" entry: the two entries as described.
        QStringList entries;
        for (QPushButton *button : drawer->findChildren<QPushButton *>())
            entries << button->text();
        QCOMPARE(entries, (QStringList { u"Home"_qs, u"Settings"_qs }));

        // A click on the scrim closes it too.
        home.screen->openDrawer();
        // The sheet must be in its final place before the click, so that the chosen point is known
        // to lie beside it.
        QTRY_COMPARE(drawer->sheet()->x(), 0);
        // The sheet sits at the left edge, so a point 10 pixels from the right edge hits the
        // scrim: in a drawer 700 wide, x is 690.
        QTest::mouseClick(drawer, Qt::LeftButton, {}, QPoint(drawer->width() - 10, drawer->height() / 2));
        QTRY_VERIFY(!drawer->isVisible());
    }

    // Where records can be saved, the drawer reads Home, Saved, Settings, and the screen that says the
    // options could not be loaded offers the saved records too, as they can be read while the
    // service is away.
    void savedRecordsAreReachable_data()
    {
        QTest::addColumn<bool>("optionsLoad");
        QTest::newRow("from the drawer") << true;
        QTest::newRow("from the options failure") << false;
    }
    void savedRecordsAreReachable()
    {
        QFETCH(bool, optionsLoad);
        Home home;
        QTemporaryDir folder;
        // Declared after the folder, so the store is destroyed before the folder is removed.
        SavedItemStore store(folder.filePath(u"saved.sqlite"_qs));
        PageRequests pages;
        QSignalSpy asked(&pages, &PageRequests::savedRequested);
        // The context must be complete before start(), which hands it to the new screen.
        home.context.saved = &store;
        home.context.pages = &pages;
        if (!optionsLoad)
            home.server.on("/api/v1/vozurive/doctors/options", jsonAnswer({ { "error", "down" } }, 503));
        LogCapture log;
        home.start();
        // Stays null unless the branch taken finds the button, so the one check after both
        // branches covers either row.
        QPushButton *saved = nullptr;
        if (optionsLoad) {
            QTRY_VERIFY(home.screen->isReady());
            home.screen->openDrawer();
            QStringList entries;
            for (QPushButton *button : home.screen->drawer()->findChildren<QPushButton *>()) {
                entries << button->text();
                if (button->text() == u"Saved"_qs)
                    saved = button;
            }
            // Comparing the whole list checks the order too, and that no further entry has crept
            // in.
            QCOMPARE(entries, (QStringList { u"Home"_qs, u"Saved"_qs, u"Settings"_qs }));
        } else {
            QTRY_VERIFY(home.screen->loadProblem()->isVisible());
            for (QPushButton *button : home.screen->loadProblem()->findChildren<QPushButton *>()) {
                // A button can exist in the notice and be hidden, so the text alone is not enough.
                if (button->text() == u"Saved"_qs && button->isVisible())
                    saved = button;
            }
        }
        QVERIFY(saved);
        saved->click();
        // There is no waiting here: the request must be signalled during the click itself.
        QCOMPARE(asked.size(), 1);
    }

    // A start that waits for the options says after a while what it waits for, and offers the
    // settings (the address may be wrong) and the saved records meanwhile.
    void aStartThatWaitsSaysWhatFor()
    {
        Home home;
        QTemporaryDir folder;
        SavedItemStore store(folder.filePath(u"saved.sqlite"_qs));
        PageRequests pages;
        QSignalSpy settingsAsked(&pages, &PageRequests::settingsRequested);
        QSignalSpy savedAsked(&pages, &PageRequests::savedRequested);
        home.context.saved = &store;
        home.context.pages = &pages;
        ScriptedHttpServer::Response slow = jsonAnswer(optionsJson(true));
        // The answer comes 1500 ms after the notice is due, which leaves time to inspect it. If
        // the wait were 2000 ms, the first look would be at 1000, the notice at 2000 and the
        // answer at 3500.
        slow.delay = std::chrono::milliseconds(SearchMatches::waitBeforeSaying + 1500);
        home.server.on("/api/v1/vozurive/doctors/options", slow);
        // Started before the screen is, so the measured time cannot be shorter than the screen's
        // own wait and the lower bound below holds.
        QElapsedTimer clock;
        clock.start();
        home.start();
        FailureNotice *notice = home.screen->waitNotice();
        QTest::qWait(SearchMatches::waitBeforeSaying / 2);
        QVERIFY(!notice->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), SearchMatches::waitBeforeSaying + 1000);
        QVERIFY(clock.elapsed() >= SearchMatches::waitBeforeSaying);
        QVERIFY(!home.screen->isReady());
        QCOMPARE(notice->message(),
                 u"Waiting for the service at "_qs + home.server.baseUrl() + u" to answer…"_qs);
        // The first request is still running, so there is nothing to try again yet.
        QVERIFY(!notice->retryButton()->isVisible());
        QStringList offered;
        // Clicks each visible button while the options are still outstanding. One signal from each
        // must result, and the load must still finish afterwards.
        for (QPushButton *button : notice->findChildren<QPushButton *>()) {
            if (!button->isVisible())
                continue;
            offered << button->text();
            button->click();
        }
        QCOMPARE(offered, (QStringList { u"Settings"_qs, u"Saved"_qs }));
        QCOMPARE(settingsAsked.size(), 1);
        QCOMPARE(savedAsked.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(home.screen->isReady(), 5000);
        QVERIFY(!notice->isVisible());
    }

    // Tab goes round the home screen, the tab bar included: every stop is heard, acts and shows its
    // focus, and the tab bar's arrow keys choose the tab.
    void theHomeScreensTabCycle()
    {
        Home home;
        home.startReady();
        QTabBar *tabs = home.screen->tabBar();
        // Gives the round a known starting point.
        home.screen->panel(0)->typeahead()->lineEdit()->setFocus();
        const QList<QWidget *> stops = tabCycle();
        // Checked on its own, because the next check speaks only of the stops it is given and
        // would not miss an absent tab bar.
        QVERIFY(stops.contains(tabs));
        // Comparing strings, rather than testing a condition, makes a failure print which stop is
        // at fault.
        QCOMPARE(firstFaultyTabStop(stops), QString());
        tabs->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tabs, Qt::Key_Right);
        QCOMPARE(tabs->currentIndex(), 1);
        QTest::keyClick(tabs, Qt::Key_Left);
        QCOMPARE(tabs->currentIndex(), 0);
    }

    // The tab bar shows where the focus is: a ring around the current tab.
    void theTabBarShowsItsFocus()
    {
        Home home;
        home.startReady();
        QTabBar *tabs = home.screen->tabBar();
        QLineEdit *search = home.screen->panel(0)->typeahead()->lineEdit();
        QVERIFY(focusIsVisible(tabs, search));
        QVERIFY(tabs->hasFocus());
        QTest::keyClick(tabs, Qt::Key_Right);
        QCOMPARE(tabs->currentIndex(), 1);
        // The locations tab is current now and the doctors' box is hidden, so the search box
        // passed along has to be that of the visible panel.
        QVERIFY(focusIsVisible(tabs, home.screen->panel(1)->typeahead()->lineEdit()));
    }
};

// Supplies main() with an application object, which widgets need. The include after it is required
// because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(tst_SearchMatches)
#include "tst_SearchMatches.moc"
