// The places index: the (city, state, ZIP) places of the locations, found by a typed prefix of the
// ZIP code, of the city or of a later word of the city, in that order, then by more locations and
// by label.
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

std::vector<std::string> labels(const PlaceIndex &index, const std::vector<uint32_t> &found)
{
    std::vector<std::string> list;
    for (uint32_t place : found)
        list.push_back(index.place(place).label);
    return list;
}

} // namespace

class tst_PlaceIndex : public QObject
{
    Q_OBJECT

    PlaceIndex m_index { fixtureLocations() };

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
        std::vector<std::string> want;
        for (const QString &label : expected)
            want.push_back(label.toStdString());
        QCOMPARE(labels(m_index, m_index.find(typed.toStdString(), 10)), want);
    }

    void placeIsTheMeanOfItsLocations()
    {
        const auto found = m_index.find("90802", 10);
        QCOMPARE(found.size(), size_t(1));
        const Place &place = m_index.place(found.front());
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
        QCOMPARE(labels(m_index, m_index.find("9", 3)),
                 (std::vector<std::string> { "Long Beach, CA 90802", "29 Palms, CA 92277",
                                             "San José, CA 95112" }));
        QVERIFY(m_index.find("9", 0).empty());
        QVERIFY(PlaceIndex().find("9", 10).empty());
    }

    void labelLeavesOutWhatIsMissing()
    {
        const PlaceIndex index(
            { located("Avalon", "", "90704", -118.33, 33.34), located("Avalon", "NJ", "", -74.7, 39.1) });
        QCOMPARE(labels(index, index.find("avalon", 10)),
                 (std::vector<std::string> { "Avalon, 90704", "Avalon, NJ" }));
        QCOMPARE(index.place(index.find("avalon", 10).front()).stateCode, std::string());
    }
};

QTEST_GUILESS_MAIN(tst_PlaceIndex)
#include "tst_PlaceIndex.moc"
