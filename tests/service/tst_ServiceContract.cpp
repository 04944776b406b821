// The service end to end over HTTP, its answers read back with the client's own readers and its
// URLs built by the client's parameter classes from the options the service publishes.
#include "ContractReading.h"
#include "ServiceFixture.h"
#include "demo/FacilityImporter.h"
#include "geo/Gazetteer.h"
#include "geo/GeoPoint.h"
#include "support/ParsedJson.h"
#include "text/TextFolding.h"

#include "core/options/SearchOptionsForType.h"
#include "core/search/SearchDetailServiceParameters.h"
#include "core/search/SearchDetailServiceResponse.h"
#include "core/search/SearchDoctorsParameters.h"
#include "core/search/SearchLocationsParameters.h"
#include "core/search/SearchResponse.h"
#include "core/search/SearchResponseFilters.h"
#include "core/search/TypeaheadParameters.h"
#include "core/search/TypeaheadSuggestion.h"

#include <QtTest>

#include <map>
#include <set>
#include <sstream>

using namespace Qt::StringLiterals;

using namespace vozurive;
using vozurive::test::filterCount;
using vozurive::test::parsed;

namespace {

// The keyword goes out percent-encoded as UTF-8, so the result is plain ASCII and fromLatin1 loses
// nothing: "Long Beach, CA 908" becomes "Long%20Beach%2C%20CA%20908".
QString placesPath(const QString &keyword)
{
    return u"/api/v1/vozurive/places?keyword="_s + QString::fromLatin1(QUrl::toPercentEncoding(keyword));
}

// Folded words joined by single spaces.
std::string folded(const std::string &text)
{
    std::string joined;
    // The separator goes before each word but the first, so nothing trails. A text without words
    // yields an empty string, which matchOf() tests for.
    for (const std::string &word : service::foldedWords(text))
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

// What the places answer should say about one city, state and ZIP code. placesFound() fills it and
// expectedLabels() ranks it, independently of the service's own search.
struct ExpectedPlace
{
    int match = 3; // 0: a ZIP prefix, 1: a city prefix, 2: a later word of the city, 3: none
    // Decides the rank before anything else does: a dataset place that matches only on a later
    // word still comes before a gazetteer ZIP code that matches exactly.
    bool inDataset = false;
    int weight = 0; // the dataset's: its locations; the gazetteer's: the ZIP codes of its city
    // For a dataset place, both coordinates are sums over its locations until placesFound()
    // divides them by weight. A gazetteer place gets its point directly.
    double longitude = 0;
    double latitude = 0;
};

// How a typed (folded) text finds a city, state and ZIP code; a text without letters or digits
// finds nothing.
int matchOf(const std::string &typed, const std::string &city, const std::string &state,
            const std::string &zip)
{
    // Every string starts with the empty string, so without this test a keyword such as "- ,"
    // would match each place as a ZIP prefix.
    if (typed.empty())
        return 3;
    // Only the number of words is used from here on: it bounds how far into the label a match may
    // begin.
    const std::vector<std::string> cityWords = service::foldedWords(city);
    // City, state and ZIP code in one folded line, such as "long beach ca 90802", so a typed text
    // may run on from the city into the state and the ZIP code.
    const std::string label = folded(city + " " + state + " " + zip);
    // The tests run from the best kind of match to the worst, and the first that holds decides.
    // The ZIP code is tested alone because the label begins with the city.
    if (folded(zip).starts_with(typed))
        return 0;
    if (label.starts_with(typed))
        return 1;
    // The label from the second word of the city on, the third, …
    size_t start = 0;
    // Stops at the last word of the city, so a match never begins at the state or ZIP code: "hills
    // ca 902" finds Beverly Hills, while "ca 902" does not.
    for (size_t word = 1; word < cityWords.size(); ++word) {
        // Moves start just past the next space. In "long beach ca 90802" the space at 4 gives
        // start 5, the beginning of "beach". A space is found each time, as another city word
        // follows.
        start = label.find(' ', start) + 1;
        if (label.substr(start).starts_with(typed))
            return 2;
    }
    return 3;
}

// The places that a keyword finds by label, with how it finds each: those of the dataset's
// locations, then the gazetteer's ZIP codes that are none of them.
std::map<std::string, ExpectedPlace> placesFound(const service::Dataset &dataset, const std::string &keyword)
{
    // Folded once here because matchOf() expects its first argument folded already, while it folds
    // the city, state and ZIP code itself.
    const std::string typed = folded(keyword);
    // Keyed by the label as the service writes it, so locations that share a city, state and ZIP
    // code gather in one entry.
    std::map<std::string, ExpectedPlace> places;
    // Folded identities of the dataset's places. The labels would not do for the comparison below:
    // "San José" and "San Jose" differ as labels but are one place.
    std::set<std::string> datasetPlaces;
    for (const service::ImageLocation &location : dataset.locations) {
        const std::string city(location.city);
        const std::string state(location.stateCode);
        const std::string zip(location.zipCode);
        // operator[] creates the entry at the place's first location, with weight and coordinates
        // at zero, and finds it again for the later ones.
        ExpectedPlace &place = places[city + ", " + state + " " + zip];
        place.inDataset = true;
        ++place.weight;
        place.longitude += location.point.longitude;
        place.latitude += location.point.latitude;
        // Locations of one place have the same city, state and ZIP code, so each of them assigns
        // the same value. A dataset place is kept even when nothing matches (3); expectedLabels()
        // drops it.
        place.match = matchOf(typed, city, state, zip);
        datasetPlaces.insert(folded(city) + "|" + folded(state) + "|" + folded(zip));
    }
    // Turns the sums into means. An entry exists only because a location created it, so weight is
    // at least 1. Two locations at longitudes -121.89 and -121.87 give -121.88.
    for (auto &[label, place] : places) {
        place.longitude /= place.weight;
        place.latitude /= place.weight;
    }
    // Counts all ZIP codes of a city, including those that the keyword does not match or that the
    // dataset already has. The count must be complete before the next loop uses it as a weight,
    // hence two passes.
    std::map<std::string, int> zipCodesOfCity;
    for (const service::ZipCodePlace &zip : service::Gazetteer::unitedStates().places())
        ++zipCodesOfCity[folded(std::string(zip.city) + " " + std::string(zip.stateCode))];
    for (const service::ZipCodePlace &zip : service::Gazetteer::unitedStates().places()) {
        const std::string city(zip.city), state(zip.stateCode), code(zip.zipCode);
        const int match = matchOf(typed, city, state, code);
        // Unlike the dataset's places, gazetteer places that do not match are left out at once.
        // Those the dataset has are left out too, so that a place appears once, with the dataset's
        // spelling and centre.
        if (match == 3 || datasetPlaces.count(folded(city) + "|" + folded(state) + "|" + code))
            continue;
        // The weight is the number of ZIP codes of the whole city, so the ZIP codes of one city
        // tie on it and are then ordered by label.
        places[city + ", " + state + " " + code] = { match, false, zipCodesOfCity[folded(city + " " + state)],
                                                     zip.point.longitude, zip.point.latitude };
    }
    return places;
}

// The labels of the places that a keyword should find, best first: the dataset's by how it finds
// them, then more locations first, then by label; then the gazetteer's by how it finds them, then
// the cities with more ZIP codes first, then by label.
std::vector<std::string> expectedLabels(const std::map<std::string, ExpectedPlace> &places)
{
    // The tuple's fields are the sort criteria in order. False sorts before true, which puts the
    // dataset first, and the negated weight puts the larger one first. The last field carries the
    // label to print and settles what is still equal.
    std::vector<std::tuple<bool, int, int, std::string, std::string>> ranked;
    for (const auto &[label, place] : places) {
        if (place.match < 3)
            ranked.emplace_back(!place.inDataset, place.match, -place.weight,
                                place.inDataset ? label : folded(label), label);
    }
    // For "bea" in an imported list, Beaumont (match 1) comes before Long Beach 90802 (match 2,
    // two locations), then Long Beach 90803 and Seal Beach (match 2, one location each) by label.
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::string> labels;
    for (const auto &entry : ranked)
        labels.push_back(std::get<4>(entry));
    return labels;
}

} // namespace

// The fixture, the two flags, the doctor's ID and the published options are set once in
// initTestCase() and only read afterwards, so the tests do not depend on one another's order. A
// test that needs other data or settings starts a fixture of its own.
class tst_ServiceContract : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ServiceFixture> m_service;
    // Served from an NPPES import of the generated dataset, which keeps names, addresses, phone
    // numbers, specialties and location types, and none of the rest (languages, plans, flags,
    // hours, photos, education, appointments).
    bool m_nppes = false;
    // Served from a FHIR import of the generated dataset, which keeps all but the yes/no flags,
    // photos, ratings, appointments, biographies, ailments and a location's extra hours.
    bool m_fhir = false;
    // The ID in the generated dataset. initTestCase() replaces it when the directory was imported,
    // because an import identifies its doctors differently.
    QString m_myDoctor = u"5990"_s; // Elena M. Ruiz, next to the search origin
    // The options as the service publishes them, one set for each panel. They supply the defaults
    // of a search and the mapping from the client's property names to query parameters.
    SearchOptionsForType m_doctorOptions;
    SearchOptionsForType m_locationOptions;

