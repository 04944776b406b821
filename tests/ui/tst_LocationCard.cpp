#include "CardTestSupport.h"
#include "LogCapture.h"
#include "cards/LocationCard.h"
#include "cards/ProviderBadge.h"
#include "detail/JsonViewer.h"
#include "widgets/IndicatorChip.h"
#include "widgets/LoadingScreen.h"
#include "widgets/ProfileImage.h"
#include "widgets/SectionHeading.h"
#include "widgets/TextBlock.h"

#include <QTest>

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

Location location(const std::function<void(Json &)> &change = {})
{
    Json json = test::fixture(QStringLiteral("records/location-search.json"));
    json["distance"] = 1.5;
    if (change)
        change(json);
    return Location::fromJson(std::nullopt, json);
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
        QCOMPARE(iface->text(QAccessible::Name),
                 QStringLiteral("Location Harbor Heart Clinic, 1.5 miles away"));
        QCOMPARE(iface->text(QAccessible::Description),
                 QStringLiteral("Tap to view details for Harbor Heart Clinic"));
        QVERIFY(!card.isContainer());
        QVERIFY(card.isLiveRegion());
        const QStringList expected{
                QStringLiteral("Location Harbor Heart Clinic, 1.5 miles away"),
                QStringLiteral("Open hours for Harbor Heart Clinic are Open today 8 AM - 8 PM"),
                QStringLiteral("Address for Harbor Heart Clinic"),
                QStringLiteral("Location Harbor Heart Clinic is open now, and offers walk-ins, appointment "
                               "reservations, "
                               "onsite lab draws"),
        };
        QCOMPARE(childNames(&card), expected);
        QCOMPARE(card.findChild<ProviderBadge *>()->image()->assetPath(),
                 QStringLiteral(":/assets/svg/profile-square-location.svg"));
    }

    void offersLabelAndChips_data()
    {
        QTest::addColumn<bool>("now");
        QTest::addColumn<bool>("walkIns");
        QTest::addColumn<bool>("reservations");
        QTest::addColumn<bool>("imaging");
        QTest::addColumn<bool>("lab");
        QTest::addColumn<QString>("offers");
        QTest::addColumn<QStringList>("chips");

        const QString location = QStringLiteral("Location Harbor Heart Clinic ");
        QTest::newRow("open now only") << true << false << false << false << false << location + "is open now"
                                       << QStringList{"Open Now"};
        QTest::newRow("reservations only")
                << false << false << true << false << false << location + "offers appointment reservations"
                << QStringList{"Reserve Spot"};
        QTest::newRow("open, walk-ins and lab")
                << true << true << false << false << true
                << location + "is open now, and offers walk-ins, onsite lab draws"
                << QStringList{"Open Now", "Walk-ins", "Has Lab"};
        QTest::newRow("all")
                << true << true << true << true << true
                << location
                           + "is open now, and offers walk-ins, appointment reservations, onsite imaging, "
                             "onsite lab draws"
                << QStringList{"Open Now", "Walk-ins", "Reserve Spot", "Has Imaging", "Has Lab"};
        QTest::newRow("nothing") << false << false << false << false << false << QString() << QStringList{};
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
        LocationCard card(location([&](Json &json) {
                              json["open_when"]["now"] = now;
                              json["flags"]["accept_walk_ins"] = walkIns;
                              json["flags"]["onsite_imaging"] = imaging;
                              json["flags"]["onsite_lab_draws"] = lab;
                              json["reserve_my_spot"] = {{"hold_my_place", reservations}};
                          }),
                          ProfileImageType::square, fixture.context);
        QCOMPARE(card.semanticsLabelOffers(), offers);
        QCOMPARE(LocationCard::chipLabels(card.location()), chips);
        auto *row = card.findChild<IndicatorChipRow *>();
        QCOMPARE(row != nullptr, !chips.isEmpty());
        if (row)
            QCOMPARE(accessible(row->parentWidget())->text(QAccessible::Name), offers);
    }

    void locationWithoutNameOrHours()
    {
        test::CardFixture fixture;
        LocationCard card(location([](Json &json) {
                              json["address"].erase("location_name");
                              json["open_when"].erase("hours");
                              json["open_when"]["now"] = true;
                              json["flags"]["accept_walk_ins"] = false;
                              json["flags"]["onsite_lab_draws"] = false;
                              json["reserve_my_spot"] = Json::object();
                          }),
                          ProfileImageType::square, fixture.context);
        QCOMPARE(card.semanticsLabelString(), QStringLiteral("Location Location, 1.5 miles away"));
        QCOMPARE(accessible(&card)->text(QAccessible::Description),
                 QStringLiteral("Tap to view details for Location"));
        QCOMPARE(card.semanticsLabelOffers(), QStringLiteral("Location Location is open now"));
        for (const QString &child : childNames(&card))
            QVERIFY2(!child.startsWith(QStringLiteral("Open hours")), qPrintable(child));
    }

    void wrappedNameTakesTwoLines()
    {
        test::CardFixture fixture;
        LocationCard card(location(), ProfileImageType::square, fixture.context);
        auto *heading = card.findChild<SectionHeading *>();
        QCOMPARE(heading->text(), QStringLiteral("Harbor Heart Clinic\nLong Beach"));
        QCOMPARE(heading->textBlock()->linesFor(1000), (QStringList{"Harbor Heart Clinic", "Long Beach"}));
        QCOMPARE(heading->textBlock()->maxLines(), 2);
    }

    void tapFetchesTheDetailBehindTheLoadingPage()
    {
        test::CardFixture fixture;
        const Json detail = test::fixture(QStringLiteral("records/location-detail.json"));
        fixture.server.on("/api/v1/vozurive/detail", answer(200, detail.dump(), 100));
        test::LogCapture log;
        LocationCard card(location(), ProfileImageType::square, fixture.context);
        card.open();
        QCOMPARE(log.matching(QStringLiteral("Selected location: L-77: Harbor Heart Clinic")).size(), 1);
        auto *loading = qobject_cast<LoadingScreen *>(fixture.navigator.top());
        QVERIFY(loading);
        QCOMPARE(loading->message(), QStringLiteral("Loading details for Harbor Heart Clinic"));
        QTRY_VERIFY(qobject_cast<JsonViewer *>(fixture.navigator.top()));
        QVERIFY(qobject_cast<JsonViewer *>(fixture.navigator.top())->responseData() == detail);
        QVERIFY(card.locationDetail());
        QCOMPARE(card.locationDetail()->locationId(), QStringLiteral("L-77"));
    }

    void failedDetailIsLoggedAndTheListStays()
    {
        test::CardFixture fixture;
        fixture.server.on("/api/v1/vozurive/detail", answer(503, "{}"));
        test::LogCapture log;
        LocationCard card(location(), ProfileImageType::square, fixture.context);
        card.open();
        QTRY_COMPARE(log.matching(QStringLiteral("Error getting location detail: ")).size(), 1);
        QCOMPARE(fixture.navigator.top(), fixture.home);
    }
};

QTEST_MAIN(tst_LocationCard)
#include "tst_LocationCard.moc"
