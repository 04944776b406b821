#include "DetailTestSupport.h"
#include "KeyboardTestSupport.h"
#include "core/saved/SavedItemStore.h"
#include "search_Fixture.h"
#include "support/LogCapture.h"
#include "ui/cards/DoctorCard.h"
#include "ui/cards/LocationForDoctorCard.h"
#include "ui/detail/DetailActions.h"
#include "ui/detail/DetailErrorPage.h"
#include "ui/detail/JsonViewer.h"
#include "ui/detail/MultiItemView.h"
#include "ui/detail/SearchDetail.h"
#include "ui/saved/SavedPage.h"
#include "ui/search/SearchMatches.h"
#include "ui/search/SearchStatusHeader.h"
#include "ui/search/SearchTypeaheadWidget.h"
#include "ui/search/VozuriveWidget.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/MyApp.h"
#include "ui/shell/Navigator.h"
#include "ui/shell/PageRouter.h"
#include "ui/widgets/LazyCardList.h"
#include "ui/widgets/PinnedHeaderList.h"
#include "ui/widgets/SlideOverlay.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

using namespace vozurive;
using namespace vozurive::test;

namespace {

const PackageInfo demoPackage { u"demo"_s, u"demo"_s, u"1.2.3"_s, u"45"_s };
constexpr int wide = 1400;
constexpr int narrow = 800;
constexpr int defaultHeight = 600;
constexpr int matches = 30;

// The home screen's window against a scripted service: the options, a doctor search of 30 matches,
// suggestions, and the detail of every doctor (each practising at L-77) and of L-77; other
// identifiers are unknown. The window keeps saved records in a store of its own, empty.
struct Window
{
    ScriptedHttpServer server;
    QNetworkAccessManager http;
    QTemporaryDir folder;
    std::unique_ptr<SavedItemStore> saved;
    std::unique_ptr<MyApp> window;

    explicit Window(int width, int height = defaultHeight)
    {
        // The search options, with the descriptions the detail screen's headers use.
        Json doctorOptions = optionsJson(true);
        const Json detailMappings = detailOptionsJson()["fieldMappings"];
        for (const auto &[key, mapping] : detailMappings.items()) {
            if (!doctorOptions["fieldMappings"].contains(key))
                doctorOptions["fieldMappings"][key] = mapping;
        }
        server.on("/api/v1/vozurive/doctors/options", jsonAnswer(doctorOptions));
        server.on("/api/v1/vozurive/locations/options", jsonAnswer(optionsJson(false)));
        server.on(doctorsPath, jsonAnswer(searchAnswer(true, matches)));
        server.on(typeaheadPath, jsonAnswer(Json { { "typeahead_results", Json::array() } }));
        const std::string doctor = doctorDetailAnswer().dump();
        const std::string location = locationDetailAnswer().dump();
        server.on("/api/v1/vozurive/detail",
                  [doctor, location](const ScriptedHttpServer::RecordedRequest &request) {
                      ScriptedHttpServer::Response response;
                      response.status = 200;
                      if (request.target.find("ID=P-") != std::string::npos)
                          response.body = doctor;
                      else if (request.target.find("ID=L-77") != std::string::npos)
                          response.body = location;
                      else {
                          response.status = 404;
                          response.body = R"({"error":"not found"})";
                      }
                      return response;
                  });
        waitUntilListening(server, http);

        saved = std::make_unique<SavedItemStore>(folder.filePath(u"saved.sqlite"_s));
        window = std::make_unique<MyApp>(demoPackage, server.baseUrl());
        window->keepSavedItems(saved.get(), nullptr);
        window->resize(width, height);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("no window");
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the window is not active: focus checks may fail");
    }

    SearchMatches &home() const { return *window->home(); }
    Navigator &navigator() const { return *window->navigator(); }
    PageRouter &router() const { return *window->router(); }
    VozuriveWidget &doctors() const { return *home().panel(0); }
    LazyCardList &list() const { return *doctors().resultList(); }
    QWidget *detailSlot() const { return home().detailSlot(); }
    Navigator *pane() const { return router().detailPane(); }