    // The type selects both the way the answer is read and the options that go with it, so it must
    // agree with the class of the parameters passed in.
    SearchResponse search(SearchParameters &parameters, SearchResponseType type)
    {
        return test::searchAnswer(*m_service, parameters, type,
                                  type == SearchResponseType::doctors ? m_doctorOptions : m_locationOptions);
    }

    // Asks for typeahead as the client does and returns the suggestions in the order of the
    // answer. The status is not checked here; tests that care about it make the request
    // themselves.
    std::vector<TypeaheadSuggestion> suggestions(const QString &typed, bool doctors, bool locations)
    {
        const auto reply =
            m_service->get(TypeaheadParameters(typed, doctors, locations).typeaheadURL(m_service->baseUrl()));
        // The loop below runs over a part of this value, so it needs a name to stay alive until
        // the loop ends.
        const Json body = parsed(reply);
        std::vector<TypeaheadSuggestion> list;
        for (const Json &item : body["typeahead_results"])
            list.push_back(TypeaheadSuggestion::fromJson(test::parsed(item)));
        return list;
    }

    // The search a panel runs for a chosen suggestion: parameters with the published defaults, the
    // suggestion loaded into them, and for doctors the care-team list every selection adds.
    SearchResponse panelSearch(const TypeaheadSuggestion &suggestion, bool doctors)
    {
        if (doctors) {
            SearchDoctorsParameters parameters;
            // The order matters: the defaults go in first, so that what the suggestion brings is
            // loaded on top of them.
            parameters.initDefaults(m_doctorOptions);
            parameters.loadFromSuggestion(suggestion);
            parameters.set(u"myProviders"_s, Json::array({ m_myDoctor.toStdString() }));
            return search(parameters, SearchResponseType::doctors);
        }
        // The same steps for locations, without the care-team list, which belongs to doctor
        // searches only.
        SearchLocationsParameters parameters;
        parameters.initDefaults(m_locationOptions);
        parameters.loadFromSuggestion(suggestion);
        return search(parameters, SearchResponseType::locations);
    }

private Q_SLOTS:
    // Qt Test calls this before the first test function. The flags must be known before the _data
    // functions run, because those leave out rows that an import cannot satisfy.
    void initTestCase()
    {
        m_service = test::ServiceFixture::forContract();
        // With an external service both flags stay false whatever source is configured, so the
        // tests then expect the full generated directory.
        m_nppes = test::ServiceFixture::contractSource() == test::ServiceFixture::Source::nppes
            && !m_service->external();
        m_fhir = test::ServiceFixture::contractSource() == test::ServiceFixture::Source::fhir
            && !m_service->external();
        // The FHIR import's ID for the same doctor is the generated one with "P-" in front.
        if (m_fhir)
            m_myDoctor = u"P-5990"_s;
        if (m_nppes) {
            // The NPPES import knows doctors by NPI. The dataset is generated again here to look
            // up the NPI of doctor 5990, which relies on the generator giving the same result for
            // the same counts as the imported files were made from.
            const service::DatasetDraft draft = service::DatasetGenerator().generate(240, 40);
            const service::Dataset generated = service::Dataset::build(draft);
            m_myDoctor =
                QString::fromStdString(std::string(generated.doctors[*generated.findDoctor("5990")].npi));
        }
        // Read from the service rather than written down here, so the tests use the defaults and
        // parameter names that the client would receive.
        m_doctorOptions = SearchOptionsForType::fromJson(
            test::parsed(parsed(m_service->get("/api/v1/vozurive/doctors/options"))));
        m_locationOptions = SearchOptionsForType::fromJson(
            test::parsed(parsed(m_service->get("/api/v1/vozurive/locations/options"))));
    }

    void optionsCoverTheClientParameters()
    {
        // The codes are compared as JSON values, so the type counts too: the sort codes are
        // strings and the distance below is the number 25.
        QCOMPARE(m_doctorOptions.defaultSortOption()->code(), Json("APP"));
        QCOMPARE(m_locationOptions.defaultSortOption()->code(), Json("D"));
        QCOMPARE(m_doctorOptions.defaultDistanceOption()->code(), Json(25));
        // The row count the doctor panel sends holds every match of a realistic search.
        QVERIFY(m_doctorOptions.filterMapping().find(u"maxRows"_s)->defaultValue().get<int>() >= 1000);
        // Every parameter property of the client has a mapping, so every filter reaches the service.
        const SearchDoctorsParameters doctors;
        // Walks the client's own list of properties, so one that is added to the client without a
        // published mapping fails here under its name.
        for (const auto &[property, value] : doctors.properties().items())
            QVERIFY2(m_doctorOptions.filterMapping().find(QString::fromStdString(property)),
                     property.c_str());
        const SearchLocationsParameters locations;
        for (const auto &[property, value] : locations.properties().items())
            QVERIFY2(m_locationOptions.filterMapping().find(QString::fromStdString(property)),
                     property.c_str());
        // The detail screen's headers and the age group labels are published.
        for (const char *key :
             { "scheduling", "insurances", "seesPatients", "education", "seesNewborns", "seesInfantsToddlers",
               "seesChildren", "seesAdolescents", "seesAdults", "seesGeriatrics" })
            QVERIFY2(m_doctorOptions.fieldDescriptionOf(QString::fromLatin1(key)) != QLatin1String(key), key);
        // Code to label. The filter panel works with the label "Female" while the request carries
        // the code "F"; the service refuses the label as a gender. The nested pairs of strings
        // make a JSON object, not an array.
        QCOMPARE(m_doctorOptions.filterMapping().find(u"gender"_s)->valueMap(),
                 Json({ { "F", "Female" }, { "M", "Male" } }));
    }

    void doctorSearchFromTheClientsUrl()
    {
        SearchDoctorsParameters parameters;
        // The sort order, radius and row limit checked below all come from these defaults; the
        // test sets only the keyword and the care team.
        parameters.initDefaults(m_doctorOptions);
        parameters.set(u"keyword"_s, "family medicine");
        parameters.set(u"myProviders"_s, Json::array({ m_myDoctor.toStdString() }));
        const SearchResponse response = search(parameters, SearchResponseType::doctors);
        QVERIFY(!response.doctors().empty());
        QCOMPARE(response.sortOrderCode(), std::optional<QString>(u"APP"_s));
        QCOMPARE(response.maxRadiusMiles(), std::optional<qint64>(25));
        QVERIFY(response.doctors().size() <= 1000);
        // The care-team comparison in the loop would also hold if the doctor were missing from the
        // answer altogether, so the doctor's presence is recorded and checked after the loop.
        bool sawMine = false;
        std::optional<QDateTime> previous;
        for (const Doctor &doctor : response.doctors()) {
            QVERIFY(doctor.specialties().contains(u"Family Medicine"_s));
            QVERIFY(doctor.distanceMiles() <= 25.0);
            // Checks both directions: the one doctor on the list is marked and no other doctor is.
            QCOMPARE(doctor.onMyCareteam(), doctor.providerId() == m_myDoctor);
            sawMine = sawMine || doctor.onMyCareteam();
            // Soonest appointment first; doctors without one last. All lie in the future.
            if (doctor.soonestNewPatient()) {
                QVERIFY(*doctor.soonestNewPatient() > QDateTime::currentDateTimeUtc());
                // Equal times are allowed, as several doctors may share one. In an import without
                // appointments the branch is never entered and no order is checked.
                QVERIFY(!previous || *previous <= *doctor.soonestNewPatient());
                previous = doctor.soonestNewPatient();
            }
        }
        QVERIFY(sawMine);
    }

