/*
 * Tests what LocationCard shows and announces for a location, and what happens when it is opened.
 * Cards are built from one stored record, which location() can change before it is parsed,
 * together with the context of a CardFixture. Label tests read the accessible interface as a
 * screen reader would, and compare it with the card's own strings and chips. Opening tests script
 * the detail answer on the fixture's server and then follow the top page of its navigator, from
 * the loading page to either the detail or the error page.
 */
#include "CardTestSupport.h"
#include "support/LogCapture.h"
#include "support/ParsedJson.h"
#include "ui/cards/LocationCard.h"
#include "ui/cards/ProviderBadge.h"
#include "ui/detail/DetailErrorPage.h"
#include "ui/detail/SearchDetail.h"
#include "ui/widgets/IndicatorChip.h"
#include "ui/widgets/LoadingScreen.h"
#include "ui/widgets/ProfileImage.h"
#include "ui/widgets/SectionHeading.h"
#include "ui/widgets/TextBlock.h"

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
    response.delay = std::chrono::milliseconds(delayMs);
    return response;
}

// Loads the record anew on each call, so changes made for one test cannot reach another. The
// distance is set before change runs, which lets a test override it, and an empty change is
// skipped. The 1.5 set here is where "1.5 miles away" in the labels comes from.
Location location(const std::function<void(Json &)> &change = {})
{
    Json json = test::fixture(u"records/location-search.json"_s);
    json["distance"] = 1.5;
    if (change)
        change(json);
    return Location::fromJson(std::nullopt, test::parsed(json));
}

} // namespace

class tst_LocationCard : public QObject
{
    Q_OBJECT

private slots:
    void cardLabelsAndRows()
    {
        test::CardFixture fixture;
        LocationCard card(location(), ProfileImageType::square, fixture.context);
        QAccessibleInterface *iface = accessible(&card);
        QCOMPARE(iface->text(QAccessible::Name), u"Location Harbor Heart Clinic, 1.5 miles away"_s);
        QCOMPARE(iface->text(QAccessible::Description), u"Tap to view details for Harbor Heart Clinic"_s);
        QVERIFY(!card.isContainer());
        QVERIFY(card.isLiveRegion());
        // The comparison covers the order as well, which is the order in which the parts are
        // reached: name, hours, address, offers. The first part repeats the card's own name.
        const QStringList expected {
            u"Location Harbor Heart Clinic, 1.5 miles away"_s,
            u"Open hours for Harbor Heart Clinic are Open today 8 AM - 8 PM"_s,
            u"Address for Harbor Heart Clinic"_s,
            u"Location Harbor Heart Clinic is open now, and offers walk-ins, appointment "
            "reservations, "
            "onsite lab draws"_s,
        };
        QCOMPARE(childNames(&card), expected);
        QCOMPARE(card.findChild<ProviderBadge *>()->image()->assetPath(),
                 u":/assets/svg/profile-square-location.svg"_s);
    }

    // Each row pairs five switches with the sentence and chips they must give. "is open now" comes
    // first and is joined to the rest by ", and offers "; without it the sentence starts with
    // "offers". So open, walk-ins and lab give "is open now, and offers walk-ins, onsite lab
    // draws". Chips follow the order of the switches.
    void offersLabelAndChips_data()
    {
        QTest::addColumn<bool>("now");
        QTest::addColumn<bool>("walkIns");
        QTest::addColumn<bool>("reservations");
        QTest::addColumn<bool>("imaging");
        QTest::addColumn<bool>("lab");
        QTest::addColumn<QString>("offers");
        QTest::addColumn<QStringList>("chips");

        // Hides the location() function inside this method. The trailing space lets each row
        // append its own ending.
        const QString location = u"Location Harbor Heart Clinic "_s;
        QTest::newRow("open now only") << true << false << false << false << false
                                       << location + u"is open now"_s << QStringList { u"Open Now"_s };
        QTest::newRow("reservations only")
            << false << false << true << false << false << location + u"offers appointment reservations"_s
            << QStringList { u"Reserve Spot"_s };
        QTest::newRow("open, walk-ins and lab")
            << true << true << false << false << true
            << location + u"is open now, and offers walk-ins, onsite lab draws"_s
            << QStringList { u"Open Now"_s, u"Walk-ins"_s, u"Has Lab"_s };
        QTest::newRow("all") << true << true << true << true << true
                             << location
                + u"is open now, and offers walk-ins, appointment reservations, onsite imaging, "
                  "onsite lab draws"_s
                             << QStringList { u"Open Now"_s, u"Walk-ins"_s, u"Reserve Spot"_s,
                                              u"Has Imaging"_s, u"Has Lab"_s };
        // With nothing to offer the whole sentence is empty, including the name at its start.
        QTest::newRow("nothing") << false << false << false << false << false << QString() << QStringList {};
    }