    // Searches doctors and waits until the first cards are there.
    bool search()
    {
        if (!QTest::qWaitFor([this] { return window->home()->isReady(); }))
            return false;
        QLineEdit *field = doctors().typeahead()->lineEdit();
        QTest::keyClicks(field, u"heart"_s);
        QTest::keyClick(field, Qt::Key_Return);
        return QTest::qWaitFor([this] { return list().count() == matches && list().cardAt(0); });
    }

    // The detail page on top of `stack` once its display pass is shown, or nullptr.
    static SearchDetail *shownDetail(const Navigator *stack)
    {
        auto *detail = stack ? qobject_cast<SearchDetail *>(stack->top()) : nullptr;
        return detail && detail->bodyView() ? detail : nullptr;
    }

    void resizeTo(int width)
    {
        window->resize(width, window->height());
        QTest::qWait(0);
        QApplication::processEvents();
    }
};

bool selectedForScreenReaders(QWidget *card)
{
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(card);
    return node && node->state().selected && node->state().selectable;
}

bool holdsFocus(const QWidget *page)
{
    QWidget *focused = QApplication::focusWidget();
    return focused && (focused == page || page->isAncestorOf(focused));
}

} // namespace

class tst_SideBySide : public QObject
{
    Q_OBJECT

private slots:
    // In a wide window the chosen card's detail shows beside the list, marked; the chain of records
    // stacks up inside the pane and Escape goes back down it, to the card at the end.
    void theChosenCardsDetailAndItsChainOpenBesideTheList()
    {
        Window app(wide);
        LogCapture log;
        QVERIFY(app.search());
        QVERIFY(app.router().isSideBySide());
        QVERIFY(!app.detailSlot()->isVisible());
        QPointer<QWidget> card = app.list().cardAt(1);
        card->setFocus();
        QTest::keyClick(card, Qt::Key_Return);
        QTRY_VERIFY(Window::shownDetail(app.pane()));
        QPointer<SearchDetail> doctor = Window::shownDetail(app.pane());
        QCOMPARE(app.navigator().depth(), 1);
        QVERIFY(app.detailSlot()->isVisible());
        QVERIFY(app.list().isVisible());
        QVERIFY(app.list().mapTo(app.window.get(), QPoint()).x()
                < doctor->mapTo(app.window.get(), QPoint()).x());
        QVERIFY(holdsFocus(doctor));
        QCOMPARE(app.list().chosenIndex(), 1);
        QVERIFY(selectedForScreenReaders(card));
        QVERIFY(!selectedForScreenReaders(app.list().cardAt(0)));

        // The location the doctor practises at opens on top of the doctor, in the pane.
        auto *locationCard = doctor->bodyView()->findChild<LocationForDoctorCard *>();
        QVERIFY(locationCard);
        locationCard->setFocus();
        QTest::keyClick(locationCard, Qt::Key_Return);
        QTRY_VERIFY(Window::shownDetail(app.pane()) && Window::shownDetail(app.pane()) != doctor);
        QPointer<SearchDetail> location = Window::shownDetail(app.pane());
        QCOMPARE(app.pane()->depth(), 3);
        QCOMPARE(app.navigator().depth(), 1);

        // Its JSON viewer opens there too, and each Escape goes one page back.
        location->openRawAnswer();
        QVERIFY(qobject_cast<JsonViewer *>(app.pane()->top()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(app.pane()->top(), location.data());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(app.pane()->top(), doctor.data());
        QCOMPARE(QApplication::focusWidget(), locationCard);

        // "Return to" on the last page closes the pane; the card gets the focus and loses its mark.
        QTest::mouseClick(doctor->returnLink(), Qt::LeftButton);
        QTRY_VERIFY(doctor.isNull());
        QVERIFY(!app.detailSlot()->isVisible());
        QCOMPARE(QApplication::focusWidget(), card.data());
        QCOMPARE(app.list().chosenIndex(), -1);
        QVERIFY(!selectedForScreenReaders(card));
    }

    // Up and Down go from card to card and scroll the one reached into view; Enter opens it, and
    // another card replaces the detail shown rather than stacking on it.
    void upDownAndEnterGoThroughTheCards()
    {
        Window app(wide);
        QVERIFY(app.search());
        LazyCardList &list = app.list();
        list.cardAt(0)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(list.indexOf(QApplication::focusWidget()), 0);
        for (int i = 1; i <= 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(list.indexOf(QApplication::focusWidget()), i);
            QWidget *card = list.cardAt(i);
            const QRect shown(card->mapTo(list.viewport(), QPoint()), card->size());
            QVERIFY2(list.viewport()->rect().contains(shown), qPrintable(QString::number(i)));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(list.indexOf(QApplication::focusWidget()), 11);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(Window::shownDetail(app.pane()));
        QCOMPARE(list.chosenIndex(), 11);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(app.pane()->depth(), 1);
        QCOMPARE(list.indexOf(QApplication::focusWidget()), 11);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(Window::shownDetail(app.pane()));
        list.focusItem(3);
        static_cast<DoctorCard *>(list.cardAt(3))->open();
        QTRY_VERIFY(Window::shownDetail(app.pane()));
        QCOMPARE(app.pane()->depth(), 2);
        QCOMPARE(list.chosenIndex(), 3);
        QVERIFY(!selectedForScreenReaders(list.cardAt(12)));
        QVERIFY(selectedForScreenReaders(list.cardAt(3)));
    }

    // Across the width the open detail moves between the pane and a pushed page: the same page,
    // scrolled as it was, with the focus where it was; both ways, from either side.
    void resizingMovesTheDetailAndKeepsIt_data()
    {
        QTest::addColumn<int>("openAt");
        // The focus on a control of the body, which each rebuild makes anew, or in the app bar.
        QTest::addColumn<bool>("focusInBody");
        QTest::newRow("opened beside the list, a location row focused") << wide << true;
        QTest::newRow("opened beside the list, More actions focused") << wide << false;
        QTest::newRow("opened in a narrow window, a location row focused") << narrow << true;
        QTest::newRow("opened in a narrow window, More actions focused") << narrow << false;
    }

    void resizingMovesTheDetailAndKeepsIt()
    {
        QFETCH(int, openAt);
        QFETCH(bool, focusInBody);
        Window app(openAt);
        QVERIFY(app.search());
        QPointer<QWidget> card = app.list().cardAt(2);
        card->setFocus();
        QTest::keyClick(card, Qt::Key_Return);
        const auto shown = [&app] {
            return app.router().isSideBySide() ? Window::shownDetail(app.pane())
                                               : Window::shownDetail(&app.navigator());
        };
        QTRY_VERIFY(shown());
        QPointer<SearchDetail> detail = shown();
        // The page rebuilds its body for a new size, scrolled as it was; the focus stays on the page.
        const auto scrollBar = [&detail] { return detail->bodyView()->scrollView()->verticalScrollBar(); };
        QTRY_VERIFY(scrollBar()->maximum() > 60);
        scrollBar()->setValue(60);
        const auto focusedControl = [&detail, focusInBody]() -> QWidget * {
            if (focusInBody)
                return detail->bodyView()->findChild<LocationForDoctorCard *>();
            return detail->actions()->menuButton();
        };
        QVERIFY(focusedControl());
        focusedControl()->setFocus();

        for (const int width : { openAt == wide ? narrow : wide, openAt }) {
            app.resizeTo(width);
            const bool besideList = width == wide;
            QCOMPARE(app.router().isSideBySide(), besideList);
            QCOMPARE(app.detailSlot()->isVisible(), besideList);
            QCOMPARE(app.navigator().depth(), besideList ? 1 : 2);
            QCOMPARE(besideList ? app.pane()->top() : app.navigator().top(), detail.data());
            QVERIFY(detail->isVisible());
            // The page is measured and shown again at its new size; the same control has the focus.
            QTRY_VERIFY(detail->displayRoot() && !detail->measuringHost());
            QTRY_COMPARE_WITH_TIMEOUT(scrollBar()->value(), 60, 1000);
            QCOMPARE(QApplication::focusWidget(), focusedControl());
            QCOMPARE(app.list().chosenIndex(), 2);
        }

        // Closed where it is now, the focus goes back to the card.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(detail.isNull());
        QCOMPARE(QApplication::focusWidget(), card.data());
    }

    // Tab goes round the list's cards and the pane's controls, each named, acting and visibly focused.
    void theTabCycleOfThePane()
    {
        // Tall enough to show the whole detail: the check sees a focused control only in view.
        Window app(wide, 1000);
        QVERIFY(app.search());
        app.list().cardAt(0)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(Window::shownDetail(app.pane()));
        SearchDetail *detail = Window::shownDetail(app.pane());
        QVERIFY(holdsFocus(detail));
        // The cycle goes through the list's cards and the pane; the pane's stops are checked here
        // (the list scrolls as Tab goes, and the check sees a focused control only in view).
        QList<QWidget *> stops = tabCycle(200);
        QVERIFY(std::any_of(stops.begin(), stops.end(),
                            [&](QWidget *stop) { return app.list().indexOf(stop) >= 0; }));
        stops.removeIf([&](QWidget *stop) { return !app.detailSlot()->isAncestorOf(stop); });
        QVERIFY(std::any_of(stops.begin(), stops.end(),
                            [&](QWidget *stop) { return detail->isAncestorOf(stop); }));
        QCOMPARE(firstFaultyTabStop(stops), QString());
    }

    // A page that opens has the focus, Escape closes it, and the focus goes back where it was; keys
    // typed on it never reach the covered home screen (its search field asks for suggestions).
    void everyPageTakesTheFocusAndEscapeClosesIt_data()
    {
        QTest::addColumn<QString>("page");
        for (const char *page : { "settings", "saved", "response viewer", "detail", "unknown record" })
            QTest::newRow(page) << QString::fromLatin1(page);
    }

    void everyPageTakesTheFocusAndEscapeClosesIt()
    {
        QFETCH(QString, page);
        Window app(narrow);
        QVERIFY(app.search());
        QLineEdit *field = app.doctors().typeahead()->lineEdit();
        field->setFocus();
        const std::size_t suggestionsBefore = app.server.requestsTo(typeaheadPath).size();
        if (page == u"settings"_s || page == u"saved"_s) {
            // From the side menu, as a user opens them.
            app.home().openDrawer();
            QTRY_VERIFY(app.home().drawer()->isOpen());
            const QString entry = page == u"settings"_s ? u"Settings"_s : u"Saved"_s;
            QPushButton *button = nullptr;
            for (QPushButton *candidate : app.home().drawer()->findChildren<QPushButton *>()) {
                if (candidate->text() == entry)
                    button = candidate;
            }
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (page == u"response viewer"_s) {
            app.doctors().openResponseViewer();
        } else {
            DetailRequest request { RecordKind::doctor, page == u"detail"_s ? u"P-4"_s : u"X-1"_s,
                                    u"Dr. Four"_s,      u"Loading"_s,
                                    u"Vozurive"_s,      nullptr };
            app.window->context().pages->requestDetail(request);
        }
        QCOMPARE(app.navigator().depth(), 2);
        QPointer<QWidget> opened = app.navigator().top();
        if (page == u"detail"_s)
            QTRY_VERIFY(Window::shownDetail(&app.navigator()));
        if (page == u"unknown record"_s)
            QTRY_VERIFY(qobject_cast<DetailErrorPage *>(app.navigator().top()));
        opened = app.navigator().top();
        // The side menu slides shut after the page came.
        QTRY_VERIFY(!app.home().drawer()->isVisible());
        QTest::qWait(50);
        QVERIFY2(holdsFocus(opened),
                 qPrintable(QApplication::focusWidget()
                                ? QString::fromLatin1(QApplication::focusWidget()->metaObject()->className())
                                : u"nothing"_s));

        QTest::keyClicks(QApplication::focusWidget(), u"car"_s);
        QTest::qWait(400);
        QCOMPARE(app.server.requestsTo(typeaheadPath).size(), suggestionsBefore);
        QCOMPARE(field->text(), u"heart"_s);

        // On the settings page the first Escape closes the place suggestions the typing opened.
        if (page == u"settings"_s)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(app.navigator().depth(), 1);
        QTRY_VERIFY(opened.isNull());
        QCOMPARE(QApplication::focusWidget(), field);
    }
};

QTEST_MAIN(tst_SideBySide)
#include "tst_SideBySide.moc"
