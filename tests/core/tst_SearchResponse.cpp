/*
 * Checks how a whole search answer turns into a SearchResponse. Tests load a JSON fixture, pass it
 * through test::parsed to SearchResponse::fromJson and compare the getters with the fixture's
 * values. The table-driven tests first change one place in the doctor fixture, so the outcome can
 * be put down to that place alone. A bad filter is logged and tolerated, whereas a bad match or a
 * missing required field ends the read with a JsonReadError. One test uses no fixture and looks at
 * a response built from its type alone.
 */
#include "SearchFixtures.h"
#include "core/json/JsonReadError.h"
#include "core/search/SearchResponse.h"
#include "support/LogCapture.h"
#include "support/ParsedJson.h"

#include <QtTest>

using namespace vozurive;
using test::searchFixture;

// Qt Test calls a slot once per row when a slot of the same name plus _data fills a table for it.
// QFETCH has to use the column name and type given to addColumn, so the two slots of a pair must
// change together.
class SearchResponseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsDoctorAnswer()
    {
        const Json body = searchFixture(u"doctor-search-answer.json"_qs);
        // The capture starts before the read, because the bad filter is logged while fromJson
        // runs.
        test::LogCapture log;
        const SearchResponse response =
            SearchResponse::fromJson(u"card"_qs, SearchResponseType::doctors, test::parsed(body));
        QVERIFY(response.type() == SearchResponseType::doctors);
        // A failed QCOMPARE leaves the test at once, so a wrong count stops it before doctors() is
        // indexed.
        QCOMPARE(response.matchCount(), 2);
        QVERIFY(response.locations().empty());
        QCOMPARE(response.doctors()[0].providerId(), u"P-1001"_qs);
        QCOMPARE(response.doctors()[1].providerId(), u"P-1002"_qs);
        // The keyword reaches every record: specialties that contain it come first.
        QCOMPARE(response.doctors()[0].specialties(),
                 (QStringList { u"Cardiology"_qs, u"Pediatric Cardiology"_qs, u"Family Medicine"_qs }));
        QCOMPARE(response.sortOrder(), std::optional(u"Distance"_qs));
        QCOMPARE(response.sortOrderCode(), std::optional(u"D"_qs));
        QCOMPARE(response.maxRadiusMiles(), std::optional<qint64>(25));
        QCOMPARE(response.criteria(), body["criteria"]);
        QCOMPARE(response.responseJson(), body);

        // The malformed filter is logged and kept as an empty one, in its place.
        QCOMPARE(response.filters().size(), 3u);
        QCOMPARE(response.filters()[0].clientProperty(), u"gender"_qs);
        QCOMPARE(response.filters()[1].trueCount(), 1);
        QCOMPARE(response.filters()[2].clientProperty(), QString());
        QVERIFY(!response.filters()[2].shouldDisplay());
        // The size is compared with 1, so a filter logged twice fails as well as one dropped
        // silently.
        QCOMPARE(log.matching(u"SearchResponseFilters.fromJson Unknown filter type: select"_qs).size(), 1);
    }

    // Shows what an answer may lack: no keyword is passed, and the filters and sort order come
    // back empty rather than as an error.
    void readsLocationAnswerWithoutFilters()
    {
        const Json body = searchFixture(u"location-search-answer.json"_qs);
        const SearchResponse response =
            SearchResponse::fromJson(std::nullopt, SearchResponseType::locations, test::parsed(body));
        QVERIFY(response.type() == SearchResponseType::locations);
        QCOMPARE(response.matchCount(), 1);
        QVERIFY(response.doctors().empty());
        QCOMPARE(response.locations()[0].locationId(), u"L-77"_qs);
        QVERIFY(response.filters().empty());
        QCOMPARE(response.sortOrder(), std::nullopt);
        QCOMPARE(response.maxRadiusMiles(), std::optional<qint64>(100));
    }

    void emptyResponse()
    {
        const SearchResponse response(SearchResponseType::locations);
        QVERIFY(response.type() == SearchResponseType::locations);
        QCOMPARE(response.matchCount(), 0);
        // An empty object and a null are unequal in nlohmann, so a default-constructed Json would
        // fail this comparison and the one on responseJson().
        QCOMPARE(response.criteria(), Json::object());
        QVERIFY(response.filters().empty());
        QCOMPARE(response.responseJson(), Json::object());
        QCOMPARE(response.sortOrderCode(), std::nullopt);
        QCOMPARE(response.maxRadiusMiles(), std::nullopt);
    }

    void malformedAnswer_data()
    {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("no duration") << u"/duration"_qs << u"absent"_qs
                                     << u"\"duration\": missing required text"_qs;
        QTest::newRow("search type not a text")
            << u"/search_type"_qs << u"1"_qs << u"\"search_type\": expected a text, got integer 1"_qs;
        QTest::newRow("no criteria") << u"/criteria"_qs << u"absent"_qs
                                     << u"\"criteria\": missing required object"_qs;
        QTest::newRow("no matches") << u"/matches"_qs << u"absent"_qs
                                    << u"\"matches\": missing required list"_qs;
        // The value is JSON text, so the inner quotes make the second match a string. The error
        // names the list that holds it, not its index.
        QTest::newRow("match not an object")
            << u"/matches/1"_qs << u"\"P-1\""_qs << u"\"matches\": expected an object, got text \"P-1\""_qs;
        // A distance must be written as a double: 4 is refused here, while the radius accepts both
        // 25 and 25.0.
        QTest::newRow("malformed match")
            << u"/matches/1/distance"_qs << u"4"_qs << u"\"distance\": expected a double, got integer 4"_qs;
        QTest::newRow("filter counts not a list")
            << u"/filter_counts"_qs << u"{}"_qs << u"\"filter_counts\": expected a list, got an object"_qs;
        QTest::newRow("radius past 64 bits") << u"/criteria/max_radius_miles"_qs << u"1e300"_qs
                                             << u"\"max_radius_miles\": out of range, got double 1e+300"_qs;
        // This is 2^64 - 1, which nlohmann can hold as an unsigned integer but qint64 cannot.
        QTest::newRow("radius past the largest integer")
            << u"/criteria/max_radius_miles"_qs << u"18446744073709551615"_qs
            << u"\"max_radius_miles\": out of range, got integer 18446744073709551615"_qs;
    }

    void radiusReadsWholeNumbersOnly_data()
    {
        QTest::addColumn<QString>("radius");
        QTest::addColumn<std::optional<qint64>>("miles");
        QTest::newRow("integer") << u"25"_qs << std::optional<qint64>(25);
        QTest::newRow("whole double") << u"25.0"_qs << std::optional<qint64>(25);
        QTest::newRow("largest integer")
            << u"9223372036854775807"_qs << std::optional<qint64>(std::numeric_limits<qint64>::max());
        // A fraction or a text only leaves the radius unset, unlike a whole number beyond qint64,
        // which fails the entire read in malformedAnswer.
        QTest::newRow("fraction") << u"2.5"_qs << std::optional<qint64>();
        QTest::newRow("text") << u"\"25\""_qs << std::optional<qint64>();
    }

    void radiusReadsWholeNumbersOnly()
    {
        QFETCH(QString, radius);
        QFETCH(std::optional<qint64>, miles);
        Json body = searchFixture(u"doctor-search-answer.json"_qs);
        body["criteria"]["max_radius_miles"] = Json::parse(radius.toStdString());
        QCOMPARE(SearchResponse::fromJson(std::nullopt, SearchResponseType::doctors, test::parsed(body))
                     .maxRadiusMiles(),
                 miles);
    }

    void malformedAnswer()
    {
        QFETCH(QString, pointer);
        QFETCH(QString, value);
        QFETCH(QString, message);
        Json body = searchFixture(u"doctor-search-answer.json"_qs);
        const Json::json_pointer path(pointer.toStdString());
        // "absent" is a marker, not JSON, so it must be caught before Json::parse. For /duration
        // the parent pointer is the root and back() is the key to erase.
        if (value == u"absent")
            body.at(path.parent_pointer()).erase(path.back());
        else
            body[path] = Json::parse(value.toStdString());
        try {
            SearchResponse::fromJson(std::nullopt, SearchResponseType::doctors, test::parsed(body));
            QFAIL("the answer was read");
        } catch (const JsonReadError &error) {
            // The full message is compared, so a change of wording in the reader shows up here.
            QCOMPARE(error.message(), message);
        }
    }

    // The fixture is valid for locations and fails only because doctors are asked for. Any
    // JsonReadError passes, since its message is not compared.
    void locationMatchReadAsDoctorFails()
    {
        const Json body = searchFixture(u"location-search-answer.json"_qs);
        QVERIFY_THROWS_EXCEPTION(
            JsonReadError,
            SearchResponse::fromJson(std::nullopt, SearchResponseType::doctors, test::parsed(body)));
    }
};

// The .moc include below has to stay: Q_OBJECT is used in a .cpp file, so the generated
// meta-object code is compiled in from there.
QTEST_GUILESS_MAIN(SearchResponseTest)
#include "tst_SearchResponse.moc"