    void searchWithoutAnswerableWordsFindsNothingAndFailsNothing()
    {
        // The keyword decodes to '; DROP TABLE doctors; -- and is handled as words to look for
        // like any other text. None of the doctors has them, so the answer is an empty list with
        // status 200, not an error.
        const auto reply =
            m_service->get("/api/v1/vozurive/doctors?keyword=%27%3B%20DROP%20TABLE%20doctors%3B%20--"
                           "&max_rows=100000");
        QCOMPARE(reply.status, 200);
        const Json body = parsed(reply);
        QCOMPARE(body["matches"].size(), size_t(0));
        // A row count above the limit is lowered, not refused: 100000 is asked for and the
        // answer's criteria report 1000.
        QCOMPARE(body["criteria"]["max_rows"], Json(1000));
    }

    void filterNarrowsToItsCount_data()
    {
        // Each row names a filter by the client's property and the option's label, together with
        // the panel it belongs to.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("matchPointer"); // where each match shows the value; empty: not shown
        QTest::newRow("specialty") << "doctors"
                                   << "specialties"
                                   << "Family Medicine"
                                   << "/specialties";
        QTest::newRow("gender, pick one") << "doctors"
                                          << "gender"
                                          << "Female"
                                          << "/gender";
        QTest::newRow("location type") << "locations"
                                       << "locationType"
                                       << "Primary Care"
                                       << "/location_type_names";
        // The rows above need only what each source has. An NPPES import stops here with three
        // rows, a FHIR import further down with seven, and the generated directory runs all nine.
        if (m_nppes)
            return; // the rest is not in NPPES files
        QTest::newRow("language") << "doctors"
                                  << "languages"
                                  << "Spanish"
                                  << "/languages";
        // The pointer is empty because a match does not show its affiliations; the test then
        // compares the counts only.
        QTest::newRow("affiliation") << "doctors"
                                     << "affiliations"
                                     << "Reduvazo Medical Group"
                                     << "";
        QTest::newRow("accepting new patients") << "doctors"
                                                << "acceptNewPatients"
                                                << "true"
                                                << "/accept_new_patients";
        QTest::newRow("opens on weekends") << "locations"
                                           << "openWeekends"
                                           << "true"
                                           << "/open_when/weekends";
        if (m_fhir)
            return; // the yes/no flags are not in Plan-Net resources
        QTest::newRow("sees children") << "doctors"
                                       << "seesChildren"
                                       << "true"
                                       << "";
        QTest::newRow("walk-ins") << "locations"
                                  << "acceptWalkIns"
                                  << "true"
                                  << "/flags/accept_walk_ins";
    }

    void filterNarrowsToItsCount()
    {
        QFETCH(QString, kind);
        QFETCH(QString, property);
        QFETCH(QString, value);
        QFETCH(QString, matchPointer);
        const bool doctors = kind == QLatin1String("doctors");
        const auto type = doctors ? SearchResponseType::doctors : SearchResponseType::locations;
        // Held through the base class so that both panels go through the same steps below.
        std::unique_ptr<SearchParameters> parameters;
        if (doctors)
            parameters = std::make_unique<SearchDoctorsParameters>();
        else
            parameters = std::make_unique<SearchLocationsParameters>();
        parameters->initDefaults(doctors ? m_doctorOptions : m_locationOptions);
        // The filter counts describe the matches returned, not all that were found. The limit
        // therefore has to exceed the number of matches, or the filtered search could bring in
        // some that were never counted.
        parameters->set(u"maxRows"_s, 500);

        const SearchResponse all = search(*parameters, type);
        // The number shown beside the option before it is chosen. It is a promise about the next
        // search, which the rest of the test holds it to.
        const auto count = filterCount(all, property, value);
        QVERIFY2(count.has_value(), "the answer has a filter group for the property");
        QVERIFY(*count > 0);
        // The count must lie strictly between zero and all matches. Otherwise a filter that the
        // service ignored could still give the expected number.
        QVERIFY(*count < all.matchCount());

        // Set the filter the way the filter panel does, then search again.
        if (value == QLatin1String("true"))
            parameters->set(property, true);
        else if (property == QLatin1String("gender"))
            parameters->set(property, value.toStdString());
        else
            parameters->set(property, Json::array({ value.toStdString() }));
        const SearchResponse filtered = search(*parameters, type);
        // The filtered search must return as many matches as the unfiltered answer announced for
        // the option.
        QCOMPARE(filtered.matchCount(), *count);
        if (matchPointer.isEmpty())
            return;
        // What a match shows is not always what the filter was set to: a flag is the boolean true,
        // and gender "Female" appears as the code "F".
        const Json expected = value == QLatin1String("true") ? Json(true)
            : property == QLatin1String("gender")            ? Json("F")
                                                             : Json(value.toStdString());
        for (const Json &match : filtered.responseJson()["matches"]) {
            // at() throws when a match lacks the field, so an absent value cannot pass for a
            // matching one.
            const Json &shown = match.at(Json::json_pointer(matchPointer.toStdString()));
            // Fields with several values, such as specialties, need only contain the expected one;
            // single values must equal it.
            QVERIFY(shown.is_array() ? std::find(shown.begin(), shown.end(), expected) != shown.end()
                                     : shown == expected);
        }
    }

    void typeaheadSuggestionLeadsToTheDoctor_data()
    {
        QTest::addColumn<QString>("typed");
        // The three rows must lead to the same doctor. Case and accents do not count, and "ru el"
        // shows that the beginnings of words are enough, in any order.
        QTest::newRow("as written") << "elena ruiz";
        QTest::newRow("capitals and accent") << "ELENA RUÍZ";
        QTest::newRow("word prefixes") << "ru el";
    }

    void typeaheadSuggestionLeadsToTheDoctor()
    {
        QFETCH(QString, typed);
        const auto reply =
            m_service->get(TypeaheadParameters(typed, true, false).typeaheadURL(m_service->baseUrl()));
        QCOMPARE(reply.status, 200);
        std::vector<TypeaheadSuggestion> suggestions;
        const Json body = parsed(reply);
        for (const Json &item : body["typeahead_results"])
            suggestions.push_back(TypeaheadSuggestion::fromJson(test::parsed(item)));
        // The macro leaves the test when the list is empty, which the calls of back() below rely
        // on.
        QVERIFY(!suggestions.empty() && suggestions.size() <= 10);
        // The list ends with a suggestion to search for the typed text itself, given back
        // unchanged with its capitals and accents.
        QCOMPARE(suggestions.back().matchType(), u"keyword"_s);
        QCOMPARE(suggestions.back().matchString(), typed);
        // Looked up by ID instead of position, since other doctors may match the same text.
        const auto doctor = std::find_if(suggestions.begin(), suggestions.end(),
                                         [&](const TypeaheadSuggestion &s) { return s.id() == m_myDoctor; });
        QVERIFY(doctor != suggestions.end());
        QCOMPARE(doctor->groupDisplayName(), u"Doctor"_s);
        QVERIFY(doctor->distance().has_value());

        // Choosing the suggestion must bring up the doctor it names. No care-team list is set
        // here, so the doctor is found through the suggestion alone.
        SearchDoctorsParameters parameters;
        parameters.initDefaults(m_doctorOptions);
        parameters.loadFromSuggestion(*doctor);
        const SearchResponse response = search(parameters, SearchResponseType::doctors);
        QVERIFY(std::any_of(response.doctors().begin(), response.doctors().end(),
                            [&](const Doctor &d) { return d.providerId() == m_myDoctor; }));
    }

