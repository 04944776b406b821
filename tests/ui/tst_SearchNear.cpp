/*
 * Types keywords into a live search panel over a scripted HTTP server and checks when an empty
 * result leads to an offer to search around a place. The keyword goes to the doctors or locations
 * path; an empty answer starts a lookup, which may ask the places path, and a fitting place makes
 * the offer visible. Choosing it changes the origin in the settings, by way of PageRequests, and
 * runs a second search. The tests follow these steps by counting signals, so the places answer has
 * to be registered before a keyword is submitted.
 */
#include "KeyboardTestSupport.h"
#include "search_Fixture.h"
#include "ui/app/PageRequests.h"
#include "ui/search/SearchNearOffer.h"
#include "ui/search/SearchStatusHeader.h"
#include "ui/search/SearchTypeaheadWidget.h"
#include "ui/search/VozuriveState.h"
#include "ui/search/VozuriveWidget.h"
#include "ui/widgets/ButtonKeys.h"
#include "ui/widgets/LazyCardList.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace vozurive;
using namespace vozurive::test;

namespace {

constexpr const char *placesPath = "/api/v1/vozurive/places";

Json placeJson(const char *city, const char *state, const char *zip, double longitude, double latitude)
{
    return { { "label", std::string(city) + ", " + state + " " + zip },
             { "city", city },
             { "state", state },
             { "zip", zip },
             { "longitude", longitude },
             { "latitude", latitude } };
}

// The places the service gives for "06103" and for "hartford", best first.
const Json hartfordPlaces = { { "places",
                                { placeJson("Hartford", "CT", "06103", -72.6751, 41.7670),
                                  placeJson("Hartford", "CT", "06105", -72.7010, 41.7699) } } };

// A panel over the scripted service, whose page requests reach the settings as the main window
// connects them. A search with a keyword finds nothing; one without (around a place) finds three.
struct Panel
{
    // The order of these members matters. The widget is built from the fixture's context, which
    // points to pages, so both come first and outlive it; the spies come last because they watch
    // the finished widget.
    SearchFixture fixture;
    PageRequests pages;
    VozuriveWidget widget;
    QSignalSpy finished;
    QSignalSpy lookups;

    explicit Panel(VozuriveType type = VozuriveType::doctors, int keywordMatches = 0)
        : widget(type, withPages(fixture, pages), fixture.options, ProfileImageType::square)
        , finished(&widget, &VozuriveWidget::searchFinished)
        , lookups(widget.searchNearOffer(), &SearchNearOffer::lookupFinished)
    {
        QObject::connect(&pages, &PageRequests::originRequested, &fixture.settings, &AppSettings::setOrigin);
        const bool doctors = widget.searchingDoctors();
        // A missing keyword gives an empty list and a blank one a list holding an empty string;
        // joining turns both into an empty string, so both count as a search without a keyword.
        fixture.server.on(
            path(), [doctors, keywordMatches](const ScriptedHttpServer::RecordedRequest &request) {
                const bool keyword = !queryValues(request, u"keyword"_s).join(QString()).isEmpty();
                return jsonAnswer(searchAnswer(doctors, keyword ? keywordMatches : 3));
            });
        widget.resize(520, 700);
        // isVisible() is true only below a shown window, so without this the checks on the offer
        // would fail whatever the search did.
        widget.show();
    }

    static const AppContext &withPages(SearchFixture &fixture, PageRequests &pages)
    {
        // Runs inside the initializer list, so that the context already carries the page requests
        // when the widget's constructor receives it.
        fixture.context.pages = &pages;
        return fixture.context;
    }

    const char *path() const { return widget.searchingDoctors() ? doctorsPath : locationsPath; }
    SearchNearOffer *offer() const { return widget.searchNearOffer(); }

    void submit(const QString &keyword)
    {
        // Counted from the current value, so a test can submit several times. Selecting the old
        // text first makes the new keyword replace it instead of being added to it.
        const int before = int(finished.count());
        QLineEdit *edit = widget.typeahead()->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, keyword);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE(finished.count(), before + 1);
    }

    ScriptedHttpServer::RecordedRequest lastSearch() const
    {
        // Needs at least one request to the panel's path, so call it after a search has finished.
        return fixture.server.requestsTo(path()).back();
    }
    int placeLookups() const { return int(fixture.server.requestsTo(placesPath).size()); }
};

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(widget);
    // A widget without an accessible interface gives an empty name, which fails the comparison
    // instead of crashing the test.
    return node ? node->text(QAccessible::Name) : QString();
}

} // namespace

