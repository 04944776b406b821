// Searches made of sets of records (the doctors of an area, of a keyword, of each filter) answer
// what a look at every record answers: the same matches in the same order, the same total, and
// filter counts equal to those counted record by record.
#include "demo/DatasetGenerator.h"
#include "geo/GeoPoint.h"
#include "query/SearchOptionsCatalog.h"
#include "search/DoctorSearch.h"
#include "search/FacetCounts.h"
#include "search/IndexBits.h"
#include "search/LocationDistances.h"
#include "text/TextFolding.h"

#include <nlohmann/json.hpp>

#include <QtTest>

#include <algorithm>
#include <tuple>

using namespace vozurive::service;

namespace {

using Parameters = std::multimap<std::string, std::string>;

// Both the filter count test and the full search test parse their parameters here, against the
// catalogue's doctor parameters.
QueryValues doctorQuery(const Parameters &parameters)
{
    return QueryValues::parse(parameters, SearchOptionsCatalog::parameters(SearchKind::doctors));
}

// The facets of a doctor search: the four lists, gender and a few flags.
FacetCounts doctorFacets(const Dataset &dataset, const QueryValues &query)
{
    // The order of these four lists is a contract by position: viewOf, the kinds in initTestCase
    // and the sets' terms all use the same indexes, so a change here must be made in each of them.
    std::vector<FacetCounts::ListFacet> lists = {
        { "specialties", "specialties", "", TermKind::specialty },
        { "languages", "languages", "", TermKind::language },
        { "insurances", "insurances", "", TermKind::insurance },
        { "affiliations", "affiliations", "", TermKind::affiliation },
    };
    // Female is choice 0 and male choice 1, the numbers viewOf gives and m_choices is indexed by.
    FacetCounts::ChoiceFacet gender { "gender", "gender", "", { { "F", "Female" }, { "M", "Male" } } };
    std::vector<FacetCounts::FlagGroup> groups = {
        { "availability",
          "",
          { { "acceptNewPatients", "accept_new_patients", "", unsigned(DoctorFlag::acceptNewPatients) },
            { "videoVisits", "video_visits", "", unsigned(DoctorFlag::videoVisits) },
            { "isPCP", "is_pcp", "", unsigned(DoctorFlag::isPcp) } } },
    };
    return FacetCounts(dataset, std::move(lists), std::move(gender), std::move(groups), query);
}

// Turns a doctor into the form the facets count. A gender other than F or M becomes -1, which
// belongs to neither choice, so such a doctor is in no gender set.
FacetCounts::RecordView viewOf(const ImageDoctor &d)
{
    FacetCounts::RecordView view;
    view.lists = { d.specialties, d.languages, d.insurances, d.affiliations };
    view.choice = d.gender == 'F' ? 0 : d.gender == 'M' ? 1 : -1;
    view.flags = d.flags;
    return view;
}

// Gives the facets as JSON text, so that one string comparison covers all that is written about
// them. The cap is applied here, on writing, also for facets that were counted record by record.
std::string written(const FacetCounts &facets, size_t cap)
{
    JsonWriter out;
    facets.write(out, cap);
    return out.take();
}

} // namespace

// Each test computes an answer twice, once with the bit sets and once by a plain loop, and wants
// the two equal. initTestCase turns the generated dataset into one set for each flag, gender and
// term; setCountsAreRecordCounts feeds these to FacetCounts::addAll and compares with add called
// doctor by doctor. indexBitsCount checks the bit sets by themselves, and the last test runs
// DoctorSearch as a whole against a filter and sort written out here. A doctor is known throughout
// by its index in m_dataset.doctors.
class tst_SearchSets : public QObject
{
    Q_OBJECT