    void typeaheadHonoursItsIncludeFlags()
    {
        // Collects the group names offered for "ca" with the given flags. A set is enough, since
        // only presence and absence are tested.
        const auto groupsOf = [&](bool doctors, bool locations) {
            QSet<QString> groups;
            const auto reply = m_service->get(
                TypeaheadParameters(u"ca"_s, doctors, locations).typeaheadURL(m_service->baseUrl()));
            const Json body = parsed(reply);
            for (const Json &item : body["typeahead_results"])
                groups.insert(TypeaheadSuggestion::fromJson(test::parsed(item)).groupDisplayName());
            return groups;
        };
        // The group that must be present is checked before those that must be absent; an empty
        // answer would satisfy the absences on their own.
        const auto doctorGroups = groupsOf(true, false);
        QVERIFY(doctorGroups.contains(u"Specialty"_s));
        QVERIFY(!doctorGroups.contains(u"Location"_s));
        QVERIFY(!doctorGroups.contains(u"Location Type"_s));
        const auto locationGroups = groupsOf(false, true);
        QVERIFY(locationGroups.contains(u"Location Type"_s));
        QVERIFY(!locationGroups.contains(u"Doctor"_s));
        QVERIFY(!locationGroups.contains(u"Specialty"_s));
    }

    void everySuggestionFindsSomething_data()
    {
        // Rows without an offered suggestion are texts that match something the panel could not
        // show, such as the other panel's terms or places beyond the radius. Any suggestion made
        // for them still has to find something.
        QTest::addColumn<bool>("doctors");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("offered"); // a suggestion that must be among them; empty: none
        QTest::newRow("doctors: car") << true << "car"
                                      << "Cardiology";
        QTest::newRow("doctors: ped") << true << "ped"
                                      << "Pediatrics";
        QTest::newRow("doctors: lab, labor and delivery is no doctor's") << true << "lab"
                                                                         << "";
        QTest::newRow("doctors: cov, a location's service") << true << "cov"
                                                            << "";
        QTest::newRow("doctors: santa, practising beyond the radius") << true << "santa"
                                                                      << "";
        QTest::newRow("locations: car") << false << "car"
                                        << "Urgent Care";
        QTest::newRow("locations: long") << false << "long"
                                         << "North Long Beach Primary Care";
        QTest::newRow("locations: pha, pharmacies are not searched") << false << "pha"
                                                                     << "";
        QTest::newRow("locations: dem, a doctor's service") << false << "dem"
                                                            << "";
        QTest::newRow("locations: her") << false << "her"
                                        << "";
        QTest::newRow("locations: santa, beyond the radius") << false << "santa"
                                                             << "";
    }

    void everySuggestionFindsSomething()
    {
        QFETCH(bool, doctors);
        QFETCH(QString, typed);
        QFETCH(QString, offered);
        // Exactly one of the two include flags is set, as each panel asks for its own kind only.
        const auto list = suggestions(typed, doctors, !doctors);
        if (!offered.isEmpty())
            QVERIFY2(std::any_of(list.begin(), list.end(),
                                 [&](const TypeaheadSuggestion &s) { return s.matchString() == offered; }),
                     qPrintable(offered));
        // Runs over the whole list, including a closing suggestion for the typed keyword when
        // there is one. An empty list passes, unless the row names a suggestion that must be
        // offered.
        for (const TypeaheadSuggestion &suggestion : list) {
            // Uses the panel's default radius and row count, so a suggestion whose matches all lie
            // too far away fails here.
            const SearchResponse response = panelSearch(suggestion, doctors);
            QVERIFY2(response.matchCount() > 0, qPrintable(suggestion.toString()));
        }
    }

    void everyTermSuggestedForAKindFindsSomethingThere()
    {
        // Each term the dataset has, typed in full, on both panels.
        int offered = 0;
        // The kinds of term a suggestion can stand for on one panel or the other. Specialties and
        // location types are tried on both, although each belongs mainly to one.
        for (service::TermKind kind : { service::TermKind::specialty, service::TermKind::service,
                                        service::TermKind::ailment, service::TermKind::locationType }) {
            const service::ImageTermTable &terms = m_service->dataset().terms(kind);
            // Term IDs are the positions in the table, from 0 to size() - 1.
            for (service::TermId id = 0; id < terms.size(); ++id) {
                const QString name = QString::fromStdString(std::string(terms.name(id)));
                for (bool doctors : { true, false }) {
                    for (const TypeaheadSuggestion &suggestion : suggestions(name, doctors, !doctors)) {
                        // Keeps only suggestions that stand for the term itself. The keyword
                        // suggestion repeats the typed text and so has the same string; it is told
                        // apart by its type.
                        if (suggestion.matchString() != name || suggestion.matchType() == u"keyword")
                            continue;
                        ++offered;
                        QVERIFY2(panelSearch(suggestion, doctors).matchCount() > 0,
                                 qPrintable(u"%1 on %2"_s.arg(suggestion.toString(),
                                                              doctors ? "doctors" : "locations")));
                    }
                }
            }
        }
        // A term need not be offered on either panel, so the loop could end without having checked
        // anything. This makes sure that it did not.
        QVERIFY(offered > 0);
    }

    void countsDescribeTheReturnedMatches_data()
    {
        QTest::addColumn<bool>("doctors");
        QTest::addColumn<QString>("keyword");
        // The rows with a small limit are there to show that the counts follow what is returned,
        // not what was found.
        QTest::addColumn<int>("maxRows"); // 0: the panel's default
        QTest::newRow("doctors, broad keyword, default rows") << true << "care" << 0;
        QTest::newRow("doctors, narrow keyword, default rows") << true << "cardiology" << 0;
        QTest::newRow("doctors, fewer rows than matches") << true << "care" << 7;
        QTest::newRow("locations, default rows") << false << "care" << 0;
        QTest::newRow("locations, fewer rows than matches") << false << "care" << 3;
    }

    void countsDescribeTheReturnedMatches()
    {
        QFETCH(bool, doctors);
        QFETCH(QString, keyword);
        QFETCH(int, maxRows);
        std::unique_ptr<SearchParameters> parameters;
        if (doctors)
            parameters = std::make_unique<SearchDoctorsParameters>();
        else
            parameters = std::make_unique<SearchLocationsParameters>();
        parameters->initDefaults(doctors ? m_doctorOptions : m_locationOptions);
        parameters->set(u"keyword"_s, keyword.toStdString());
        // With 0 the property is left alone and keeps the published default from initDefaults().
        if (maxRows > 0)
            parameters->set(u"maxRows"_s, maxRows);
        const SearchResponse response =
            search(*parameters, doctors ? SearchResponseType::doctors : SearchResponseType::locations);
        const qint64 shown = response.matchCount();
        // The number of matches before the row limit cuts the list, which the service reports
        // beside the matches.
        const qint64 found = response.criteria()["total_matches"].get<qint64>();
        QVERIFY(shown > 0);
        // With a limit of 7, shown must be 7 if more were found. Without a limit of its own, the
        // search must return everything.
        QCOMPARE(shown, maxRows > 0 ? std::min<qint64>(found, maxRows) : found);
        // Makes sure that the limit really cut the list in these rows; otherwise the counts below
        // would be the same either way.
        if (maxRows > 0)
            QVERIFY2(found > maxRows, "the search finds more than it returns");

        // "All" counts each returned doctor, whatever the gender and even when it is unknown.
        if (doctors)
            QCOMPARE(filterCount(response, u"gender"_s, u"All"_s), std::optional<qint64>(shown));
        int flags = 0;
        for (const SearchResponseFilters &filter : response.filters()) {
            // Filters without children yield an empty vector, which skips the inner loop and
            // leaves the filter to the check of its own options below.
            for (const SearchResponseFilters &child :
                 filter.groupChildren().value_or(std::vector<SearchResponseFilters> {})) {
                // The options of a child filter divide the matches between them: each match counts
                // under exactly one, so the counts add up to the matches shown.
                qint64 both = 0;
                for (const SearchFilterOption &option : child.options())
                    both += option.count;
                QVERIFY2(both == shown, qPrintable(child.clientProperty()));
                ++flags;
            }
            // Options of other groups may overlap, as a doctor can have several specialties. Their
            // sum may exceed the matches shown, so only each count by itself is bounded.
            for (const SearchFilterOption &option : filter.options())
                QVERIFY2(option.count <= shown, qPrintable(filter.clientProperty() + ": " + option.value));
        }
        // Guards against an answer without child filters, for which the sum above would never have
        // been checked.
        QVERIFY(flags > 0);
    }

