// The places index: the (city, state, ZIP) places of the locations, found by a typed prefix of the
// ZIP code, of the city or of a later word of the city, in that order, then by more locations and
// by label; after them the gazetteer's ZIP codes that are no place of the dataset, in the same
// order of matches, then the cities with more ZIP codes first, then by label.
#include "data/Dataset.h"
#include "data/PlaceIndex.h"

#include <QtTest>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

using namespace vozurive::service;

namespace {

LocationRecord located(const std::string &city, const std::string &state, const std::string &zip,
                       double longitude, double latitude)
{
    LocationRecord location;
    location.city = city;
    location.stateCode = state;
    location.zipCode = zip;
    location.point = { longitude, latitude };
    return location;
}

// The locations as the service serves them.
Dataset served(std::vector<LocationRecord> locations)
{
    DatasetDraft draft;
    draft.locations = std::move(locations);
    return Dataset::build(draft);
}

std::vector<LocationRecord> fixtureLocations()
{
    return {
        located("Long Beach", "CA", "90802", -118.20, 33.77),
        located("Long Beach", "CA", "90802", -118.18, 33.79),
        // Spelt otherwise, the same place.
        located("LONG BEACH", "ca", "90802", -118.19, 33.75),
        located("Long Beach", "CA", "90803", -118.13, 33.76),
        located("Long Beach", "NY", "11561", -73.66, 40.59),
        located("Seal Beach", "CA", "90740", -118.10, 33.74),
        located("Beaumont", "CA", "92223", -116.98, 33.93),
        located("San José", "CA", "95112", -121.89, 37.35),
        located("San José", "CA", "95112", -121.87, 37.33),
        located("Walla Walla", "WA", "99362", -118.34, 46.06),
        located("29 Palms", "CA", "92277", -116.05, 34.14),
        located("29 Palms", "CA", "92277", -116.07, 34.12),
        located("Columbia", "SC", "29201", -81.03, 34.00),
        // No city to name it by: no place.
        located("", "CA", "90000", -118.0, 34.0),
        located(" - ", "CA", "90001", -118.0, 34.0),
    };
}

std::vector<std::string> labels(const std::vector<Place> &found)
{
    std::vector<std::string> list;
    for (const Place &place : found)
        list.push_back(place.label);
    return list;
}

std::vector<std::string> wanted(const QStringList &expected)
{
    std::vector<std::string> list;
    for (const QString &label : expected)
        list.push_back(label.toStdString());
    return list;
}

// A few ZIP codes, some of them places of the fixture's dataset, two of them spelt otherwise.
const Gazetteer &fixtureGazetteer()
{
    static const Gazetteer gazetteer("11561\tLong Beach\tNY\t40.5884\t-73.6579\n"
                                     "39560\tLong Beach\tMS\t30.3711\t-89.1655\n"
                                     "90740\tSEAL BEACH\tCA\t33.7604\t-118.0808\n"
                                     "90801\tLong Beach\tCA\t33.7669\t-118.1883\n"
                                     "90802\tLong Beach\tCA\t33.7500\t-118.2100\n"
                                     "90803\tLong Beach\tCA\t33.7619\t-118.1341\n"
                                     "90804\tLong Beach\tCA\t33.7857\t-118.1479\n"
                                     "92223\tBeaumont\tTX\t33.9300\t-116.9800\n"
                                     "95112\tSan Jose\tCA\t37.3440\t-121.8830\n"
                                     "97201\tPortland\tOR\t45.5079\t-122.6903\n"
                                     "97202\tPortland\tOR\t45.4842\t-122.6365\n"
                                     "97203\tPortland\tOR\t45.5889\t-122.7373\n"
                                     "04101\tPortland\tME\t43.6616\t-70.2589\n");
    return gazetteer;
}

} // namespace

class tst_PlaceIndex : public QObject
{
    Q_OBJECT

