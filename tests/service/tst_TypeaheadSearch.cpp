// Doctor suggestions of the typeahead: whichever way the service finds them (going through the
// doctors of the typed word, walking the locations outwards from the origin, or the name index),
// they are the doctors whose name has every typed word, within the radius, those whose first name
// starts with the first typed word first, then the nearest, then the oldest record.
#include "demo/DatasetGenerator.h"
#include "geo/GeoPoint.h"
#include "query/SearchOptionsCatalog.h"
#include "search/LocationDistances.h"
#include "search/TypeaheadSearch.h"
#include "text/TextFolding.h"

#include <QtTest>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <tuple>

using namespace vozurive::service;

namespace {

// The doctor ids the suggestions should hold, best first, worked out record by record.
std::vector<std::string> expectedDoctors(const Dataset &dataset, const std::string &keyword, double radius,
                                         const GeoPoint &origin)
{
    const std::vector<std::string> typed = foldedWords(keyword);
    std::vector<std::tuple<int, double, uint32_t>> ranked;
    for (uint32_t i = 0; i < dataset.doctors.size(); ++i) {
        const ImageDoctor &d = dataset.doctors[i];
        const std::vector<std::string> words = foldedWords(d.wholeName);
        const bool named = std::all_of(typed.begin(), typed.end(), [&](const std::string &w) {
            return std::any_of(words.begin(), words.end(),
                               [&](const std::string &word) { return word.starts_with(w); });
        });
        double nearest = std::numeric_limits<double>::infinity();
        for (uint32_t location : d.locations)
            nearest = std::min(nearest, distanceMiles(origin, dataset.locations[location].point));
        if (named && nearest <= radius)
            ranked.emplace_back(d.firstWord.starts_with(typed.front()) ? 0 : 1, nearest, i);
    }
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::string> ids;
    for (const auto &[rank, miles, index] : ranked)
        ids.emplace_back(dataset.doctors[index].id);
    return ids;
}

} // namespace

class tst_TypeaheadSearch : public QObject
{
    Q_OBJECT

    const Dataset m_dataset = Dataset::build(DatasetGenerator().generate(3000, 60));
    std::unique_ptr<LocationDistances> m_distances;
    std::unique_ptr<TypeaheadSearch> m_typeahead;

private Q_SLOTS:
    void initTestCase()
    {
        m_distances = std::make_unique<LocationDistances>(m_dataset.locations);
        m_typeahead = std::make_unique<TypeaheadSearch>(m_dataset, *m_distances);
    }

    void doctorsAreTheBestNamedWithinTheRadius_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("radius");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("latitude");
        const GeoPoint elsewhere { -117.95, 33.95 };
        // One letter: hundreds of doctors start with it, found by walking the locations.
        QTest::newRow("one letter") << "m" << 10 << 25 << searchOrigin.longitude << searchOrigin.latitude;
        QTest::newRow("one letter, many rows")
            << "j" << 50 << 25 << searchOrigin.longitude << searchOrigin.latitude;
        QTest::newRow("one letter, one row")
            << "j" << 2 << 25 << searchOrigin.longitude << searchOrigin.latitude;
        QTest::newRow("one letter, elsewhere")
            << "a" << 25 << 25 << elsewhere.longitude << elsewhere.latitude;
        QTest::newRow("one letter, small radius")
            << "s" << 10 << 2 << elsewhere.longitude << elsewhere.latitude;
        // A longer word: few doctors start with it, each one measured.
        QTest::newRow("name prefix") << "mar" << 10 << 25 << searchOrigin.longitude << searchOrigin.latitude;
        QTest::newRow("long name prefix")
            << "elizabeth" << 10 << 25 << searchOrigin.longitude << searchOrigin.latitude;
        QTest::newRow("capitals and accent")
            << "ÉL" << 10 << 25 << searchOrigin.longitude << searchOrigin.latitude;
        // Two words: the name index.
        QTest::newRow("two words") << "m g" << 10 << 25 << searchOrigin.longitude << searchOrigin.latitude;
        QTest::newRow("nothing") << "zzzz" << 10 << 25 << searchOrigin.longitude << searchOrigin.latitude;
    }

    void doctorsAreTheBestNamedWithinTheRadius()
    {
        QFETCH(QString, keyword);
        QFETCH(int, rows);
        QFETCH(int, radius);
        QFETCH(double, longitude);
        QFETCH(double, latitude);
        const GeoPoint origin { longitude, latitude };
        const std::multimap<std::string, std::string> parameters = {
            { "keyword", keyword.toStdString() },
            { "max_rows", std::to_string(rows) },
            { "include_doctors", "true" },
            { "max_radius_miles", std::to_string(radius) },
        };
        AnswerContext context;
        context.origin = origin;
        const auto answer = nlohmann::json::parse(m_typeahead->run(
            QueryValues::parse(parameters, SearchOptionsCatalog::typeaheadParameters()), context));

        std::vector<std::string> shown;
        for (const auto &row : answer.at("typeahead_results")) {
            if (row.at("group_name") == "doctors")
                shown.push_back(row.at("id").get<std::string>());
        }
        const std::vector<std::string> expected = expectedDoctors(
            m_dataset, keyword.toStdString(), std::min(radius, SearchOptionsCatalog::defaultRadius), origin);
        // The rows are shared among the groups: the doctors get a leading part of their list.
        QCOMPARE(shown.empty(), expected.empty());
        QVERIFY(shown.size() <= expected.size());
        QCOMPARE(shown,
                 std::vector<std::string>(expected.begin(), expected.begin() + qsizetype(shown.size())));
    }
};

QTEST_GUILESS_MAIN(tst_TypeaheadSearch)
#include "tst_TypeaheadSearch.moc"
