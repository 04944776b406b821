/*
 * Checks the doctor card from record to screen: what a screen reader hears, which chips and badge
 * parts appear, and what a tap sets off. The tests take a sample doctor, edit its JSON where
 * needed and build the card on a fixture with an app context, a scripted server and a navigator.
 * Opening a card puts a loading page on the navigator and requests the detail; the answer then
 * swaps that page for the detail page or an error page, so the depth goes from 1 to 2 and stays
 * there.
 */
#include "CardTestSupport.h"
#include "support/LogCapture.h"
#include "support/ParsedJson.h"
#include "ui/cards/DoctorCard.h"
#include "ui/cards/ProviderBadge.h"
#include "ui/detail/DetailErrorPage.h"
#include "ui/detail/SearchDetail.h"
#include "ui/widgets/BorderContainer.h"
#include "ui/widgets/IndicatorChip.h"
#include "ui/widgets/LoadingScreen.h"
#include "ui/widgets/ProfileImage.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace vozurive;
using test::accessible;
using test::childNames;

namespace {

// A scripted answer: status, body and how long the server waits before sending it.
test::ScriptedHttpServer::Response answer(int status, std::string body, int delayMs = 0)
{
    test::ScriptedHttpServer::Response response;
    response.status = status;
    response.body = std::move(body);
    // A delayed answer leaves the test time to act while the loading page is still up.
    response.delay = std::chrono::milliseconds(delayMs);
    return response;
}

const QString name = u"Dana Q. Whitfield, MD"_s;

// The change is made to the raw JSON before parsing, so a test can also drop a key and see how the
// record copes without it.
Doctor doctor(const std::function<void(Json &)> &change = {})
{
    Json json = test::fixture(u"records/doctor-search.json"_s);
    // An empty std::function converts to false; calling it would throw std::bad_function_call, so
    // the default leaves the sample as it is.
    if (change)
        change(json);
    return Doctor::fromJson(std::nullopt, test::parsed(json));
}

} // namespace

class tst_DoctorCard : public QObject
{
    Q_OBJECT

private slots:
    void cardIsReadAsOneContainerWithItsRows()
    {
        test::CardFixture fixture;
        DoctorCard card(doctor(), ProfileImageType::square, fixture.context);
        QAccessibleInterface *iface = accessible(&card);
        QCOMPARE(iface->text(QAccessible::Name), u"Doctor Dana Q. Whitfield, MD, 2.5 miles away"_s);
        QCOMPARE(iface->text(QAccessible::Description), u"Tap to view details for Dana Q. Whitfield, MD."_s);
        // The card reports itself as a group and not as a button, so the rows inside it can still
        // be read one by one.
        QCOMPARE(iface->role(), QAccessible::Grouping);
        QVERIFY(card.isLiveRegion());
        QVERIFY(!card.isButton());
        // The name line and the arrow are not read: the card's label names the doctor.
        const QStringList expected {
            u"Doctor Dana Q. Whitfield, MD, 2.5 miles away"_s,
            u"Doctor Dana Q. Whitfield, MD is a provider on my care team."_s,
            u"Doctor Dana Q. Whitfield, MD specializes in Cardiology, Family Medicine, "
            "Pediatric Cardiology"_s,
            u"Primary address for Dana Q. Whitfield, MD"_s,
            u"Doctor Dana Q. Whitfield, MD offers new patient scheduling, video visits"_s,
            u"Doctor Dana Q. Whitfield, MD has soonest available appointment on Monday "
            "7/15 9:30 AM"_s,
        };
        // The list is compared in order, so this fixes the reading order as well as the texts.
        QCOMPARE(childNames(&card), expected);
        QVERIFY(card.findChild<BorderContainer *>(u"DoctorCard"_s));
        QVERIFY(card.findChild<BorderContainer *>(u"DoctorCard.indicators"_s));
    }

    void offersLabelAndChips_data()
    {
        QTest::addColumn<bool>("acceptNew");
        QTest::addColumn<bool>("openScheduling");
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("emr");
        QTest::addColumn<QString>("offers");
        QTest::addColumn<QStringList>("chips");

        QTest::newRow("all three") << true << true << true << false
                                   << u"Doctor "_s + name
                + u" offers new patient scheduling, online scheduling, video visits"_s
                                   << QStringList { u"Accepts New Patients"_s, u"Open Scheduling"_s,
                                                    u"Video Visits"_s };
        QTest::newRow("video only") << false << false << true << false
                                    << u"Doctor "_s + name + u" offers video visits"_s
                                    << QStringList { u"Video Visits"_s };
        // Using the shared records gives neither a chip text nor an offer, yet the test still
        // expects an indicator row, with no labels in it.
        QTest::newRow("records only") << false << false << false << true << QString() << QStringList {};
    }