    void doctorsComeInTheRequestedOrder_data()
    {
        QTest::addColumn<QString>("sortCode");
        QTest::newRow("soonest appointment") << "APP";
        QTest::newRow("distance") << "D";
        QTest::newRow("name") << "N";
        QTest::newRow("rating") << "R";
    }

    // Every match in the order the sort code names, ties by the next criteria and then by the
    // doctor's place in the directory; a shorter answer holds the first of the same matches.
    void doctorsComeInTheRequestedOrder()
    {
        QFETCH(QString, sortCode);
        const service::Dataset &dataset = m_service->dataset();
        // The URL is written by hand to keep the sort code and the row count the only things that
        // vary; the radius of 50 miles brings in enough doctors for ties.
        const QString path = u"/api/v1/vozurive/doctors?max_radius_miles=50&sort_by_code="_s + sortCode;
        const Json all = parsed(m_service->get(path + u"&max_rows=1000"_s));
        // More than 25 are needed because 25 is one of the shorter lengths requested later.
        QVERIFY(all["matches"].size() > 25);
        // The limit of 1000 must not have cut this list, since it serves as the full order against
        // which the shorter answers are compared.
        QCOMPARE(all["criteria"]["total_matches"], Json(all["matches"].size()));

        struct Row
        {
            // The doctor's position in the dataset, which is the last criterion of each sort
            // order.
            uint32_t doctor;
            // Worked out from the coordinates instead of read from the answer, so the order is
            // checked against a distance that the answer did not supply.
            double miles;
        };
        std::vector<Row> rows;
        for (const Json &match : all["matches"]) {
            const auto doctor = dataset.findDoctor(match["provider_id"].get<std::string>());
            // A doctor may practise at several locations. The distance that counts is that of the
            // location shown in the match.
            const auto location = dataset.findLocation(match["address"]["location_id"].get<std::string>());
            QVERIFY(doctor && location);
            rows.push_back(
                { *doctor,
                  service::distanceMiles(service::searchOrigin, dataset.locations[*location].point) });
        }
        // Minutes from the start of the first day: 2 days and minute 540 make 2 * 1440 + 540 =
        // 3420. Doctors without an appointment get the largest int, which puts them last, and 64
        // bits keep the product from overflowing.
        const auto soonest = [&](const Row &r) {
            const service::ImageDoctor &d = dataset.doctors[r.doctor];
            return d.soonestDays ? int64_t(*d.soonestDays) * 1440 + d.soonestMinute
                                 : int64_t(std::numeric_limits<int>::max());
        };
        // Returns a reference because std::tie below binds to its arguments and would not accept a
        // temporary. The sorts whose keys are computed use std::make_tuple instead.
        const auto name = [&](const Row &r) -> const service::TextRef & {
            return dataset.doctors[r.doctor].sortName;
        };
        // Both parts are negated so that a smaller pair is better. An average of 4.8 becomes -4.8,
        // while a missing one becomes 1.0 and sorts after all real ratings; at equal averages the
        // higher count comes first.
        const auto rating = [&](const Row &r) {
            const service::Rating &x = dataset.doctors[r.doctor].rating;
            return std::make_pair(-x.average.value_or(-1.0), -x.count); // best first
        };
        // The complete expected order. Each branch ends with the doctor's position, so two
        // different doctors are never equal in it.
        const auto before = [&](const Row &a, const Row &b) {
            if (sortCode == u"D")
                return std::tie(a.miles, name(a), a.doctor) < std::tie(b.miles, name(b), b.doctor);
            if (sortCode == u"N")
                return std::tie(name(a), a.miles, a.doctor) < std::tie(name(b), b.miles, b.doctor);
            if (sortCode == u"R")
                return std::make_tuple(rating(a), a.miles, a.doctor)
                    < std::make_tuple(rating(b), b.miles, b.doctor);
            return std::make_tuple(soonest(a), a.miles, a.doctor)
                < std::make_tuple(soonest(b), b.miles, b.doctor);
        };
        // Comparing neighbours is enough for the whole list, as the order is transitive. It is
        // also strict, so the same row twice in succession fails too.
        for (size_t i = 1; i < rows.size(); ++i)
            QVERIFY2(before(rows[i - 1], rows[i]), qPrintable(u"match %1 comes too early"_s.arg(i - 1)));
        // Shorter answers, also those that end inside a run of matches equal in the sort's first
        // criterion.
        const auto sameFirstCriterion = [&](const Row &a, const Row &b) {
            if (sortCode == u"D")
                return a.miles == b.miles;
            if (sortCode == u"N")
                return name(a) == name(b);
            if (sortCode == u"R")
                return rating(a) == rating(b);
            return soonest(a) == soonest(b);
        };
        // The lengths of the shorter answers to request: a single match, 25, and up to ten more
        // that are taken from ties.
        std::vector<size_t> counts = { 1, 25 };
        // Rows i - 1 and i tie, so an answer of i rows ends between them: the first is its last
        // match and the second is left out. Only the later criteria decide which of the two stays.
        for (size_t i = 1; i < rows.size() && counts.size() < 12; ++i) {
            if (sameFirstCriterion(rows[i - 1], rows[i]))
                counts.push_back(i);
        }
        // Names may all differ, so that sort is exempt. For the others at least one tie must
        // exist, or the lengths chosen above would test nothing about them.
        QVERIFY2(sortCode == u"N" || counts.size() > 2, "the list has matches equal in the first criterion");
        for (const size_t count : counts) {
            const Json some = parsed(m_service->get(path + u"&max_rows="_s + QString::number(count)));
            // The total stays the same however few rows are requested.
            QCOMPARE(some["criteria"]["total_matches"], all["criteria"]["total_matches"]);
            QCOMPARE(some["matches"].size(), count);
            // A shorter answer must be the beginning of the full one, match by match, not just a
            // selection that is in order.
            for (size_t i = 0; i < count; ++i)
                QCOMPARE(some["matches"][i]["provider_id"], all["matches"][i]["provider_id"]);
        }
    }

    void photoUrlsStartWithTheServicesOwnAddress()
    {
        // Must come first: the imported directory has no photo URL, and the test dereferences it
        // below.
        if (m_nppes || m_fhir)
            QSKIP("an imported directory has no photos");
        const QString path = u"/api/v1/vozurive/detail?ID=5990"_s;
        // The request's Host field names another host. The photo URL must not be built from it,
        // which the comparison with the service's base URL shows.
        const auto asked = m_service->get(path, { { "Host", "evil.example" } });
        QCOMPARE(asked.status, 200);
        const Doctor doctor = *SearchDetailServiceResponse::fromJson(test::parsed(parsed(asked))).doctor();
        QVERIFY(doctor.urls().photoProfileUrl().has_value());
        QVERIFY2(doctor.urls().photoProfileUrl()->startsWith(m_service->baseUrl() + "/photos/"),
                 qPrintable(*doctor.urls().photoProfileUrl()));

        // A configured address is used as it is.
        service::ServerSettings settings = test::ServiceFixture::smallSettings();
        // Ends with a slash, yet the expected URL has a single one before "photos", so the two
        // parts must be joined without doubling it.
        settings.publicUrl = "https://search.example.org/vozurive/";
        test::ServiceFixture configured(20, 5, settings);
        // The same path and the same foreign Host field, so the configured address must win over
        // both the Host field and the address the service listens on.
        const auto reply = configured.get(path, { { "Host", "evil.example" } });
        const Doctor same = *SearchDetailServiceResponse::fromJson(test::parsed(parsed(reply))).doctor();
        QVERIFY2(same.urls().photoProfileUrl()->startsWith(
                     QLatin1String("https://search.example.org/vozurive/photos/doctors/")),
                 qPrintable(*same.urls().photoProfileUrl()));
    }

