/*
 * Checks the parameter sets from which the service's search, typeahead and detail URLs are built.
 * A search test creates doctor or location parameters, writes values by property name, and then
 * looks at the properties or builds a URL with field mappings, which decide what is sent, under
 * which name and in which form. Tests that cover both kinds work through the common base class and
 * cast down only for the URL call. Clearing, defaults, suggestions and typed writes are checked as
 * changes to the same ordered properties, where a value that goes away becomes null and its key
 * keeps its place. Typeahead and detail requests take no mappings and have a fixed parameter
 * order.
 */
#include "core/log/VozuriveError.h"
#include "core/options/SearchFieldMappings.h"
#include "core/options/SearchOptionsForType.h"
#include "core/search/ParameterChoice.h"
#include "core/search/SearchDetailServiceParameters.h"
#include "core/search/SearchDoctorsParameters.h"
#include "core/search/SearchLocationsParameters.h"
#include "core/search/SearchOrigin.h"
#include "core/search/TypeaheadParameters.h"
#include "core/search/TypeaheadSuggestion.h"
#include "support/Fixtures.h"
#include "support/LogCapture.h"
#include "support/ParsedJson.h"

#include <QtTest>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

// Has no trailing slash, because the paths added to it begin with one.
const QString kHost = u"https://search.example.org"_s;

// Inserts the entries in the order they stand in the JSON text, which the URL tests rely on: that
// order becomes the order of the query parameters.
SearchFieldMappings mappingsFrom(const char *jsonText)
{
    SearchFieldMappings mappings;
    const Json entries = Json::parse(jsonText);
    for (const auto &[name, entry] : entries.items())
        mappings.insert(SearchFieldMap::fromJson(QString::fromStdString(name), test::parsed(entry)));
    return mappings;
}

// Any kind other than "doctors" gives location parameters, so a misspelt kind in a row would
// quietly test locations.
std::unique_ptr<SearchParameters> parametersOf(const QString &kind)
{
    if (kind == u"doctors")
        return std::make_unique<SearchDoctorsParameters>();
    return std::make_unique<SearchLocationsParameters>();
}

// Applies every entry of a JSON object with the index write.
void assign(SearchParameters &parameters, const char *jsonText)
{
    // Names the parameters don't know are accepted too; set adds them at the end.
    const Json values = Json::parse(jsonText);
    for (const auto &[name, value] : values.items())
        parameters.set(QString::fromStdString(name), value);
}

// Despite the name, initDefaults uses these options for location parameters as well.
SearchOptionsForType doctorOptions()
{
    return SearchOptionsForType::fromJson(test::parsed(test::fixtureJson(u"search/doctor_options.json"_s)));
}

// Property names written as plain literals.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *name : list)
        result.append(QString::fromLatin1(name));
    return result;
}

// Only the match type and match string vary; the rest is filler. The match string fills two of the
// arguments, so the tests don't depend on which of them is read.
TypeaheadSuggestion suggestion(const QString &matchType, const QString &matchString)
{
    return TypeaheadSuggestion(u"group"_s, u"Group"_s, matchString, u"id-1"_s, u"field"_s, matchString, 1,
                               matchType, std::nullopt);
}

} // namespace