    // Without a gazetteer: the dataset's places alone.
    const Gazetteer m_noZipCodes { "" };
    const GazetteerIndex m_noGazetteer { m_noZipCodes };
    PlaceIndex m_index { served(fixtureLocations()).locations, m_noGazetteer };
    const GazetteerIndex m_fixtureGazetteer { fixtureGazetteer() };
    PlaceIndex m_withGazetteer { served(fixtureLocations()).locations, m_fixtureGazetteer };

private Q_SLOTS:
    void placesComeBestFirst_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        const QString lb2 = u"Long Beach, CA 90802"_s;
        const QString lb3 = u"Long Beach, CA 90803"_s;
        const QString lbNy = u"Long Beach, NY 11561"_s;
        // A prefix of the city, more locations first, then by label.
        QTest::newRow("city prefix") << u"lon"_s << QStringList { lb2, lb3, lbNy };
        // A city prefix before a later word of a city, whatever their counts.
        QTest::newRow("city before word")
            << u"bea"_s << QStringList { u"Beaumont, CA 92223"_s, lb2, lb3, lbNy, u"Seal Beach, CA 90740"_s };
        // A ZIP prefix before a city prefix.
        QTest::newRow("zip before city")
            << u"29"_s << QStringList { u"Columbia, SC 29201"_s, u"29 Palms, CA 92277"_s };
        QTest::newRow("zip") << u"9080"_s << QStringList { lb2, lb3 };
        QTest::newRow("whole zip") << u"90740"_s << QStringList { u"Seal Beach, CA 90740"_s };
        // Case, accents, punctuation and spaces do not count.
        QTest::newRow("accent typed") << u"SAN JOSÉ"_s << QStringList { u"San José, CA 95112"_s };
        QTest::newRow("accent left out") << u"san jo"_s << QStringList { u"San José, CA 95112"_s };
        QTest::newRow("label") << u"  long   beach, ca 9"_s << QStringList { lb2, lb3 };
        QTest::newRow("state") << u"Long Beach NY"_s << QStringList { lbNy };
        QTest::newRow("word and more") << u"beach c"_s << QStringList { lb2, lb3, u"Seal Beach, CA 90740"_s };
        // A place that two keys find is there once, with its better match.
        QTest::newRow("found twice") << u"walla"_s << QStringList { u"Walla Walla, WA 99362"_s };
        QTest::newRow("inside a word") << u"each"_s << QStringList {};
        QTest::newRow("nothing") << u"zzz"_s << QStringList {};
        QTest::newRow("no letters") << u"- ,"_s << QStringList {};
    }

    void placesComeBestFirst()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        QCOMPARE(labels(m_index.find(typed.toStdString(), 10)), wanted(expected));
    }

    void gazetteerPlacesFollow_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        const QString lb2 = u"Long Beach, CA 90802"_s;
        const QString lb3 = u"Long Beach, CA 90803"_s;
        const QString lbNy = u"Long Beach, NY 11561"_s;
        // The dataset's places in their own order, then the ZIP codes that are not one of them
        // (90802, 90803 and 11561 are): the city with more ZIP codes first, then by label.
        QTest::newRow("dataset first") << u"long b"_s << QStringList { lb2,
                                                                       lb3,
                                                                       lbNy,
                                                                       u"Long Beach, CA 90801"_s,
                                                                       u"Long Beach, CA 90804"_s,
                                                                       u"Long Beach, MS 39560"_s };
        // A dataset place that matches worse still comes before a ZIP code that matches better.
        QTest::newRow("dataset word before zip city") << u"bea"_s
                                                      << QStringList { u"Beaumont, CA 92223"_s,
                                                                       lb2,
                                                                       lb3,
                                                                       lbNy,
                                                                       u"Seal Beach, CA 90740"_s,
                                                                       u"Beaumont, TX 92223"_s,
                                                                       u"Long Beach, CA 90801"_s,
                                                                       u"Long Beach, CA 90804"_s,
                                                                       u"Long Beach, MS 39560"_s };
        QTest::newRow("zip codes by zip")
            << u"908"_s << QStringList { lb2, lb3, u"Long Beach, CA 90801"_s, u"Long Beach, CA 90804"_s };
        // Only the gazetteer knows it; more ZIP codes first, whatever the label's order.
        QTest::newRow("gazetteer only") << u"portland"_s
                                        << QStringList { u"Portland, OR 97201"_s, u"Portland, OR 97202"_s,
                                                         u"Portland, OR 97203"_s, u"Portland, ME 04101"_s };
        QTest::newRow("zip code") << u"04101"_s << QStringList { u"Portland, ME 04101"_s };
        // A ZIP+4, or its beginning, finds its ZIP code.
        QTest::newRow("zip+4") << u"04101-1234"_s << QStringList { u"Portland, ME 04101"_s };
        QTest::newRow("zip+4 begun") << u"04101-1"_s << QStringList { u"Portland, ME 04101"_s };
        QTest::newRow("zip+4 run together") << u"041011234"_s << QStringList { u"Portland, ME 04101"_s };
        QTest::newRow("zip+4 of the dataset") << u"90803 4"_s << QStringList { lb3 };
        QTest::newRow("too many digits") << u"0410112345"_s << QStringList {};
        // The same city, state and ZIP code spelt otherwise, or accented, is still the dataset's place.
        QTest::newRow("spelt otherwise") << u"seal"_s << QStringList { u"Seal Beach, CA 90740"_s };
        QTest::newRow("accent") << u"san jo"_s << QStringList { u"San José, CA 95112"_s };
        QTest::newRow("no letters") << u"- ,"_s << QStringList {};
        QTest::newRow("nothing") << u"zzz"_s << QStringList {};
    }

    void gazetteerPlacesFollow()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        QCOMPARE(labels(m_withGazetteer.find(typed.toStdString(), 10)), wanted(expected));
    }

    void gazetteerPlaceHasItsPoint()
    {
        const std::vector<Place> found = m_withGazetteer.find("portland me", 10);
        QCOMPARE(found.size(), size_t(1));
        QCOMPARE(found.front().city, std::string("Portland"));
        QCOMPARE(found.front().stateCode, std::string("ME"));
        QCOMPARE(found.front().zipCode, std::string("04101"));
        QCOMPARE(found.front().centre.latitude, 43.6616);
        QCOMPARE(found.front().centre.longitude, -70.2589);
        QCOMPARE(found.front().locations, 0u);
        // A ZIP code that is a dataset place keeps the mean of the locations' points.
        const std::vector<Place> lb2 = m_withGazetteer.find("90802", 10);
        QCOMPARE(lb2.size(), size_t(1));
        QCOMPARE(lb2.front().locations, 3u);
        QVERIFY(std::abs(lb2.front().centre.longitude - -118.19) < 1e-9);
    }

    // The built-in table: any US ZIP code or city, each once, the dataset's first.
    void builtInGazetteer_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("first"); // the answer begins with these
        QTest::addColumn<QString>("everyLabelStarts");
        QTest::newRow("zip") << u"06510"_s << QStringList { u"New Haven, CT 06510"_s }
                             << u"New Haven, CT 06510"_s;
        QTest::newRow("beverly hills")
            << u"90210"_s << QStringList { u"Beverly Hills, CA 90210"_s } << u"Beverly Hills, CA 90210"_s;
        QTest::newRow("zip+4") << u"06510-1234"_s << QStringList { u"New Haven, CT 06510"_s }
                               << u"New Haven, CT 06510"_s;
        // Hartford, CT has the most ZIP codes of the Hartfords.
        QTest::newRow("city") << u"Hartford"_s
                              << QStringList { u"Hartford, CT 06101"_s, u"Hartford, CT 06102"_s }
                              << u"Hartford, CT 061"_s;
        QTest::newRow("city and state")
            << u"new haven ct"_s << QStringList { u"New Haven, CT 06501"_s } << u"New Haven, CT 065"_s;
        // The dataset's places first, then Long Beach, CA's other ZIP codes.
        QTest::newRow("dataset first")
            << u"long beach"_s
            << QStringList { u"Long Beach, CA 90802"_s, u"Long Beach, CA 90803"_s, u"Long Beach, NY 11561"_s,
                             u"Long Beach, CA 90801"_s, u"Long Beach, CA 90804"_s }
            << u"Long Beach, "_s;
    }

    void builtInGazetteer()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, first);
        QFETCH(QString, everyLabelStarts);
        const PlaceIndex index(served(fixtureLocations()).locations);
        const std::vector<std::string> found = labels(index.find(typed.toStdString(), 10));
        QVERIFY(found.size() >= size_t(first.size()));
        QCOMPARE(std::vector<std::string>(found.begin(), found.begin() + first.size()), wanted(first));
        for (const std::string &label : found)
            QVERIFY2(label.starts_with(everyLabelStarts.toStdString()), label.c_str());
        // Each place once.
        std::vector<std::string> sorted = found;
        std::sort(sorted.begin(), sorted.end());
        QVERIFY(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
    }

    void builtInGazetteerIsBounded()
    {
        const PlaceIndex index(served(fixtureLocations()).locations);
        QCOMPARE(index.find("9", 10).size(), size_t(10));
        QCOMPARE(index.find("new", 4).size(), size_t(4));
        QVERIFY(index.find("9", 0).empty());
        QVERIFY(index.find("- ,", 10).empty());
    }

    void placeIsTheMeanOfItsLocations()
    {
        const std::vector<Place> found = m_index.find("90802", 10);
        QCOMPARE(found.size(), size_t(1));
        const Place &place = found.front();
        // Named as the first of its locations spells it.
        QCOMPARE(place.city, std::string("Long Beach"));
        QCOMPARE(place.stateCode, std::string("CA"));
        QCOMPARE(place.zipCode, std::string("90802"));
        QCOMPARE(place.locations, 3u);
        QVERIFY(std::abs(place.centre.longitude - -118.19) < 1e-9);
        QVERIFY(std::abs(place.centre.latitude - 33.77) < 1e-9);
        // Every location with a city is in one place.
        uint32_t counted = 0;
        for (const Place &p : m_index.places())
            counted += p.locations;
        QCOMPARE(counted, uint32_t(fixtureLocations().size() - 2));
    }

    void answerIsBounded()
    {
        QCOMPARE(labels(m_index.find("9", 3)),
                 (std::vector<std::string> { "Long Beach, CA 90802", "29 Palms, CA 92277",
                                             "San José, CA 95112" }));
        QVERIFY(m_index.find("9", 0).empty());
        QVERIFY(PlaceIndex().find("9", 10).empty());
    }

    void labelLeavesOutWhatIsMissing()
    {
        const PlaceIndex index(served({ located("Avalon", "", "90704", -118.33, 33.34),
                                        located("Avalon", "NJ", "", -74.7, 39.1) })
                                   .locations,
                               m_noGazetteer);
        QCOMPARE(labels(index.find("avalon", 10)),
                 (std::vector<std::string> { "Avalon, 90704", "Avalon, NJ" }));
        QCOMPARE(index.find("avalon", 10).front().stateCode, std::string());
    }
};

QTEST_GUILESS_MAIN(tst_PlaceIndex)
#include "tst_PlaceIndex.moc"