class tst_SearchNear : public QObject
{
    Q_OBJECT

private slots:
    // Installed on the application before a panel exists, because the rows below press Return and
    // keypad Enter on the offer as well as Space.
    void initTestCase() { ButtonKeys::install(*qApp); }

    // A ZIP code or a city that finds nothing offers the place the service knows by it; choosing
    // it with the keyboard makes it the origin, empties the box and searches around it.
    void placeKeywordOffersToSearchNear_data()
    {
        QTest::addColumn<bool>("doctors");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("key");
        QTest::newRow("ZIP code, doctors, Space") << true << u"06103"_s << int(Qt::Key_Space);
        // The lookup carries the keyword as typed, "06103-4321", yet the offer still names the
        // five-digit "Hartford, CT 06103".
        QTest::newRow("ZIP+4, locations, Enter") << false << u"06103-4321"_s << int(Qt::Key_Return);
        QTest::newRow("city, doctors, Enter") << true << u"hartford"_s << int(Qt::Key_Enter);
        QTest::newRow("city and state, locations, Space") << false << u"Hartford, CT"_s << int(Qt::Key_Space);
    }

    void placeKeywordOffersToSearchNear()
    {
        QFETCH(bool, doctors);
        QFETCH(QString, keyword);
        QFETCH(int, key);
        Panel panel(doctors ? VozuriveType::doctors : VozuriveType::locations);
        panel.fixture.server.on(placesPath, jsonAnswer(hartfordPlaces));
        panel.submit(keyword);

        // submit() returns at searchFinished, but the places are a further request whose answer
        // arrives later, so the offer has to be waited for.
        QTRY_VERIFY(panel.offer()->isVisible());
        QCOMPARE(queryValues(panel.fixture.server.requestsTo(placesPath).back(), u"keyword"_s),
                 QStringList { keyword });
        QCOMPARE(panel.widget.statusHeader()->text(),
                 u"0 "_s + panel.widget.state().searchType() + u" within 25 mi"_s);
        QPushButton *button = panel.offer()->button();
        // The answer holds two Hartford places, 06103 and 06105; the offer takes the first, which
        // is also what a city name without a ZIP code leads to.
        QCOMPARE(button->text(), u"Search near Hartford, CT 06103"_s);
        QCOMPARE(accessibleName(button), u"Search near Hartford, CT 06103"_s);

        // In the Tab order, heard by its text and showing its focus.
        QVERIFY(QTest::qWaitForWindowActive(&panel.widget));
        panel.widget.typeahead()->lineEdit()->setFocus();
        const QList<QWidget *> stops = test::tabCycle();
        // Right after the header's radius link.
        const qsizetype radius = stops.indexOf(panel.widget.statusHeader()->radiusLink());
        // indexOf() gives -1 for a link outside the Tab order; radius + 1 would then be 0 and the
        // next check would look at the first stop.
        QVERIFY(radius >= 0);
        QCOMPARE(stops.value(radius + 1), button);
        QCOMPARE(test::firstFaultyTabStop(stops), QString());

        button->setFocus();
        QTest::keyClick(button, Qt::Key(key));
        // The first finish was the empty keyword search, the second is the search around the
        // chosen place.
        QTRY_COMPARE(panel.finished.count(), 2);

        const SearchOrigin chosen { -72.6751, 41.7670, u"Hartford, CT 06103"_s };
        QCOMPARE(panel.fixture.settings.origin(), chosen);
        const auto search = panel.lastSearch();
        QCOMPARE(queryValues(search, u"lon"_s), QStringList { u"-72.6751"_s });
        // The latitude 41.7670 is sent without its trailing zero, as "41.767".
        QCOMPARE(queryValues(search, u"lat"_s), QStringList { u"41.767"_s });
        QVERIFY(queryValues(search, u"keyword"_s).join(QString()).isEmpty());
        QCOMPARE(panel.widget.typeahead()->text(), QString());
        QCOMPARE(panel.widget.resultList()->count(), 3);
        QVERIFY(!panel.offer()->isVisible());
        // Still one lookup: the second search found three matches, so it had no reason to ask the
        // places.
        QCOMPARE(panel.placeLookups(), 1);

        // A later choice keeps searching there, without a keyword.
        panel.widget.state().chooseRadius(100);
        QTRY_COMPARE(panel.finished.count(), 3);
        QCOMPARE(queryValues(panel.lastSearch(), u"lon"_s), QStringList { u"-72.6751"_s });
        QCOMPARE(queryValues(panel.lastSearch(), u"max_radius_miles"_s), QStringList { u"100"_s });
        QCOMPARE(panel.widget.resultList()->count(), 3);
    }