class tst_SearchParameters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The keys column lists all properties of a new object, including those that are null, while
    // the text column shows only those with a value. Comparing both pins the initial state and its
    // order.
    void initialPropertiesInOrder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("text");
        // Both kinds begin with these properties in this order; their own properties follow.
        const QStringList common =
            names({ "longitude", "latitude", "maxRows", "maxRadiusMiles", "sortByCode", "outputMode",
                    "includeMetadata", "keyword", "nameMatch", "locationName", "locationType", "specialties",
                    "services", "ailments", "insurances", "languages" });
        // maxRows and the filters are missing here because they start as null and toString skips
        // nulls. The placeholder takes the initial sort code, which is APP for doctors and D for
        // locations.
        const QString commonText =
            u"longitude: -118.18131, latitude: 33.78091, maxRadiusMiles: 100, sortByCode: %1, "
            "outputMode: for_app_list, includeMetadata: false"_s;
        QTest::newRow("doctors") << u"doctors"_qs
                                 << common
                + names({ "showOnlyClosestResults", "gender", "affiliations", "isPCP", "isSpecialist",
                          "hasVideoProfile", "usesHealthSystemsEmr", "seesNewborns", "seesInfantsToddlers",
                          "seesChildren", "seesAdolescents", "seesAdults", "seesGeriatrics", "openScheduling",
                          "acceptNewPatients", "videoVisits", "tytocareVisits", "appointmentTypes",
                          "myProviders" })
                                 << commonText.arg(u"APP"_qs) + u", showOnlyClosestResults: false"_qs;
        QTest::newRow("locations") << u"locations"_qs
                                   << common
                + names({ "includeLocations", "includePharmacies", "acceptWalkIns", "onsiteImaging",
                          "onsiteLabDraws", "openNow", "openBefore8", "openAfter5", "openTodayBefore8",
                          "openTodayAfter5", "openWeekends", "holdMyPlace" })
                                   << commonText.arg(u"D"_qs)
                + u", includeLocations: true, includePharmacies: false"_qs;
    }

    void initialPropertiesInOrder()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, keys);
        QFETCH(QString, text);
        const auto parameters = parametersOf(kind);
        QStringList actualKeys;
        for (const auto &[key, value] : parameters->properties().items())
            actualKeys.append(QString::fromStdString(key));
        QCOMPARE(actualKeys, keys);
        QCOMPARE(parameters->toString(), text);
        // The number type matters as well as the value, since it decides the text in a URL: an
        // integer is written as 100, a whole double as 100.0.
        QVERIFY(parameters->properties()["longitude"].is_number_float());
        QVERIFY(parameters->properties()["maxRadiusMiles"].is_number_integer());
    }

    void indexReadAndWrite()
    {
        SearchLocationsParameters parameters;
        // Reading an unknown name gives null instead of an error.
        QVERIFY(parameters[u"noSuchProperty"_qs].is_null());
        // specialties is a known property, so it is filled in place; extra isn't, so it goes to
        // the end. The text below shows both: specialties stands before includeLocations, and
        // extra comes last.
        parameters.set(u"specialties"_qs, Json::array({ "A", "B" }));
        parameters.set(u"extra"_qs, "x");
        QCOMPARE(parameters[u"specialties"_qs], Json::array({ "A", "B" }));
        QCOMPARE(QString::fromStdString(parameters.properties().back().get<std::string>()), u"x"_qs);
        QVERIFY(parameters.toString().endsWith(
            u"includeMetadata: false, specialties: [A, B], includeLocations: true, includePharmacies: false, extra: x"_qs));
    }

    // The query column holds only what follows the question mark. Values are written over the
    // initial ones, so a mapped property that a row doesn't set is sent with its initial value.
    void queryURL_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("mappings");
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<QString>("query");

        const QByteArray originSortKeyword =
            R"({"longitude": {"criteriaProperty": "lon", "dataType": "float"},
            "sortByCode": {"criteriaProperty": "sort_by_code", "dataType": "string"},
            "keyword": {"dataType": "string"}})";
        // The order comes from the mappings, not from the properties, and only mapped properties
        // are sent: latitude has a value but is left out. keyword has no criteriaProperty and goes
        // under its own name.
        QTest::newRow("mapped properties in map order")
            << u"doctors"_qs << originSortKeyword << QByteArray(R"({"keyword": "heart care"})")
            << u"lon=-118.18131&sort_by_code=APP&keyword=heart%20care"_qs;
        // nameMatch is null and stands between two properties with values, so a separator written
        // for it would show up as a doubled ampersand.
        QTest::newRow("absent mapped value adds no separator")
            << u"locations"_qs
            << QByteArray(R"({"keyword": {"dataType": "string"}, "nameMatch": {"dataType": "string"},
                             "languages": {"dataType": "string[]"}})")
            << QByteArray(R"({"keyword": "a", "languages": ["b"]})") << u"keyword=a&languages=b"_qs;
        // Items are encoded one by one and the parameter name is repeated, so the comma inside
        // "Ear, Nose & Throat" can't be mistaken for a list separator.
        QTest::newRow("list gives one pair per item")
            << u"doctors"_qs
            << QByteArray(R"({"specialties": {"criteriaProperty": "specialty", "dataType": "string[]"}})")
            << QByteArray(R"({"specialties": ["Family Medicine", "Ear, Nose & Throat"]})")
            << u"specialty=Family%20Medicine&specialty=Ear%2C%20Nose%20%26%20Throat"_qs;
        // The empty list comes first on purpose: the query must not begin with an ampersand.
        QTest::newRow("empty list adds nothing")
            << u"doctors"_qs
            << QByteArray(R"({"specialties": {"dataType": "string[]"}, "keyword": {"dataType": "string"}})")
            << QByteArray(R"({"specialties": [], "keyword": "k"})") << u"keyword=k"_qs;
        // A list mapping also accepts a plain text and sends it as a single pair.
        QTest::newRow("single value of a list mapping")
            << u"locations"_qs << QByteArray(R"({"locationType": {"dataType": "string[]"}})")
            << QByteArray(R"({"locationType": "Urgent Care"})") << u"locationType=Urgent%20Care"_qs;
        // The question mark stays even when no parameter follows it.
        QTest::newRow("nothing mapped") << u"doctors"_qs << QByteArray("{}") << QByteArray("{}") << QString();
        // The number's own type decides its text, so 100.0 keeps its decimal part. The two
        // booleans aren't set by the row and show their initial values, false and true.
        QTest::newRow("numbers and booleans as text")
            << u"locations"_qs
            << QByteArray(R"({"maxRows": {"dataType": "int"}, "maxRadiusMiles": {"dataType": "float"},
                             "includeMetadata": {"criteriaProperty": "include_metadata", "dataType": "boolean"},
                             "includeLocations": {"dataType": "boolean"}})")
            << QByteArray(R"({"maxRows": 50, "maxRadiusMiles": 100.0})")
            << u"maxRows=50&maxRadiusMiles=100.0&include_metadata=false&includeLocations=true"_qs;
        // Small numbers are written in plain decimals, never with an exponent: 1e-7 becomes
        // 0.0000001.
        QTest::newRow("numbers are not percent-encoded")
            << u"doctors"_qs << QByteArray(R"({"latitude": {"dataType": "float"}})")
            << QByteArray(R"({"latitude": 1e-7})") << u"latitude=0.0000001"_qs;
        // Shown values are turned back into their keys before sending. "Female" matches F and W,
        // and the later one is used. List items are mapped separately: "South" becomes 2, while
        // "East" isn't in the map and is sent unchanged.
        QTest::newRow("value map, last matching entry wins")
            << u"doctors"_qs
            << QByteArray(
                   R"({"gender": {"dataType": "string", "valueMap": {"F": "Female", "W": "Female", "M": "Male"}},
                             "affiliations": {"dataType": "string[]", "valueMap": {"1": "North", "2": "South"}}})")
            << QByteArray(R"({"gender": "Female", "affiliations": ["South", "East"]})")
            << u"gender=W&affiliations=2&affiliations=East"_qs;
        // Texts are encoded as UTF-8, so é becomes %C3%A9. The marks left as they are match those
        // that JavaScript's encodeURIComponent leaves, while & = # / + and % are escaped.
        QTest::newRow("percent-encoding of texts")
            << u"doctors"_qs << QByteArray(R"({"keyword": {"dataType": "string"}})")
            << QByteArray("{\"keyword\": \"Z\u00e9-_.!~*'()&=#/+%\"}")
            << u"keyword=Z%C3%A9-_.!~*'()%26%3D%23%2F%2B%25"_qs;
    }

    void queryURL()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, mappings);
        QFETCH(QByteArray, values);
        QFETCH(QString, query);
        const auto parameters = parametersOf(kind);
        assign(*parameters, values.constData());
        const SearchFieldMappings fieldMappings = mappingsFrom(mappings.constData());
        // Capturing starts once the parameters and mappings are ready, so the single entry
        // expected below belongs to the URL call.
        test::LogCapture log;
        QString url;
        QString path;
        // The cast relies on parametersOf having made the type that kind names, so both places
        // must treat kind the same way.
        if (kind == u"doctors") {
            url = static_cast<SearchDoctorsParameters &>(*parameters).searchDoctorsURL(kHost, fieldMappings);
            path = u"/api/v1/vozurive/doctors"_qs;
        } else {
            url = static_cast<SearchLocationsParameters &>(*parameters)
                      .searchLocationsURL(kHost, fieldMappings);
            path = u"/api/v1/vozurive/locations"_qs;
        }
        QCOMPARE(url, kHost + path + u'?' + query);
        QCOMPARE(log.plainEntries().size(), 1);
        // The blank after the URL proves that the logged URL ends there. The rest of the entry is
        // left open.
        QVERIFY(log.plainEntries().first().startsWith(u"SearchURL: "_qs + url + u' '));
    }

    // In these rows the property has a value but its mapping can't send it. The whole message is
    // compared, including the property name and the offending value where it gives them.
    void queryURLFailures_data()
    {
        QTest::addColumn<QByteArray>("mappings");
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown data type")
            << QByteArray(R"({"keyword": {"dataType": "date"}})") << QByteArray(R"({"keyword": "x"})")
            << u"Unknown dataType: date"_qs;
        // A mapping without a data type can be read, and the missing type appears in the message
        // as null.
        QTest::newRow("no data type") << QByteArray(R"({"keyword": {}})") << QByteArray(R"({"keyword": "x"})")
                                      << u"Unknown dataType: null"_qs;
        // Unlike a list mapping, which takes a single text, a boolean mapping doesn't convert the
        // text "yes".
        QTest::newRow("boolean mapping of a text")
            << QByteArray(R"({"seesChildren": {"dataType": "boolean"}})")
            << QByteArray(R"({"seesChildren": "yes"})")
            << u"Property seesChildren is sent as boolean but holds text \"yes\""_qs;
        // Numbers are sent without percent-encoding, so a text let through here would put "&x=1"
        // into the query as a parameter of its own. The type check has to refuse it.
        QTest::newRow("number mapping of a text")
            << QByteArray(R"({"maxRows": {"dataType": "int"}})") << QByteArray(R"({"maxRows": "10&x=1"})")
            << u"Property maxRows is sent as int but holds text \"10&x=1\""_qs;
    }

    void queryURLFailures()
    {
        QFETCH(QByteArray, mappings);
        QFETCH(QByteArray, values);
        QFETCH(QString, message);
        SearchDoctorsParameters parameters;
        assign(parameters, values.constData());
        try {
            parameters.searchDoctorsURL(kHost, mappingsFrom(mappings.constData()));
            QFAIL("the URL was built");
        } catch (const VozuriveError &error) {
            QCOMPARE(error.message(), message);
        }
    }

    // hasData tells whether the parameters hold something to search for. Settings such as row
    // count, sorting or radius have values in a new object, so they must not count.
    void hasData_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<bool>("expected");
        for (const QString &kind : { u"doctors"_qs, u"locations"_qs }) {
            // The row names need the bytes to stay alive while addRow formats them, hence the
            // named variable.
            const QByteArray k = kind.toLatin1();
            QTest::addRow("%s: fresh", k.constData()) << kind << QByteArray("{}") << false;
            QTest::addRow("%s: keyword", k.constData()) << kind << QByteArray(R"({"keyword": "x"})") << true;
            // An empty text counts as no data, just like an empty list below.
            QTest::addRow("%s: empty keyword", k.constData())
                << kind << QByteArray(R"({"keyword": ""})") << false;
            QTest::addRow("%s: languages", k.constData())
                << kind << QByteArray(R"({"languages": ["es"]})") << true;
            QTest::addRow("%s: empty list", k.constData())
                << kind << QByteArray(R"({"ailments": []})") << false;
            // locationType counts whether it holds a list or, as here, a single text.
            QTest::addRow("%s: location type text", k.constData())
                << kind << QByteArray(R"({"locationType": "Lab"})") << true;
            // These are all set to something, yet none of them is a search criterion. For
            // locations, showOnlyClosestResults isn't a known property and is simply added, again
            // without effect.
            QTest::addRow("%s: fixed settings only", k.constData())
                << kind
                << QByteArray(R"({"maxRows": 5, "showOnlyClosestResults": true, "includePharmacies": true})")
                << false;
        }
        // For doctors a yes/no filter counts as soon as it isn't null: false is also a choice, so
        // the test isn't whether the filter is true.
        QTest::newRow("doctors: yes/no filter false")
            << u"doctors"_qs << QByteArray(R"({"isPCP": false})") << true;
        QTest::newRow("doctors: tytocare")
            << u"doctors"_qs << QByteArray(R"({"tytocareVisits": true})") << true;
        QTest::newRow("doctors: gender") << u"doctors"_qs << QByteArray(R"({"gender": "Female"})") << true;
        QTest::newRow("doctors: empty gender") << u"doctors"_qs << QByteArray(R"({"gender": ""})") << false;
        QTest::newRow("doctors: affiliations")
            << u"doctors"_qs << QByteArray(R"({"affiliations": ["A"]})") << true;
        QTest::newRow("doctors: empty appointment types")
            << u"doctors"_qs << QByteArray(R"({"appointmentTypes": []})") << false;
        QTest::newRow("doctors: appointment types")
            << u"doctors"_qs << QByteArray(R"({"appointmentTypes": ["Video"]})") << true;
        // myProviders doesn't count even with an entry in it, in contrast to the other doctor
        // lists tested here.
        QTest::newRow("doctors: my providers")
            << u"doctors"_qs << QByteArray(R"({"myProviders": ["1"]})") << false;
        // The rule differs from doctors: the yes/no filters that belong to locations don't count,
        // not even when true.
        QTest::newRow("locations: own yes/no filters")
            << u"locations"_qs << QByteArray(R"({"openNow": true, "acceptWalkIns": false})") << false;
    }

    void hasData()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, values);
        QFETCH(bool, expected);
        const auto parameters = parametersOf(kind);
        assign(*parameters, values.constData());
        QCOMPARE(parameters->hasData(), expected);
    }

    void clearKeepsKeysAndRestoresFixedSettings()
    {
        SearchDoctorsParameters parameters;
        // Covers a text, a filter, an origin value, a fixed setting and a property that wasn't
        // there before, so that clearing has to deal with each of them.
        assign(parameters,
               R"({"keyword": "k", "isPCP": true, "longitude": 1.5, "outputMode": "x", "added": 1})");
        QVERIFY(parameters.hasData());
        // This copy keeps the key order from before clearing, including the added key at the end.
        const Json before = parameters.properties();
        parameters.clear();
        QVERIFY(!parameters.hasData());
        QCOMPARE(parameters.properties().size(), before.size());
        // Both sets of keys are walked in step. The size check above has to come first, since it
        // keeps this second iterator from running past the end.
        auto key = before.items().begin();
        for (const auto &[name, value] : parameters.properties().items()) {
            QCOMPARE(name, key.key());
            ++key;
        }
        // A cleared object isn't the same as a new one: origin, output mode and metadata flag
        // return, but sort code, radius and showOnlyClosestResults are null until initDefaults
        // fills them.
        QCOMPARE(
            parameters.toString(),
            u"longitude: -118.18131, latitude: 33.78091, outputMode: for_app_list, includeMetadata: false"_qs);
    }

    void initDefaults()
    {
        const SearchOptionsForType options = doctorOptions();
        SearchDoctorsParameters doctors;
        // Clearing first makes sort code and radius null, so the values checked below can only
        // come from the options.
        doctors.clear();
        doctors.initDefaults(options);
        QCOMPARE(doctors[u"sortByCode"_qs], Json("D"));
        QCOMPARE(doctors[u"maxRadiusMiles"_qs], Json(25));
        // This value comes from the default of the field mapping, not from an option list.
        // myProviders is mapped too but stays null.
        QCOMPARE(doctors[u"showOnlyClosestResults"_qs], Json(true));
        QVERIFY(doctors[u"myProviders"_qs].is_null());

        SearchLocationsParameters locations;
        // A new object already has a sort code and a radius of 100, so this also shows that
        // defaults overwrite existing values: the radius becomes 25.
        locations.initDefaults(options);
        QCOMPARE(locations[u"sortByCode"_qs], Json("D"));
        QCOMPARE(locations[u"maxRadiusMiles"_qs], Json(25));
        // The mapping's default for showOnlyClosestResults reaches doctors only; for locations the
        // property still reads as null.
        QCOMPARE(locations[u"showOnlyClosestResults"_qs], Json());
    }

    void initDefaultsWithoutDefaultOption_data()
    {
        QTest::addColumn<QByteArray>("lists");
        QTest::addColumn<QString>("message");
        // The other list has a default in each row, so the message shows that the two are checked
        // separately. An empty list is treated like a list where nothing is marked.
        QTest::newRow("no default sort") << QByteArray(
            R"({"sort_by_code": [{"code": "A", "short_description": "a", "long_description": "a", "default": false}],
                "max_radius_miles": [{"code": 5, "short_description": "5", "long_description": "5", "default": true}]})")
                                         << u"The search options have no default sort option"_qs;
        QTest::newRow("no distances") << QByteArray(
            R"({"sort_by_code": [{"code": "A", "short_description": "a", "long_description": "a", "default": true}],
                "max_radius_miles": []})")
                                      << u"The search options have no default distance option"_qs;
    }

    void initDefaultsWithoutDefaultOption()
    {
        QFETCH(QByteArray, lists);
        QFETCH(QString, message);
        Json body = Json::parse(lists.constData());
        // fromJson requires these two members. Without them it would throw about the missing part,
        // and the default check would never be reached.
        body["output_mode"] = Json::array();
        body["fieldMappings"] = Json::object();
        SearchLocationsParameters parameters;
        try {
            parameters.initDefaults(SearchOptionsForType::fromJson(test::parsed(body)));
            QFAIL("defaults applied");
        } catch (const VozuriveError &error) {
            QCOMPARE(error.message(), message);
        }
        // The sort code is still the initial D. In the row without distances the options do have a
        // default sort, A, so this shows that nothing is written until both defaults are found.
        QCOMPARE(parameters[u"sortByCode"_qs], Json("D"));
    }

    // Each row names the property that a match type fills and whether the text is stored alone or
    // as a one-item list.
    void loadFromSuggestion_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("matchType");
        QTest::addColumn<QString>("property");
        QTest::addColumn<bool>("asList");
        // Match types can share a target: location and pharmacy both fill locationName, and
        // provider goes to keyword.
        const struct
        {
            const char *matchType;
            const char *property;
            bool asList;
        } rows[] = { { "keyword", "keyword", false },       { "doctor", "nameMatch", false },
                     { "location", "locationName", false }, { "pharmacy", "locationName", false },
                     { "specialty", "specialties", true },  { "service", "services", true },
                     { "ailment", "ailments", true },       { "location_type", "locationType", true },
                     { "provider", "keyword", false } };
        for (const QString &kind : { u"doctors"_qs, u"locations"_qs }) {
            for (const auto &row : rows) {
                QTest::addRow("%s: %s", kind.toLatin1().constData(), row.matchType)
                    << kind << QString::fromLatin1(row.matchType) << QString::fromLatin1(row.property)
                    << row.asList;
            }
        }
    }

    void loadFromSuggestion()
    {
        QFETCH(QString, kind);
        QFETCH(QString, matchType);
        QFETCH(QString, property);
        QFETCH(bool, asList);
        const auto parameters = parametersOf(kind);
        // A filter set earlier has to survive, because loading a suggestion adds to the parameters
        // and doesn't reset them.
        parameters->set(u"insurances"_qs, Json::array({ "Kept" }));
        const Json before = parameters->properties();
        parameters->loadFromSuggestion(suggestion(matchType, u"Heart & Lungs"_qs));
        // The text is stored as it is, ampersand included; percent-encoding happens only when a
        // URL is built.
        const Json expected = asList ? Json::array({ "Heart & Lungs" }) : Json("Heart & Lungs");
        QCOMPARE((*parameters)[property], expected);
        QVERIFY(parameters->hasData());
        // Nothing else changed.
        Json others = parameters->properties();
        // Puts the old value back into the one property that was meant to change, so comparing the
        // whole set exposes a change anywhere else.
        others[property.toStdString()] = before[property.toStdString()];
        QCOMPARE(others, before);
    }

    // The typed writes the filter panel and the dialogs use, from a value to the value they leave.
    void typedWrites_data()
    {
        // The write column is a small command: an action, then an optional value after one blank.
        // The values before and after are JSON texts, where null stands for an absent value.
        QTest::addColumn<QString>("before"); // JSON
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("after"); // JSON

        QTest::newRow("tick into nothing") << u"null"_s << u"tick A"_s << u"[\"A\"]"_s;
        QTest::newRow("tick appends") << u"[\"A\"]"_s << u"tick B"_s << u"[\"A\",\"B\"]"_s;
        QTest::newRow("untick removes") << u"[\"A\",\"B\"]"_s << u"untick A"_s << u"[\"B\"]"_s;
        // Removing the last item leaves null, not an empty list, so "nothing chosen" has a single
        // form.
        QTest::newRow("untick the last makes absent") << u"[\"A\"]"_s << u"untick A"_s << u"null"_s;
        // A value that isn't a list is replaced, not kept as a first item.
        QTest::newRow("tick over a text") << u"\"x\""_s << u"tick A"_s << u"[\"A\"]"_s;
        QTest::newRow("flag on") << u"null"_s << u"flag on"_s << u"true"_s;
        // Switching a flag off stores null, not false. For doctors this matters, because hasData
        // counts a false yes/no filter as data.
        QTest::newRow("flag off makes absent") << u"true"_s << u"flag off"_s << u"null"_s;
        QTest::newRow("text") << u"null"_s << u"text Female"_s << u"\"Female\""_s;
        QTest::newRow("no text makes absent") << u"\"Female\""_s << u"text"_s << u"null"_s;
    }

    void typedWrites()
    {
        QFETCH(QString, before);
        QFETCH(QString, write);
        QFETCH(QString, after);
        SearchDoctorsParameters parameters;
        // One property serves for lists, flags and texts, since the writes go by name and don't
        // check what the property normally holds.
        const QString property = u"specialties"_s;
        parameters.set(property, Json::parse(before.toStdString()));
        const QStringList words = write.split(u' ');
        // value(1) gives an empty string when the command has no second word, whereas indexing
        // would fail.
        const QString value = words.value(1);
        // This starting choice is also the one used for the bare command "text": an absent text,
        // which makes the property null.
        ParameterChoice choice = ParameterChoice::text(std::nullopt);
        if (words[0] == u"tick" || words[0] == u"untick")
            choice = ParameterChoice::listValue(value, words[0] == u"tick");
        else if (words[0] == u"flag")
            choice = ParameterChoice::flag(value == u"on");
        else if (!value.isEmpty())
            choice = ParameterChoice::text(value);
        // The number of keys must be unchanged after the write, since an absent value is stored as
        // null and its key isn't removed.
        const int keys = int(parameters.properties().size());
        choice.applyTo(parameters, property);
        QCOMPARE(parameters[property], Json::parse(after.toStdString()));
        QCOMPARE(int(parameters.properties().size()), keys);
    }

    void typedSettingsAndReads()
    {
        SearchLocationsParameters parameters;
        parameters.setKeyword(u"heart care"_s);
        parameters.setSortByCode(u"N"_s);
        parameters.setMaxRadiusMiles(25);
        // Location parameters don't have this property at first, which is why it lands at the end
        // of the list checked below.
        parameters.setMyProviders({ u"5990"_s });
        QCOMPARE(parameters[u"keyword"_s], Json("heart care"));
        QCOMPARE(parameters[u"sortByCode"_s], Json("N"));
        QVERIFY(parameters[u"maxRadiusMiles"_s].is_number_integer());
        QCOMPARE(parameters[u"maxRadiusMiles"_s], Json(25));
        QCOMPARE(parameters[u"myProviders"_s], Json::array({ "5990" }));
        // An unknown property is added at the end, like the index write.
        QCOMPARE(parameters.properties().back(), Json::array({ "5990" }));

        // The list mixes texts with a number. listValues returns the number as "7", but
        // containsListValue doesn't find it.
        parameters.set(u"languages"_s, Json::parse(R"(["French", 7, "Spanish"])"));
        QCOMPARE(parameters.listValues(u"languages"_s), (QStringList { u"French"_s, u"7"_s, u"Spanish"_s }));
        QVERIFY(parameters.containsListValue(u"languages"_s, u"Spanish"_s));
        QVERIFY(!parameters.containsListValue(u"languages"_s, u"7"_s)); // only texts count
        // keyword holds exactly this text but isn't a list, so it contains no list value.
        QVERIFY(!parameters.containsListValue(u"keyword"_s, u"heart care"_s));
        QCOMPARE(parameters.valueText(u"maxRadiusMiles"_s), std::optional<QString>(u"25"_s));
        // A null value gives an empty optional, which keeps "no value" apart from an empty text.
        QCOMPARE(parameters.valueText(u"nameMatch"_s), std::nullopt);
        QVERIFY(parameters.isFlagSet(u"includeLocations"_s));
        QVERIFY(!parameters.isFlagSet(u"includePharmacies"_s));
        // A flag is set only by the boolean true; having some other value, such as a text, isn't
        // enough.
        QVERIFY(!parameters.isFlagSet(u"keyword"_s));
    }

    // Asking for neither kind falls back to doctors, so the first and third rows expect the same
    // flags.
    void typeaheadURL_data()
    {
        QTest::addColumn<bool>("includeDoctors");
        QTest::addColumn<bool>("includeLocations");
        QTest::addColumn<QString>("flags");
        QTest::newRow("neither") << false << false << u"include_doctors=true&include_locations=false"_qs;
        QTest::newRow("locations only")
            << false << true << u"include_doctors=false&include_locations=true"_qs;
        QTest::newRow("doctors only") << true << false << u"include_doctors=true&include_locations=false"_qs;
        QTest::newRow("both") << true << true << u"include_doctors=true&include_locations=true"_qs;
    }

    void typeaheadURL()
    {
        QFETCH(bool, includeDoctors);
        QFETCH(bool, includeLocations);
        QFETCH(QString, flags);
        const TypeaheadParameters parameters(u"heart é&x"_qs, includeDoctors, includeLocations);
        test::LogCapture log;
        // Only the keyword, the two flags and the origin depend on the object here; row count and
        // radius are fixed at 10 and 5000. The keyword is encoded, so its ampersand can't end the
        // parameter.
        QCOMPARE(parameters.typeaheadURL(kHost),
                 kHost + u"/api/v1/vozurive/typeahead?keyword=heart%20%C3%A9%26x&max_rows=10&"_qs + flags
                     + u"&include_metadata=false&use_promise_await_all=true&longitude=-118.18131"
                       "&latitude=33.78091&max_radius_miles=5000"_qs);
        // Building a typeahead URL logs nothing, unlike a doctor or location search, which logs
        // its URL once.
        QVERIFY(log.entries().isEmpty());
    }

    void searchDetailURL_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("includeMetadata");
        QTest::addColumn<QString>("query");
        QTest::newRow("plain id")
            << u"1234567890"_qs << true
            << u"ID=1234567890&longitude=-118.18131&latitude=33.78091&include_metadata=true"_qs;
        // With & = and # encoded, the whole id stays one value, and the only real include_metadata
        // parameter is the one set by the flag.
        QTest::newRow("id cannot add parameters")
            << u"L-7&include_metadata=false#x"_qs << false
            << u"ID=L-7%26include_metadata%3Dfalse%23x&longitude=-118.18131&latitude=33.78091&include_metadata=false"_qs;
    }

    void searchDetailURL()
    {
        QFETCH(QString, id);
        QFETCH(bool, includeMetadata);
        QFETCH(QString, query);
        // Starts without an id or an origin; the URL then uses the default coordinates.
        SearchDetailServiceParameters parameters;
        parameters.setId(id);
        parameters.setIncludeMetadata(includeMetadata);
        QCOMPARE(parameters.searchDetailURL(kHost), kHost + u"/api/v1/vozurive/detail?"_qs + query);
    }

    // Every kind of request is made around the origin it is given, with the numbers as the URL rule
    // writes them; the default origin gives the described URLs unchanged.
    void originInEveryUrl_data()
    {
        // When chosen is false the test uses a default SearchOrigin, and the two zeros in that row
        // are ignored.
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<QString>("lat");
        QTest::newRow("default origin") << false << 0.0 << 0.0 << u"-118.18131"_s << u"33.78091"_s;
        QTest::newRow("chosen place") << true << -118.35 << 33.96 << u"-118.35"_s << u"33.96"_s;
        // Whole degrees keep one decimal, so -118.0 isn't shortened to -118.
        QTest::newRow("whole degrees") << true << -118.0 << 34.0 << u"-118.0"_s << u"34.0"_s;
        QTest::newRow("edge of the globe") << true << 180.0 << -90.0 << u"180.0"_s << u"-90.0"_s;
    }

    void originInEveryUrl()
    {
        QFETCH(bool, chosen);
        QFETCH(double, longitude);
        QFETCH(double, latitude);
        QFETCH(QString, lon);
        QFETCH(QString, lat);
        const SearchOrigin origin =
            chosen ? SearchOrigin { longitude, latitude, u"Somewhere, CA 90000"_s } : SearchOrigin();
        // The search URLs name the coordinates through these mappings, as lon and lat. The
        // typeahead and detail URLs below use longitude and latitude, whatever the mappings say.
        const SearchFieldMappings mappings = mappingsFrom(R"({
            "longitude": {"dataType": "float", "criteriaProperty": "lon"},
            "latitude": {"dataType": "float", "criteriaProperty": "lat"},
            "keyword": {"dataType": "string"}})");
        const QString point = u"lon="_s + lon + u"&lat="_s + lat;
        test::LogCapture log;

        SearchDoctorsParameters doctors(origin);
        doctors.setKeyword(u"heart"_s);
        QCOMPARE(doctors.searchDoctorsURL(kHost, mappings),
                 kHost + u"/api/v1/vozurive/doctors?"_s + point + u"&keyword=heart"_s);
        // A reset keeps the origin it was given.
        doctors.clear();
        // The keyword has to be set again, because clearing removes it while the coordinates
        // return to the given origin.
        doctors.setKeyword(u"heart"_s);
        QCOMPARE(doctors.searchDoctorsURL(kHost, mappings),
                 kHost + u"/api/v1/vozurive/doctors?"_s + point + u"&keyword=heart"_s);

        // A panel's parameters move to a new origin, and back to the default.
        SearchLocationsParameters locations;
        locations.setOrigin(origin);
        locations.setKeyword(u"urgent"_s);
        QCOMPARE(locations.searchLocationsURL(kHost, mappings),
                 kHost + u"/api/v1/vozurive/locations?"_s + point + u"&keyword=urgent"_s);
        // Only the origin changes here: the keyword set before is still in the next URL.
        locations.setOrigin(SearchOrigin());
        QCOMPARE(locations.searchLocationsURL(kHost, mappings),
                 kHost + u"/api/v1/vozurive/locations?lon=-118.18131&lat=33.78091&keyword=urgent"_s);

        QCOMPARE(
            TypeaheadParameters(u"heart"_s, true, false, origin).typeaheadURL(kHost),
            kHost
                + u"/api/v1/vozurive/typeahead?keyword=heart&max_rows=10&include_doctors=true"
                  "&include_locations=false&include_metadata=false&use_promise_await_all=true&longitude="_s
                + lon + u"&latitude="_s + lat + u"&max_radius_miles=5000"_s);
        // This constructor leaves metadata switched on, as the last parameter shows without a
        // setter being called.
        QCOMPARE(SearchDetailServiceParameters(u"D-1"_s, origin).searchDetailURL(kHost),
                 kHost + u"/api/v1/vozurive/detail?ID=D-1&longitude="_s + lon + u"&latitude="_s + lat
                     + u"&include_metadata=true"_s);
    }

    void originValidity_data()
    {
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<int>("labelLength");
        QTest::addColumn<bool>("valid");
        QTest::newRow("default") << kSearchOriginLongitude << kSearchOriginLatitude << 0 << true;
        // The limits themselves are valid: both coordinates at an extreme and a label of exactly
        // the greatest length.
        QTest::newRow("corners") << -180.0 << 90.0 << SearchOrigin::maxLabelLength << true;
        QTest::newRow("longitude too far east") << 180.5 << 0.0 << 5 << false;
        QTest::newRow("latitude past the pole") << 0.0 << -90.01 << 5 << false;
        // Not-a-number compares false with any limit, so a check that only looks for values below
        // or above the range would accept it.
        QTest::newRow("not a number") << std::nan("") << 0.0 << 5 << false;
        // One character more than the limit is enough to make the origin invalid, even with good
        // coordinates.
        QTest::newRow("label too long") << 0.0 << 0.0 << SearchOrigin::maxLabelLength + 1 << false;
    }

    void originValidity()
    {
        QFETCH(double, longitude);
        QFETCH(double, latitude);
        QFETCH(int, labelLength);
        QFETCH(bool, valid);
        // The label is built from the wanted number of x characters. The outer parentheses are
        // needed because the macro would otherwise split its arguments at the commas inside the
        // braces.
        QCOMPARE((SearchOrigin { longitude, latitude, QString(labelLength, u'x') }.isValid()), valid);
    }
};

// Runs the tests without a GUI. The moc file has to be included after the class, since the class
// lives in this source file.
QTEST_GUILESS_MAIN(tst_SearchParameters)
#include "tst_SearchParameters.moc"