    void offersLabelAndChips()
    {
        QFETCH(bool, acceptNew);
        QFETCH(bool, openScheduling);
        QFETCH(bool, video);
        QFETCH(bool, emr);
        QFETCH(QString, offers);
        QFETCH(QStringList, chips);

        test::CardFixture fixture;
        // The lambda borrows the test's local values; it runs while the card's arguments are being
        // made, so they are still alive.
        DoctorCard card(doctor([&](Json &json) {
                            json["accept_new_patients"] = acceptNew;
                            json["open_scheduling"] = openScheduling;
                            json["video_visits"] = video;
                            json["uses_health_systems_emr"] = emr;
                        }),
                        ProfileImageType::square, fixture.context);
        QCOMPARE(card.semanticsLabelOffers(), offers);
        auto *row = card.findChild<IndicatorChipRow *>();
        QVERIFY(row);
        QCOMPARE(row->labels(), chips);
        // The offers sentence sits on the widget around the chip row, so the chips are announced
        // together as one phrase.
        QCOMPARE(accessible(row->parentWidget())->text(QAccessible::Name), offers);
    }

    void plainDoctorShowsOnlyTheTopRow()
    {
        test::CardFixture fixture;
        DoctorCard card(doctor([](Json &json) {
                            // Each edit takes away one thing the card could show. Without care
                            // team, offers and appointment, the six names of the full card shrink
                            // to the three counted below.
                            json.erase("urls");
                            json.erase("rating");
                            json.erase("calculated_soonest");
                            json["on_my_careteam"] = 0;
                            json["accept_new_patients"] = false;
                            json["video_visits"] = false;
                            json["uses_health_systems_emr"] = false;
                        }),
                        ProfileImageType::square, fixture.context);
        auto *badge = card.findChild<ProviderBadge *>();
        // With no photo address the badge falls back to a bundled picture, here the one for the
        // square image type.
        QVERIFY(badge->image()->isAsset());
        QCOMPARE(badge->image()->assetPath(), u":/assets/svg/profile-square-doctor.svg"_s);
        QVERIFY(!badge->rating());
        QCOMPARE(badge->distanceText(), u"2.5 mi"_s);
        QVERIFY(!card.findChild<IndicatorChipRow *>());
        QCOMPARE(childNames(&card).size(), 3); // badge, specialties, address
    }

    void photoComesFromTheNetwork()
    {
        test::CardFixture fixture;
        DoctorCard card(doctor(), ProfileImageType::square, fixture.context);
        auto *badge = card.findChild<ProviderBadge *>();
        QCOMPARE(badge->image()->url(), QUrl(u"https://images.example.org/p-1001.jpg"_s));
        QCOMPARE(badge->rating(), std::optional<double>(4.5));
    }

    void starsOnlyLogTheNewRating()
    {
        test::CardFixture fixture;
        test::LogCapture log;
        // Dropping the photo address leaves the badge with its bundled picture, so showing the
        // card needs no image from the network.
        DoctorCard card(doctor([](Json &json) { json.erase("urls"); }), ProfileImageType::square,
                        fixture.context);
        // The card's height depends on its width, so it is asked for at the same 420 that is then
        // set.
        card.resize(420, card.heightForWidth(420));
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        auto *badge = card.findChild<ProviderBadge *>();
        // The second star's right half: 2.0 stars.
        const int starsLeft = (ProviderBadge::columnWidth - 5 * ProviderBadge::starSize) / 2;
        QTest::mouseClick(badge, Qt::LeftButton, {}, QPoint(starsLeft + 2 * ProviderBadge::starSize - 3, 80));
        QCOMPARE(log.matching(u"Rating updated to 2.0"_s).size(), 1);
        // The click is logged but the record keeps its average of 4.5.
        QCOMPARE(card.doctor().rating().average(), std::optional<double>(4.5));
        QCOMPARE(fixture.navigator.depth(), 1); // the stars took the click, not the card
    }