    void offersLabelAndChips()
    {
        QFETCH(bool, now);
        QFETCH(bool, walkIns);
        QFETCH(bool, reservations);
        QFETCH(bool, imaging);
        QFETCH(bool, lab);
        QFETCH(QString, offers);
        QFETCH(QStringList, chips);

        test::CardFixture fixture;
        // The five switches live in three parts of the record: open_when, flags and
        // reserve_my_spot. The lambda runs inside location(), so capturing the fetched values by
        // reference is fine.
        LocationCard card(location([&](Json &json) {
                              json["open_when"]["now"] = now;
                              json["flags"]["accept_walk_ins"] = walkIns;
                              json["flags"]["onsite_imaging"] = imaging;
                              json["flags"]["onsite_lab_draws"] = lab;
                              // Replaces the whole object, so hold_my_place is its only key and
                              // nothing else from the stored record remains in it.
                              json["reserve_my_spot"] = { { "hold_my_place", reservations } };
                          }),
                          ProfileImageType::square, fixture.context);
        QCOMPARE(card.semanticsLabelOffers(), offers);
        QCOMPARE(LocationCard::chipLabels(card.location()), chips);
        // Without chips there must be no row at all, rather than an empty one. When there is a
        // row, its parent widget carries the offers sentence as its accessible name.
        auto *row = card.findChild<IndicatorChipRow *>();
        QCOMPARE(row != nullptr, !chips.isEmpty());
        if (row)
            QCOMPARE(accessible(row->parentWidget())->text(QAccessible::Name), offers);
    }

    void locationWithoutNameOrHours()
    {
        test::CardFixture fixture;
        LocationCard card(location([](Json &json) {
                              // Without a name the card falls back to the word "Location". That is
                              // why the label reads "Location Location": the fixed first word,
                              // then the fallback.
                              json["address"].erase("location_name");
                              json["open_when"].erase("hours");
                              json["open_when"]["now"] = true;
                              // Everything the stored record offers is switched off, to leave only
                              // "is open now". Imaging needs no change, because the record does
                              // not offer it, as the labels of the first test show.
                              json["flags"]["accept_walk_ins"] = false;
                              json["flags"]["onsite_lab_draws"] = false;
                              // With hold_my_place absent, the location counts as taking no
                              // reservations.
                              json["reserve_my_spot"] = Json::object();
                          }),
                          ProfileImageType::square, fixture.context);
        QCOMPARE(card.semanticsLabelString(), u"Location Location, 1.5 miles away"_s);
        QCOMPARE(accessible(&card)->text(QAccessible::Description), u"Tap to view details for Location"_s);
        QCOMPARE(card.semanticsLabelOffers(), u"Location Location is open now"_s);
        // Missing hours must drop the row altogether, not leave a label without its times.
        for (const QString &child : childNames(&card))
            QVERIFY2(!child.startsWith(u"Open hours"_s), qPrintable(child));
    }

    void wrappedNameTakesTwoLines()
    {
        test::CardFixture fixture;
        LocationCard card(location(), ProfileImageType::square, fixture.context);
        auto *heading = card.findChild<SectionHeading *>();
        QCOMPARE(heading->text(), u"Harbor Heart Clinic\nLong Beach"_s);
        // At a width of 1000 neither part needs wrapping, so the two lines come from the line
        // break in the text alone. The limit of two lines leaves room for both.
        QCOMPARE(heading->textBlock()->linesFor(1000),
                 (QStringList { u"Harbor Heart Clinic"_s, u"Long Beach"_s }));
        QCOMPARE(heading->textBlock()->maxLines(), 2);
    }

    void tapFetchesTheDetailBehindTheLoadingPage()
    {
        test::CardFixture fixture;
        const Json detail = test::fixture(u"records/location-detail.json"_s);
        // The delay of 100 ms keeps the answer away long enough for the loading page to be seen on
        // top.
        fixture.server.on("/api/v1/vozurive/detail", answer(200, detail.dump(), 100));
        test::LogCapture log;
        LocationCard card(location(), ProfileImageType::square, fixture.context);
        card.open();
        // Neither this check nor the one for the loading page waits, so open() has to write the
        // log line and show that page before it returns.
        QCOMPARE(log.matching(u"Selected location: L-77: Harbor Heart Clinic"_s).size(), 1);
        auto *loading = qobject_cast<LoadingScreen *>(fixture.navigator.top());
        QVERIFY(loading);
        QCOMPARE(loading->message(), u"Loading details for Harbor Heart Clinic"_s);
        QTRY_VERIFY(qobject_cast<SearchDetail *>(fixture.navigator.top()));
        // Compares the whole document, so the detail page must receive the answer with no field
        // lost or changed.
        QVERIFY(qobject_cast<SearchDetail *>(fixture.navigator.top())->responseData() == detail);
        const auto requests = fixture.server.requestsTo("/api/v1/vozurive/detail");
        QCOMPARE(requests.size(), std::size_t(1));
        // The request target includes the query, which must carry the id of the tapped location.
        // front() is reached only when there is exactly one request, since a failed QCOMPARE
        // leaves the test.
        QVERIFY(QString::fromStdString(requests.front().target).contains(u"ID=L-77"_s));
    }

    void failedDetailIsLoggedAndSaysSo()
    {
        test::CardFixture fixture;
        // The body is valid JSON, so the 503 status by itself has to be treated as the failure.
        fixture.server.on("/api/v1/vozurive/detail", answer(503, "{}"));
        test::LogCapture log;
        LocationCard card(location(), ProfileImageType::square, fixture.context);
        card.open();
        QTRY_COMPARE(log.matching(u"Error getting location detail: "_s).size(), 1);
        // Waits again, because the error page may come up after the log line. The name in its
        // message has to come from the card's location, as the answer was an empty object.
        QTRY_VERIFY(qobject_cast<DetailErrorPage *>(fixture.navigator.top()));
        QVERIFY(qobject_cast<DetailErrorPage *>(fixture.navigator.top())
                    ->message()
                    .contains(u"Harbor Heart Clinic"_s));
    }
};

QTEST_MAIN(tst_LocationCard)
#include "tst_LocationCard.moc"