    void detailsAreReadByTheClient()
    {
        const auto doctorReply =
            m_service->get(SearchDetailServiceParameters(m_myDoctor).searchDetailURL(m_service->baseUrl()));
        QCOMPARE(doctorReply.status, 200);
        const auto doctorDetail = SearchDetailServiceResponse::fromJson(test::parsed(parsed(doctorReply)));
        QVERIFY(doctorDetail.doctor().has_value());
        const Doctor &doctor = *doctorDetail.doctor();
        QCOMPARE(doctor.wholeName(), u"Elena M. Ruiz, MD"_s);
        QVERIFY(doctor.hasLocations() && doctor.address().has_value());
        // An import has none of these or only some of them, so they are checked on the generated
        // directory alone.
        if (!m_nppes && !m_fhir) {
            QVERIFY(doctor.hasEducation() && doctor.offerScheduling() && doctor.hasAgesTreated());
            QVERIFY(doctor.attributes().bioHtml().value_or(QString()).startsWith(QLatin1String("<p>")));
            // The number of age groups whose labels optionsCoverTheClientParameters() looks up,
            // from newborns to geriatrics.
            QCOMPARE(doctor.agesTreated(m_doctorOptions).size(), 6);
        }

        // The ID comes from the doctor's own detail, so the second request follows the link that
        // the client would follow. Both kinds of detail use the same URL, and the ID alone decides
        // which one is answered.
        const QString locationId = doctor.locations().front().locationId().value();
        const auto locationReply =
            m_service->get(SearchDetailServiceParameters(locationId).searchDetailURL(m_service->baseUrl()));
        const auto locationDetail =
            SearchDetailServiceResponse::fromJson(test::parsed(parsed(locationReply)));
        QVERIFY(locationDetail.location().has_value());
        const Location &location = *locationDetail.location();
        QCOMPARE(location.locationId(), locationId);
        // NPPES files have no opening hours, so these are required of the other sources only.
        QVERIFY(location.hasProviders() && (m_nppes || location.hasHours()));
        // Closes the circle: the location reached from the doctor must list that doctor among its
        // providers.
        QVERIFY(std::any_of(location.providers().begin(), location.providers().end(),
                            [&](const LocationProvider &p) { return p.providerId() == m_myDoctor; }));
    }

    // The places that a typed city or ZIP code starts, at most ten: the dataset's first, each with
    // the centre of its locations, then the gazetteer's US ZIP codes, each with its point.
    void placesForATypedPrefix_data()
    {
        // An empty first means that no particular place is named; the full list is still compared
        // with the expected one.
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("count");
        // Every place's ZIP code starts with 9: the ten with the most locations.
        QTest::newRow("zip digit") << u"9"_s << u"Long Beach, CA 90802"_s << 10;
        // The gazetteer's 90802 is the dataset's place.
        QTest::newRow("zip") << u"90802"_s << u"Long Beach, CA 90802"_s << 1;
        // The dataset's Long Beach first, then the gazetteer's other Long Beach ZIP codes.
        QTest::newRow("city prefix") << u"long"_s << u"Long Beach, CA 90802"_s << 10;
        // No city of the dataset starts with "bea"; Long Beach has the most locations of those
        // with a word that does.
        QTest::newRow("later word") << u"bea"_s << u"Long Beach, CA 90802"_s << 10;
        // Folds to "bea", so it must give the same places as the row before it.
        QTest::newRow("case and accents") << u"BÉA"_s << u"Long Beach, CA 90802"_s << 10;
        // Reaches through the city and the state into the ZIP code; the comma disappears in
        // folding.
        QTest::newRow("label") << u"Long Beach, CA 908"_s << u"Long Beach, CA 90802"_s << 10;
        QTest::newRow("city letter") << u"s"_s << QString() << 10;
        // Only the gazetteer knows these.
        QTest::newRow("gazetteer zip") << u"06510"_s << u"New Haven, CT 06510"_s << 1;
        QTest::newRow("gazetteer zip prefix") << u"0651"_s << u"New Haven, CT 06510"_s << 10;
        // Cities whose names begin this way match equally well, so the number of ZIP codes decides
        // between them, and the lowest ZIP code of the winner comes first.
        QTest::newRow("gazetteer city") << u"Hartford"_s << u"Hartford, CT 06101"_s << 10;
        // Begins at the second word of the city and runs on through the state: "beverly hills ca
        // 90209" from its second word is "hills ca 90209".
        QTest::newRow("gazetteer later word") << u"hills ca 902"_s << u"Beverly Hills, CA 90209"_s << 5;
        QTest::newRow("nothing") << u"zzz"_s << QString() << 0;
        QTest::newRow("no letters or digits") << u"- ,"_s << QString() << 0;
    }