    void tapFetchesTheDetailBehindTheLoadingPage()
    {
        test::CardFixture fixture;
        const Json detail = test::fixture(u"records/doctor-detail.json"_s);
        // The answer is held back for 150 ms so that the loading page is still on top when the
        // test looks for it.
        fixture.server.on("/api/v1/vozurive/detail", answer(200, detail.dump(), 150));
        test::LogCapture log;
        DoctorCard card(doctor([](Json &json) { json.erase("urls"); }), ProfileImageType::square,
                        fixture.context);
        card.resize(420, card.heightForWidth(420));
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));

        // The point has to hit the card itself and not the badge, whose stars would take the
        // click.
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(380, 20));
        QCOMPARE(log.matching(u"Selected doctor: P-1001: Dana Q. Whitfield, MD"_s).size(), 1);
        // Checked without waiting: the loading page has to be there as soon as the click has been
        // handled.
        auto *loading = qobject_cast<LoadingScreen *>(fixture.navigator.top());
        QVERIFY(loading);
        QCOMPARE(loading->message(), u"Loading details for Dana Q. Whitfield, MD..."_s);

        QTRY_VERIFY(qobject_cast<SearchDetail *>(fixture.navigator.top()));
        auto *page = qobject_cast<SearchDetail *>(fixture.navigator.top());
        // The page receives the whole answer, including what surrounds the "detail" object.
        QVERIFY(page->responseData() == detail);
        QCOMPARE(page->returnTo(), u"matches"_s);
        QCOMPARE(page->record().id(), u"P-1001"_s);
        // Home and the detail page: the loading page was replaced, so going back does not lead
        // through it.
        QCOMPARE(fixture.navigator.depth(), 2);

        const auto requests = fixture.server.requestsTo("/api/v1/vozurive/detail");
        QCOMPARE(requests.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(requests.front().target).contains(u"ID=P-1001"_s));

        // Every tap fetches again.
        fixture.navigator.pop();
        card.open();
        // The total includes the first request, so 2 means that the second opening went to the
        // server instead of reusing the earlier answer.
        QTRY_COMPARE(fixture.server.requestsTo("/api/v1/vozurive/detail").size(), std::size_t(2));
        QTRY_VERIFY(qobject_cast<SearchDetail *>(fixture.navigator.top()));
    }

    void failedDetailIsLoggedAndSaysSo_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        // The body is valid JSON, so it is the status alone that makes this row fail. The next row
        // has a good status and a record that does not parse, and the last has no JSON at all.
        QTest::newRow("server error") << 500 << R"({"error":"boom"})";
        QTest::newRow("malformed record")
            << 200 << R"({"id_type":"doctor","ID":"P-1001","detail":{"provider_id":7}})";
        QTest::newRow("not JSON") << 200 << "<html>";
    }

    void failedDetailIsLoggedAndSaysSo()
    {
        QFETCH(int, status);
        QFETCH(QString, body);

        test::CardFixture fixture;
        fixture.server.on("/api/v1/vozurive/detail", answer(status, body.toStdString()));
        test::LogCapture log;
        DoctorCard card(doctor([](Json &json) { json.erase("urls"); }), ProfileImageType::square,
                        fixture.context);
        card.open();
        QVERIFY(qobject_cast<LoadingScreen *>(fixture.navigator.top()));
        // Exactly one log entry is expected, whichever of the three ways the request failed.
        QTRY_COMPARE(log.matching(u"Error getting doctor detail: "_s).size(), 1);
        // The loading page gives way to a page that names the doctor and leads back.
        QTRY_VERIFY(qobject_cast<DetailErrorPage *>(fixture.navigator.top()));
        QVERIFY(qobject_cast<DetailErrorPage *>(fixture.navigator.top())->message().contains(name));
        QCOMPARE(fixture.navigator.depth(), 2);
    }

    void closingTheLoadingPageBeforeTheAnswerKeepsTheList()
    {
        test::CardFixture fixture;
        fixture.server.on("/api/v1/vozurive/detail",
                          answer(200, test::fixture(u"records/doctor-detail.json"_s).dump(), 200));
        // Made on the heap because the card has to be destroyed while its request is still under
        // way.
        auto *card = new DoctorCard(doctor([](Json &json) { json.erase("urls"); }), ProfileImageType::square,
                                    fixture.context);
        card->open();
        // The page is closed first and the card deleted after it, so the late answer finds neither
        // of them.
        fixture.navigator.pop();
        delete card; // a new search replaced the list meanwhile
        // A fixed wait, since nothing is supposed to change that could be waited for; 400 ms
        // leaves room for the answer delayed by 200 ms to arrive.
        QTest::qWait(400);
        QCOMPARE(fixture.navigator.depth(), 1);
        QCOMPARE(fixture.navigator.top(), fixture.home);
    }
};

QTEST_MAIN(tst_DoctorCard)
#include "tst_DoctorCard.moc"