    // More doctors than one block of 256 words that the set counting walks at a time.
    const Dataset m_dataset = Dataset::build(DatasetGenerator().generate(20000, 200));
    // The doctors of each flag, gender and term, as DoctorSearch keeps them.
    std::vector<IndexBits> m_flags;
    // Index 0 holds the female doctors, index 1 the male ones.
    std::vector<IndexBits> m_choices;
    // Indexed by list, in the order of doctorFacets, then by TermId.
    std::array<std::vector<TermMembers>, 4> m_terms;

private Q_SLOTS:
    // QtTest calls this once before the first test. The sets stay unchanged afterwards, so the
    // rows can share them.
    void initTestCase()
    {
        const size_t count = m_dataset.doctors.size();
        m_flags.assign(doctorFlagCount, IndexBits(count));
        m_choices.assign(2, IndexBits(count));
        // The doctors of each term are gathered first, since a TermMembers is built from its whole
        // list. Every term gets a list, even one no doctor has; otherwise the later positions
        // would no longer equal the TermId. The loop over doctors goes upward, so each list is
        // ascending.
        std::array<std::vector<std::vector<uint32_t>>, 4> members;
        const TermKind kinds[4] = { TermKind::specialty, TermKind::language, TermKind::insurance,
                                    TermKind::affiliation };
        for (size_t list = 0; list < 4; ++list)
            members[list].resize(m_dataset.terms(kinds[list]).size());
        for (uint32_t doctor = 0; doctor < count; ++doctor) {
            const ImageDoctor &d = m_dataset.doctors[doctor];
            for (size_t bit = 0; bit < doctorFlagCount; ++bit) {
                // Set number b belongs to the flag with mask 1 << b.
                if (d.flags & (1u << bit))
                    m_flags[bit].set(doctor);
            }
            const FacetCounts::RecordView view = viewOf(d);
            if (view.choice >= 0)
                m_choices[size_t(view.choice)].set(doctor);
            for (size_t list = 0; list < 4; ++list) {
                for (const TermId id : view.lists[list])
                    members[list][id].push_back(doctor);
            }
        }
        for (size_t list = 0; list < 4; ++list) {
            // Appended in TermId order, so m_terms[list][id] is the set of that term.
            for (const auto &doctors : members[list])
                m_terms[list].emplace_back(doctors, count);
        }
    }