    void placesForATypedPrefix()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, first);
        QFETCH(int, count);
        const auto reply = m_service->get(placesPath(keyword));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.contentType, std::string("application/json"));
        const Json body = parsed(reply);
        // The answer holds nothing besides the list, which must be an array even when it is empty.
        QVERIFY(body.is_object() && body.size() == 1 && body["places"].is_array());
        const Json &answer = body["places"];

        // The expected places are worked out here from the dataset and the gazetteer, so the test
        // follows when the generated data changes.
        const auto places = placesFound(m_service->dataset(), keyword.toStdString());
        std::vector<std::string> expected = expectedLabels(places);
        // A row that expects ten must have at least ten candidates, which shows that the limit and
        // not a lack of places explains the number.
        if (count == 10)
            QVERIFY(expected.size() >= 10);
        // Only ever shortens: the smaller of the two sizes is taken, so no empty labels are added
        // to a list of fewer than ten.
        expected.resize(std::min<size_t>(expected.size(), 10));
        std::vector<std::string> labels;
        for (const Json &place : answer) {
            // The six fields read below: label, city, state, zip, longitude and latitude. A new
            // field has to be added here as well.
            QCOMPARE(place.size(), size_t(6));
            const std::string label = place["label"].get<std::string>();
            labels.push_back(label);
            QCOMPARE(label,
                     place["city"].get<std::string>() + ", " + place["state"].get<std::string>() + " "
                         + place["zip"].get<std::string>());
            // at() throws for a label that the keyword should not find, which ends the test
            // instead of comparing with an empty place.
            const ExpectedPlace &wanted = places.at(label);
            // Allows for rounding in the answer and in the mean: 1e-5 degrees of latitude is about
            // a metre.
            QVERIFY(std::abs(place["longitude"].get<double>() - wanted.longitude) < 1e-5);
            QVERIFY(std::abs(place["latitude"].get<double>() - wanted.latitude) < 1e-5);
        }
        // Compares the order as well as the places. Together with the next check it ties the
        // computed expectation to the number written in the row.
        QCOMPARE(labels, expected);
        QCOMPARE(labels.size(), size_t(count));
        if (!first.isEmpty())
            QCOMPARE(labels.front(), first.toStdString());
    }

    // The keyword's bound counts characters once the spaces around it are trimmed.
    void placesKeywordUpToSixtyFourCharacters_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("status");
        QTest::newRow("64 letters") << QString(64, u'a') << 200;
        // 68 characters as sent, 64 once the two spaces on either side are trimmed.
        QTest::newRow("64 letters in spaces") << u"  "_s + QString(64, u'a') + u"  "_s << 200;
        // 128 bytes in UTF-8, so a bound on bytes would refuse it.
        QTest::newRow("64 two-byte letters") << QString(64, u'é') << 200;
        // Each of these letters takes four bytes in UTF-8 and two units in a QString: 256 bytes
        // and 128 units, but 64 characters. Counting either bytes or units would refuse it.
        QTest::newRow("64 four-byte letters")
            << QString::fromStdU32String(std::u32string(64, U'\U0001D49C')) << 200;
        // One character too many, although its 130 bytes are fewer than those of the row above,
        // which is accepted.
        QTest::newRow("65 two-byte letters") << QString(65, u'é') << 400;
    }

    void placesKeywordUpToSixtyFourCharacters()
    {
        QFETCH(QString, keyword);
        QFETCH(int, status);
        const auto reply = m_service->get(placesPath(keyword));
        QCOMPARE(reply.status, status);
        const Json body = parsed(reply);
        // A refused keyword must not come with a list, and an accepted one must have it, even if
        // it is empty.
        QCOMPARE(body.contains("places"), status == 200);
    }

    // A dataset imported from a facility list has its places too.
    void placesOfAnImportedDataset()
    {
        // The rows are chosen for their places: Long Beach once in capitals, two locations in
        // 90802 and one in 90803, a city that begins with "Bea", and two in an accented San José.
        std::istringstream csv(
            "category,npi,name,address,city,state,zip,latitude,longitude,phone\n"
            "Hospital,,HARBOR GENERAL,1 PINE AVE,LONG BEACH,CA,90802,33.77,-118.19,\n"
            "Urgent Care,,Shore Urgent Care,2 Ocean Blvd,Long Beach,CA,90802,33.79,-118.17,\n"
            "Dialysis Center,,Bay Kidney Care,3 Bay St,Long Beach,CA,90803,33.76,-118.13,\n"
            "Pediatrics,,Seal Clinic,4 Main St,Seal Beach,CA,90740,33.74,-118.10,\n"
            "Hospital,,Pass Medical,5 Oak Ave,Beaumont,CA,92223,33.93,-116.98,\n"
            "Hospital,,Valley Medical,6 Elm St,San José,CA,95112,37.35,-121.89,\n"
            "Urgent Care,,Alum Rock Urgent Care,7 First St,San José,CA,95112,37.33,-121.87,\n");
        const service::FacilityList list = service::FacilityImporter::parse(csv);
        QCOMPARE(list.facilities.size(), size_t(7));
        // The generator makes 20 doctors and places them at the imported facilities, so the places
        // come from the list above.
        const test::ServiceFixture imported(service::DatasetGenerator().generate(20, list.facilities));
        const auto labelsFor = [&](const QString &keyword) {
            std::vector<std::string> labels;
            const Json body = parsed(imported.get(placesPath(keyword)));
            for (const Json &place : body["places"])
                labels.push_back(place["label"].get<std::string>());
            return labels;
        };
        // The imported places first, then the gazetteer's ZIP codes that are none of them.
        const auto startsWith = [](const std::vector<std::string> &labels,
                                   const std::vector<std::string> &first) {
            // The sizes are compared first, because std::equal reads as many labels as first has
            // and would run past the end of a shorter list.
            return labels.size() >= first.size() && std::equal(first.begin(), first.end(), labels.begin());
        };
        const std::vector<std::string> bea = labelsFor(u"bea"_s);
        // Beaumont matches at its first word and leads. Long Beach 90802 has two locations,
        // counting the row in capitals, and the last two have one each and follow by label.
        QVERIFY(startsWith(bea,
                           { "Beaumont, CA 92223", "Long Beach, CA 90802", "Long Beach, CA 90803",
                             "Seal Beach, CA 90740" }));
        QCOMPARE(bea.size(), size_t(10));
        // The first entry after the four imported places: in the gazetteer too, a city that begins
        // with the text comes before those with a later word that does.
        QCOMPARE(bea[4], std::string("Beaumont, TX 77701"));
        // 90802 has two locations and 90803 one. The gazetteer's ZIP codes of the same city tie on
        // everything but the label and so follow in numerical order. Nine places match, fewer than
        // the limit.
        QCOMPARE(labelsFor(u"9080"_s),
                 (std::vector<std::string> {
                     "Long Beach, CA 90802", "Long Beach, CA 90803", "Long Beach, CA 90801",
                     "Long Beach, CA 90804", "Long Beach, CA 90805", "Long Beach, CA 90806",
                     "Long Beach, CA 90807", "Long Beach, CA 90808", "Long Beach, CA 90809" }));
        // The gazetteer's San Jose, CA 95112 is the imported San José, CA 95112: there once.
        const Json sanJose = parsed(imported.get(placesPath(u"san jose"_s)))["places"];
        QCOMPARE(sanJose.size(), size_t(10));
        QCOMPARE(sanJose[0]["label"], Json("San José, CA 95112"));
        QCOMPARE(sanJose[0]["city"], Json("San José"));
        // The centre of the two imported locations: the mean of -121.89 and -121.87, and below
        // that of 37.35 and 37.33. The gazetteer's own point for the ZIP code is not used.
        QCOMPARE(sanJose[0]["longitude"].get<double>(), -121.88);
        QCOMPARE(sanJose[0]["latitude"].get<double>(), 37.34);
        // The rest come from the gazetteer, which spells the city without the accent. None may
        // repeat the ZIP code of the imported place.
        for (size_t i = 1; i < sanJose.size(); ++i) {
            QVERIFY(sanJose[i]["label"].get<std::string>().starts_with("San Jose, CA 95"));
            QVERIFY(sanJose[i]["zip"] != Json("95112"));
        }
    }

    // An imported directory's records say when their source last changed them, and some doctors'
    // sources do not say their gender: details carry the date only where it is known, and a doctor
    // of unknown gender is counted under neither choice of the gender filter.
    void directoryDatesAndUnknownGendersReachTheClient()
    {
        // The draft is altered before the service is built from it, which stands in for an import
        // whose source has dates and gaps.
        service::DatasetDraft dataset = service::DatasetGenerator().generate(60, 8);
        dataset.doctors[0].lastUpdated = "2025-01-02";
        // A doctor in the draft refers to locations by their position, so this dates the first
        // location of the dated doctor.
        dataset.locations[dataset.doctors[0].locations.front()].lastUpdated = "2024-11-30";
        size_t unknown = 0;
        // Doctors 1, 4, 7 and so on up to 58, which makes 20 of the 60. Doctors 0 and 2, used for
        // the dates, keep their gender.
        for (size_t i = 1; i < dataset.doctors.size(); i += 3, ++unknown)
            dataset.doctors[i].gender = 'U';
        const test::ServiceFixture imported(dataset);
        const auto detailOf = [&](const std::string &id) {
            const auto reply = imported.get(SearchDetailServiceParameters(QString::fromStdString(id))
                                                .searchDetailURL(imported.baseUrl()));
            return parsed(reply);
        };

        const Json dated = detailOf(dataset.doctors[0].id);
        QCOMPARE(dated["detail"]["last_updated"], Json("2025-01-02"));
        const Doctor doctor = *SearchDetailServiceResponse::fromJson(test::parsed(dated)).doctor();
        QCOMPARE(doctor.directoryUpdated(), std::optional(QDate(2025, 1, 2)));
        const Json location = detailOf(dataset.locations[dataset.doctors[0].locations.front()].id);
        QCOMPARE(location["detail"]["last_updated"], Json("2024-11-30"));
        QCOMPARE(SearchDetailServiceResponse::fromJson(test::parsed(location)).location()->directoryUpdated(),
                 std::optional(QDate(2024, 11, 30)));
        // Without a date the field is left out altogether, not sent as null or as an empty text.
        const Json undated = detailOf(dataset.doctors[2].id);
        QVERIFY(!undated["detail"].contains("last_updated"));

        const Json genderless = detailOf(dataset.doctors[1].id);
        // The gender, in contrast, stays in the answer as null, and the client's reader turns it
        // into an absent value.
        QVERIFY(genderless["detail"]["attributes"]["gender"].is_null());
        QVERIFY(
            !SearchDetailServiceResponse::fromJson(test::parsed(genderless)).doctor()->attributes().gender());

        SearchDoctorsParameters parameters;
        parameters.initDefaults(m_doctorOptions);
        // Rows and radius are both set wide enough to return all 60 doctors, since the counts
        // describe only what is returned.
        parameters.set(u"maxRows"_s, 500);
        parameters.set(u"maxRadiusMiles"_s, 500);
        // The URL is built and read here because search() asks the shared service, not this one.
        const auto reply =
            imported.get(parameters.searchDoctorsURL(imported.baseUrl(), m_doctorOptions.filterMapping()));
        const SearchResponse all =
            SearchResponse::fromJson(std::nullopt, SearchResponseType::doctors, test::parsed(parsed(reply)));
        QCOMPARE(all.matchCount(), qint64(dataset.doctors.size()));
        // A missing filter option gives -1, which the next check refuses, so it cannot be mistaken
        // for a count.
        const qint64 female = filterCount(all, u"gender"_s, u"Female"_s).value_or(-1);
        const qint64 male = filterCount(all, u"gender"_s, u"Male"_s).value_or(-1);
        QVERIFY(female > 0 && male > 0);
        // 60 doctors less the 20 of unknown gender leaves 40 for the two options together.
        QCOMPARE(female + male, all.matchCount() - qint64(unknown));
        // The unknown ones still belong to "All", which therefore counts 60 and not the sum of the
        // other two.
        QCOMPARE(filterCount(all, u"gender"_s, u"All"_s), std::optional<qint64>(all.matchCount()));
    }

    // A ZIP+4, or the beginning of one, finds its ZIP code's place.
    void placesOfAZipPlusFour_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("label");
        QTest::newRow("with dash") << u"06510-1234"_s << u"New Haven, CT 06510"_s;
        QTest::newRow("begun") << u"06510-1"_s << u"New Haven, CT 06510"_s;
        // Without a separator the first five digits are the ZIP code and the rest the extension.
        QTest::newRow("run together") << u"902101234"_s << u"Beverly Hills, CA 90210"_s;
        QTest::newRow("dataset place") << u"90802 0001"_s << u"Long Beach, CA 90802"_s;
    }

    void placesOfAZipPlusFour()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, label);
        // The labels are written out because placesFound() works by prefixes alone: "06510 1234"
        // is longer than any ZIP code and would find nothing there.
        const Json body = parsed(m_service->get(placesPath(keyword)));
        QCOMPARE(body["places"].size(), size_t(1));
        QCOMPARE(body["places"][0]["label"].get<std::string>(), label.toStdString());
    }

    void unknownDetailIsNotFound()
    {
        // The ID holds characters with a meaning in URLs. Unless the client encodes them, "&"
        // would begin another parameter and "#" would cut off the rest, and the service would look
        // for "no" instead.
        const auto reply = m_service->get(
            SearchDetailServiceParameters(u"no&such#id"_s).searchDetailURL(m_service->baseUrl()));
        QCOMPARE(reply.status, 404);
        const Json body = parsed(reply);
        QVERIFY(body.contains("error") && !body.contains("detail"));
    }

    void badRequestsAnswerJsonErrors_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("status");
        const QString doctors = u"/api/v1/vozurive/doctors?"_s;
        QTest::newRow("unknown parameter") << doctors + "bogus=1" << 400;
        QTest::newRow("not a number") << doctors + "longitude=abc" << 400;
        QTest::newRow("longitude out of range") << doctors + "longitude=-200" << 400;
        QTest::newRow("radius not whole") << doctors + "max_radius_miles=2.5" << 400;
        QTest::newRow("not a boolean") << doctors + "accept_new_patients=yes" << 400;
        QTest::newRow("unknown sort code") << doctors + "sort_by_code=XYZ" << 400;
        // APP is a valid code for doctors, but each kind of search accepts its own sort codes
        // only. The gender row below makes the same point for filters.
        QTest::newRow("doctor sort for locations") << "/api/v1/vozurive/locations?sort_by_code=APP" << 400;
        QTest::newRow("unknown gender code") << doctors + "gender=Female" << 400;
        QTest::newRow("doctor filter for locations") << "/api/v1/vozurive/locations?gender=F" << 400;
        QTest::newRow("keyword twice") << doctors + "keyword=a&keyword=b" << 400;
        QTest::newRow("keyword too long") << doctors + "keyword=" + QString(201, u'a') << 400;
        QString many;
        // Counts from 0 to 50 inclusive, which makes 51 values. Each begins with "&", so mid(1)
        // drops the first one after the "?".
        for (int i = 0; i <= 50; ++i)
            many += u"&specialties=s%1"_s.arg(i);
        QTest::newRow("too many list values") << doctors + many.mid(1) << 400;
        // The bytes FF and FE occur nowhere in valid UTF-8, so the keyword cannot be decoded to
        // text.
        QTest::newRow("invalid UTF-8") << doctors + "keyword=%FF%FE" << 400;
        QTest::newRow("control character") << doctors + "keyword=a%0Ab" << 400;
        QTest::newRow("typeahead without keyword") << "/api/v1/vozurive/typeahead?max_rows=5" << 400;
        QTest::newRow("detail without ID") << "/api/v1/vozurive/detail?longitude=1.0" << 400;
        QTest::newRow("options with a query") << "/api/v1/vozurive/doctors/options?x=1" << 400;
        const QString places = u"/api/v1/vozurive/places?"_s;
        // chopped(1) takes off the "?" too, so this request has no query at all, while the next
        // one has the parameter with an empty value.
        QTest::newRow("places without keyword") << places.chopped(1) << 400;
        QTest::newRow("places with an empty keyword") << places + "keyword=" << 400;
        // Two encoded spaces, which leave nothing once trimmed and so count as an empty keyword.
        QTest::newRow("places with a blank keyword") << places + "keyword=%20%20" << 400;
        QTest::newRow("places keyword too long") << places + "keyword=" + QString(65, u'a') << 400;
        QTest::newRow("places keyword twice") << places + "keyword=a&keyword=b" << 400;
        QTest::newRow("places unknown parameter") << places + "keyword=a&max_rows=5" << 400;
        QTest::newRow("unknown path") << "/api/v1/vozurive/nothing" << 404;
    }

    void badRequestsAnswerJsonErrors()
    {
        QFETCH(QString, target);
        QFETCH(int, status);
        const auto reply = m_service->get(target);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.contentType, std::string("application/json"));
        const Json body = parsed(reply);
        // An error must not look like an answer, so it may not carry a list of matches, not even
        // an empty one.
        QVERIFY(body.is_object() && body["error"].is_string() && !body.contains("matches"));
    }

    void photosAreServedAtTheirUrls()
    {
        if (m_nppes || m_fhir)
            QSKIP("an imported directory has no photos");
        SearchDoctorsParameters parameters;
        parameters.initDefaults(m_doctorOptions);
        parameters.set(u"maxRows"_s, 500);
        const SearchResponse response = search(parameters, SearchResponseType::doctors);
        // Takes the first doctor that has a photo, as the URL is optional for each of them.
        const auto withPhoto =
            std::find_if(response.doctors().begin(), response.doctors().end(),
                         [](const Doctor &d) { return d.urls().photoProfileUrl().has_value(); });
        QVERIFY(withPhoto != response.doctors().end());
        // Requests the URL just as the search answer gave it, so the address and the path are both
        // put to the test.
        const auto reply = m_service->get(*withPhoto->urls().photoProfileUrl());
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.contentType, std::string("image/svg+xml"));
        QVERIFY(reply.body.find("<svg") != std::string::npos);
        // A number that no doctor has must be refused instead of answered with a substitute
        // picture.
        QCOMPARE(m_service->get(u"/photos/doctors/999999.svg"_s).status, 404);
    }

    void everyRequestIsLoggedWithoutItsQuery()
    {
        // The answer itself does not matter here, only the line that the request leaves in the
        // log.
        m_service->get(u"/api/v1/vozurive/doctors?keyword=diabetes"_s);
        // The line is written once the answer has gone out, so it may come a moment after it.
        const auto logged = [this] {
            // Looks for a line that begins with method, path and status. As the status follows the
            // path directly, a line that still had "?keyword=" after the path would not match.
            // rfind() with position 0 tests for a beginning.
            const auto lines = m_service->log();
            return std::any_of(lines.begin(), lines.end(), [](const std::string &line) {
                return line.rfind("GET /api/v1/vozurive/doctors 200 ", 0) == 0
                    && line.find(" ms") != std::string::npos;
            });
        };
        // Asks again and again until the line is there, for at most two seconds, instead of
        // sleeping for a fixed time.
        QTRY_VERIFY_WITH_TIMEOUT(logged(), 2000);
        // Read again after the wait, so that the new line is among those searched for the keyword.
        const auto lines = m_service->log();
        QVERIFY(std::none_of(lines.begin(), lines.end(), [](const std::string &line) {
            return line.find("diabetes") != std::string::npos;
        }));
    }
};

// Runs the tests with a core application and no graphical one. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_ServiceContract)
#include "tst_ServiceContract.moc"