    // An empty result whose keyword names no place the service knows keeps the described state.
    void otherEmptyResultsOfferNothing_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("placesStatus");
        QTest::addColumn<QByteArray>("placesBody");
        QTest::addColumn<int>("lookups"); // requests to the places
        // Kept as bytes rather than Json, so that the same column can also hold error bodies and
        // answers of the wrong shape.
        const QByteArray hartford = QByteArray::fromStdString(hartfordPlaces.dump());
        QTest::newRow("no place: not asked") << u"clinic 2"_s << 200 << hartford << 0;
        QTest::newRow("four digits: not asked") << u"0610"_s << 200 << hartford << 0;
        QTest::newRow("unknown place") << u"Smallville"_s << 200 << QByteArray(R"({"places":[]})") << 1;
        // The service answers with Hartford here, but "Hart" is not the whole city name, so the
        // panel has to reject the place itself. The next row does the same with 06104 against
        // 06103 and 06105.
        QTest::newRow("only the beginning of a city") << u"Hart"_s << 200 << hartford << 1;
        QTest::newRow("another ZIP code") << u"06104"_s << 200 << hartford << 1;
        QTest::newRow("failing places") << u"06103"_s << 500 << QByteArray(R"({"error":"down"})") << 1;
        QTest::newRow("unreadable places")
            << u"hartford"_s << 200 << QByteArray(R"({"places":[{"label":1}]})") << 1;
    }

    void otherEmptyResultsOfferNothing()
    {
        QFETCH(QString, keyword);
        QFETCH(int, placesStatus);
        QFETCH(QByteArray, placesBody);
        QFETCH(int, lookups);
        Panel panel;
        panel.fixture.server.on(placesPath,
                                { placesStatus, placesBody.toStdString(), "application/json", {} });
        panel.submit(keyword);

        // lookupFinished also comes in the rows that send no request. That gives a definite moment
        // at which the absence of an offer can be checked, instead of a fixed pause.
        QTRY_COMPARE(panel.lookups.count(), 1);
        QCOMPARE(panel.placeLookups(), lookups);
        QVERIFY(!panel.offer()->isVisible());
        QVERIFY(!panel.offer()->place());
        QCOMPARE(panel.widget.statusHeader()->text(), u"0 doctors within 25 mi"_s);
        QCOMPARE(panel.widget.resultList()->count(), 0);
        QCOMPARE(panel.fixture.settings.origin(), SearchOrigin());
    }

    // A search that finds something, or that the service fails, never asks the places; a new
    // search withdraws an offer made before.
    void searchesWithAnswersNeverAskPlaces_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("matches") << 200;
        QTest::newRow("failed search") << 500;
    }

    void searchesWithAnswersNeverAskPlaces()
    {
        QFETCH(int, status);
        Panel panel;
        panel.fixture.server.on(placesPath, jsonAnswer(hartfordPlaces));
        // Takes the place of the handler the Panel registered. "06103" finds nothing with status
        // 200; "hartford" gets two matches with the row's status, so one handler serves both the
        // successful and the failed search.
        panel.fixture.server.on(panel.path(), [status](const ScriptedHttpServer::RecordedRequest &request) {
            const bool answered = queryValues(request, u"keyword"_s) == QStringList { u"hartford"_s };
            return jsonAnswer(searchAnswer(true, answered ? 2 : 0), answered ? status : 200);
        });
        panel.submit(u"06103"_s);
        QTRY_VERIFY(panel.offer()->isVisible());

        panel.submit(u"hartford"_s);
        // Checked without waiting: the old offer must be gone by the time the new search reports
        // that it has finished.
        QVERIFY(!panel.offer()->isVisible());
        // An empty result afterwards asks again: the places were asked for the two empty results only.
        panel.submit(u"06103"_s);
        // Once the second lookup has reported, the offer must already be visible, so the next line
        // does not wait for it.
        QTRY_COMPARE(panel.lookups.count(), 2);
        QVERIFY(panel.offer()->isVisible());
        const auto lookups = panel.fixture.server.requestsTo(placesPath);
        QCOMPARE(lookups.size(), std::size_t(2));
        // Both lookups must carry "06103"; one for "hartford" would show that a search with
        // matches, or a failed one, had asked the places.
        for (const auto &lookup : lookups)
            QCOMPARE(queryValues(lookup, u"keyword"_s), QStringList { u"06103"_s });
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(tst_SearchNear)
#include "tst_SearchNear.moc"