    void indexBitsCount_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("a word") << 64;
        QTest::newRow("a word and one") << 65;
        QTest::newRow("words and a part") << 1000;
    }

    // Counting, capping and inverting keep to the size: the bits past it never count.
    void indexBitsCount()
    {
        QFETCH(int, size);
        const auto count = size_t(size);
        // With 65 bits the second word is nearly all padding; the count must still be 65.
        IndexBits full(count, true);
        QCOMPARE(full.count(), size_t(size));
        // The cap wins only when it is smaller: 1000 bits give 10, one bit gives 1, none give 0.
        QCOMPARE(full.countUpTo(10), std::min<size_t>(10, size_t(size)));
        IndexBits everyThird(count);
        std::vector<uint32_t> expected;
        // For 1000 bits this sets 0, 3, up to 999, which is 334 of them; for 65 it sets 22.
        for (uint32_t i = 0; i < uint32_t(size); i += 3) {
            everyThird.set(i);
            expected.push_back(i);
        }
        std::vector<uint32_t> visited;
        everyThird.forEach([&](uint32_t i) { visited.push_back(i); });
        // The comparison also fixes the order of the visit, lowest index first.
        QCOMPARE(visited, expected);
        IndexBits others = everyThird;
        // Inverting whole words would also set the padding past the end. For size 65 the count
        // must be 65 - 22 = 43.
        others.invert();
        QCOMPARE(others.count(), size_t(size) - expected.size());
        // A set and its inverse share nothing, and together, in the next step, they fill the whole
        // size.
        QCOMPARE(others.countSharedUpTo(everyThird, 1000), size_t(0));
        others |= everyThird;
        QCOMPARE(others.count(), size_t(size));
        others.subtract(everyThird);
        // Subtracting brings back the inverse, 666 bits for size 1000. The cap is the size itself,
        // so it cannot cut this count short.
        QCOMPARE(others.countSharedUpTo(full, size_t(size)), size_t(size) - expected.size());
    }

    void setCountsAreRecordCounts_data()
    {
        QTest::addColumn<QString>("filters");
        QTest::addColumn<int>("cap");
        QTest::newRow("none") << "" << 1000;
        QTest::newRow("one flag") << "accept_new_patients=true" << 1000;
        QTest::newRow("a flag off") << "video_visits=false" << 1000;
        // The cap goes both to addAll and to the writing. The record side counts without it, so
        // counting by sets may stop early only where the written result stays the same.
        QTest::newRow("a language and a flag, capped") << "languages=Spanish&accept_new_patients=true" << 7;
        QTest::newRow("two terms of a list") << "specialties=Cardiology&specialties=Pediatrics" << 1000;
        QTest::newRow("gender and a list") << "gender=M&insurances=Medicare" << 1000;
        QTest::newRow("gender capped") << "gender=F&is_pcp=true" << 3;
        QTest::newRow("every kind") << "gender=F&languages=Spanish&affiliations=Seaside%20Independent%20"
                                       "Physicians&is_pcp=false&video_visits=true"
                                    << 1000;
        // A term the data does not know still counts as a filter: filters() has to be true for
        // this row as well.
        QTest::newRow("an unknown term") << "languages=Klingon" << 1000;
    }

    // The filter counts of a set of records are those of its records added one by one.
    void setCountsAreRecordCounts()
    {
        QFETCH(QString, filters);
        QFETCH(int, cap);
        Parameters parameters;
        // Skipping empty parts matters for the row without filters: an empty string would
        // otherwise yield one part without a value, and parts[1] would be out of range. Splitting
        // comes before decoding, so an encoded "&" or "=" would stay within its value.
        for (const QString &pair : filters.split('&', Qt::SkipEmptyParts)) {
            const auto parts = pair.split('=');
            parameters.emplace(QUrl::fromPercentEncoding(parts[0].toUtf8()).toStdString(),
                               QUrl::fromPercentEncoding(parts[1].toUtf8()).toStdString());
        }
        const QueryValues query = doctorQuery(parameters);
        // Some records only: every doctor whose index is not a multiple of three.
        IndexBits records(m_dataset.doctors.size());
        FacetCounts byRecord = doctorFacets(m_dataset, query);
        IndexBits passedByRecord(m_dataset.doctors.size());
        for (uint32_t doctor = 0; doctor < m_dataset.doctors.size(); ++doctor) {
            // Doctors 0, 3, 6 and so on stay out of both sides. A set count that forgot to
            // intersect with the records would let some of them in and differ.
            if (doctor % 3 == 0)
                continue;
            records.set(doctor);
            // add both counts the doctor and tells whether it passes all filters, which makes the
            // reference set for addAll.
            if (byRecord.add(viewOf(m_dataset.doctors[doctor])))
                passedByRecord.set(doctor);
        }
        FacetCounts bySet = doctorFacets(m_dataset, query);
        FacetCounts::RecordSets sets;
        for (size_t list = 0; list < 4; ++list)
            sets.terms[list] = m_terms[list];
        // The sets hold pointers to the members' bit sets, which outlive this test function.
        for (const IndexBits &choice : m_choices)
            sets.choices.push_back(&choice);
        for (size_t bit = 0; bit < m_flags.size(); ++bit)
            sets.flags[bit] = &m_flags[bit];
        // The row without filters skips addAll, so there bySet receives nothing but the returned
        // records below. Its JSON must still equal that of byRecord, to which every record was
        // added.
        QVERIFY(bySet.filters() == !filters.isEmpty());
        if (bySet.filters()) {
            const FacetCounts::Passed passed = bySet.addAll(records, sets, size_t(cap));
            // The number of passing doctors is exact even where the filter counts are capped at 3
            // or 7.
            QCOMPARE(passed.count(), passedByRecord.count());
            std::vector<uint32_t> visited;
            passed.forEach([&](uint32_t doctor) { visited.push_back(doctor); });
            std::vector<uint32_t> expected;
            passedByRecord.forEach([&](uint32_t doctor) { expected.push_back(doctor); });
            QCOMPARE(visited, expected);
            // Asks about every doctor, also those left out of the records, for which the answer
            // must be no.
            for (uint32_t doctor = 0; doctor < m_dataset.doctors.size(); ++doctor)
                QCOMPARE(passed.test(doctor), passedByRecord.test(doctor));
        }
        // The returned matches count for every filter alike: the first few that pass.
        size_t returned = 0;
        passedByRecord.forEach([&](uint32_t doctor) {
            // forEach has no early stop, so the counter lets only the first five through. Both
            // sides must get the same five, or the JSON would differ for a reason that has nothing
            // to do with the sets.
            if (returned++ < 5) {
                byRecord.addReturned(viewOf(m_dataset.doctors[doctor]));
                bySet.addReturned(viewOf(m_dataset.doctors[doctor]));
            }
        });
        QCOMPARE(written(bySet, size_t(cap)), written(byRecord, size_t(cap)));
    }

    void doctorSearchFindsWhatEveryDoctorTells_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("radius");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("spanishNewPatients");
        // Four orders by five situations make twenty rows. addRow formats its name like printf,
        // which puts the order into each name.
        for (const char *sort : { "APP", "D", "N", "R" }) {
            QTest::addRow("%s, every doctor near", sort) << sort << 1000 << 25 << "" << false;
            // With fewer rows asked for than doctors found, total_matches must still tell all of
            // them, not just the rows shown.
            QTest::addRow("%s, a few rows of many", sort) << sort << 7 << 10 << "" << false;
            QTest::addRow("%s, a keyword", sort) << sort << 20 << 25 << "cardiology" << false;
            QTest::addRow("%s, filters", sort) << sort << 30 << 5 << "" << true;
            QTest::addRow("%s, few matches", sort) << sort << 50 << 2 << "family" << true;
        }
    }

    // The total and the rows of a doctor search, against a look at every doctor: its nearest
    // location within the radius, the keyword's index, the filters and the requested order.
    void doctorSearchFindsWhatEveryDoctorTells()
    {
        QFETCH(QString, sort);
        QFETCH(int, rows);
        QFETCH(int, radius);
        QFETCH(QString, keyword);
        QFETCH(bool, spanishNewPatients);
        // Longitude comes first. The same position goes to the search as text in the parameters
        // and as a point in the context, so the two must be changed together.
        const GeoPoint origin { -118.18131, 33.78091 };
        Parameters parameters = { { "longitude", "-118.18131" },
                                  { "latitude", "33.78091" },
                                  { "max_rows", std::to_string(rows) },
                                  { "max_radius_miles", std::to_string(radius) },
                                  { "sort_by_code", sort.toStdString() } };
        // Without a keyword the parameter is left out altogether, not sent empty.
        if (!keyword.isEmpty())
            parameters.emplace("keyword", keyword.toStdString());
        if (spanishNewPatients) {
            parameters.emplace("languages", "Spanish");
            parameters.emplace("accept_new_patients", "true");
        }
        LocationDistances distances(m_dataset.locations);
        DoctorSearch search(m_dataset, distances);
        AnswerContext context;
        context.photoOrigin = "https://search.example.org";
        context.serviceStartDay = std::chrono::sys_days(std::chrono::year(2026) / 12 / 15);
        context.origin = origin;
        const auto answer = nlohmann::json::parse(search.run(doctorQuery(parameters), context));

        // Looked up even for an empty keyword, but then the result is not used. The binary search
        // below relies on the matches being in ascending order of doctor.
        const auto keywordMatches = m_dataset.doctorKeywords().matchAll(foldedWords(keyword.toStdString()));
        // Dereferenced only on the rows with filters, so the generated data must know this
        // language.
        const auto spanish = m_dataset.terms(TermKind::language).findFolded("Spanish");
        struct Expected
        {
            // What the orders compare: the soonest key for APP, the distance to the nearest
            // location, and the doctor's index as the last tie-break.
            int64_t key;
            double miles;
            uint32_t doctor;
        };
        std::vector<Expected> expected;
        for (uint32_t doctor = 0; doctor < m_dataset.doctors.size(); ++doctor) {
            const ImageDoctor &d = m_dataset.doctors[doctor];
            // A doctor without locations keeps infinity and so falls outside every radius.
            double nearest = std::numeric_limits<double>::infinity();
            for (const uint32_t location : d.locations)
                nearest = std::min(nearest, distanceMiles(origin, m_dataset.locations[location].point));
            // A doctor exactly at the radius is still in.
            if (nearest > radius)
                continue;
            if (!keyword.isEmpty()
                && !std::binary_search(keywordMatches.begin(), keywordMatches.end(), doctor))
                continue;
            if (spanishNewPatients
                && (!d.has(DoctorFlag::acceptNewPatients)
                    || std::find(d.languages.begin(), d.languages.end(), *spanish) == d.languages.end()))
                continue;
            expected.push_back({ RecordJson::soonestKey(d), nearest, doctor });
        }
        const auto &doctors = m_dataset.doctors;
        // Negated, so that an ascending sort puts the best first: an average of 4.5 becomes -4.5,
        // while a doctor without one becomes 1.0 and comes after all who have one. The count,
        // negated too, decides between equal averages.
        const auto rating = [&](uint32_t doctor) {
            return std::make_pair(-doctors[doctor].rating.average.value_or(-1.0),
                                  -doctors[doctor].rating.count);
        };
        // Each order ends with the doctor's index, so no two entries compare equal and std::sort,
        // which is not stable, can give only one result. The rating order uses make_tuple because
        // std::tie cannot bind the temporary pairs.
        std::sort(expected.begin(), expected.end(), [&](const Expected &a, const Expected &b) {
            if (sort == "D")
                return std::tie(a.miles, doctors[a.doctor].sortName, a.doctor)
                    < std::tie(b.miles, doctors[b.doctor].sortName, b.doctor);
            if (sort == "N")
                return std::tie(doctors[a.doctor].sortName, a.miles, a.doctor)
                    < std::tie(doctors[b.doctor].sortName, b.miles, b.doctor);
            if (sort == "R")
                return std::make_tuple(rating(a.doctor), a.miles, a.doctor)
                    < std::make_tuple(rating(b.doctor), b.miles, b.doctor);
            // APP is what remains: the soonest key first, then the nearer doctor.
            return std::tie(a.key, a.miles, a.doctor) < std::tie(b.key, b.miles, b.doctor);
        });
        // Compared with the whole list, before it is cut to the requested rows.
        QCOMPARE(answer.at("criteria").at("total_matches").get<size_t>(), expected.size());
        // Were nothing expected, an empty answer would pass and the row would prove nothing.
        QVERIFY(!expected.empty());
        std::vector<std::string> shown;
        for (const auto &row : answer.at("matches"))
            shown.push_back(row.at("provider_id").get<std::string>());
        std::vector<std::string> wanted;
        // Takes the first rows of the sorted list, or the whole list if it is shorter, and
        // compares the ids in order.
        for (size_t i = 0; i < std::min(expected.size(), size_t(rows)); ++i)
            wanted.emplace_back(doctors[expected[i].doctor].id);
        QCOMPARE(shown, wanted);
    }
};

QTEST_GUILESS_MAIN(tst_SearchSets)
#include "tst_SearchSets.moc"
