/*
 * Checks how search options are read from JSON, queried and written back, together with the field
 * mappings they hold and the texts of related enumerations. Many tests take a fresh copy of one
 * JSON fixture, edit it where needed, pass it through test::parsed and call
 * SearchOptionsForType::fromJson. The failure table points into that fixture by JSON pointer and
 * gives the error message that must result. Expected counts, positions and defaults follow the
 * fixture's content and order, so the fixture and these tests have to change together.
 */
#include "core/log/VozuriveError.h"
#include "core/options/SearchOptionsForType.h"
#include "core/search/SearchResponseType.h"
#include "core/search/TypeaheadShowing.h"
#include "support/Fixtures.h"
#include "support/ParsedJson.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

// Returns the document by value, so a test can edit its copy without affecting another test.
Json fixture()
{
    return test::fixtureJson(u"search/doctor_options.json"_qs);
}

// The compact dump lets one text comparison cover key order, nulls and the exact form of each
// value.
QString dumped(const Json &json)
{
    return QString::fromStdString(json.dump());
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot named
// without that suffix. QFETCH looks a column up by the variable's name, so columns and fetched
// variables must agree in name and type.
class tst_SearchOptionsForType : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsOptionsAndMappingsInOrder()
    {
        const SearchOptionsForType options = SearchOptionsForType::fromJson(test::parsed(fixture()));
        QCOMPARE(options.sortOptions().size(), 3u);
        // Codes are kept as Json because their type differs by list: sort codes are texts,
        // distance codes are integers such as 25.
        QCOMPARE(options.sortOptions()[0].code(), Json("APP"));
        QCOMPARE(options.sortOptions()[0].shortDescription(), u"Best match"_qs);
        QCOMPARE(options.sortOptions()[0].longDescription(), u"Best match for the app"_qs);
        QCOMPARE(options.outputModeOptions().size(), 1u);
        // Two sort options are marked default: the first wins.
        QCOMPARE(options.defaultSortOption()->code(), Json("D"));
        QCOMPARE(options.defaultDistanceOption()->code(), Json(25));

        // Collecting the names by iteration pins the order of the mappings, not just their
        // presence. That order matters because query parameters are written in mapping order.
        QStringList names;
        for (const SearchFieldMap &map : options.filterMapping())
            names.append(map.clientProperty());
        QCOMPARE(names,
                 (QStringList { u"longitude"_s, u"maxRadiusMiles"_s, u"sortByCode"_s, u"keyword"_s,
                                u"gender"_s, u"specialties"_s, u"seesChildren"_s, u"showOnlyClosestResults"_s,
                                u"myProviders"_s }));

        // find returns a pointer that is null for an unmapped name, as the latitude check at the
        // end of this test shows.
        const SearchFieldMap *longitude = options.filterMapping().find(u"longitude"_qs);
        QVERIFY(longitude);
        QCOMPARE(longitude->queryName(), u"lon"_qs);
        QVERIFY(!longitude->nullable());
        QVERIFY(longitude->filterType() == SearchResultFilterType::hidden);
        const SearchFieldMap *keyword = options.filterMapping().find(u"keyword"_qs);
        // Without a criteriaProperty, queryName falls back to the client property's own name;
        // longitude above has one and is sent as "lon".
        QCOMPARE(keyword->criteriaProperty(), std::nullopt);
        QCOMPARE(keyword->queryName(), u"keyword"_qs);
        QVERIFY(keyword->nullable());
        QVERIFY(options.filterMapping().find(u"myProviders"_qs)->nullable());
        QVERIFY(options.filterMapping().find(u"seesChildren"_qs)->filterType()
                == SearchResultFilterType::boolean);
        // The default stays a Json boolean, so it can be copied into search parameters without
        // conversion.
        QCOMPARE(options.filterMapping().find(u"showOnlyClosestResults"_qs)->defaultValue(), Json(true));
        QVERIFY(!options.filterMapping().find(u"latitude"_qs));
    }

    void noDefaultOption()
    {
        Json body = fixture();
        // Entry 1 is the only distance marked default, so clearing its flag leaves none. The
        // result must be an empty optional, not the first entry, and the default sort option must
        // be unaffected.
        body["max_radius_miles"][1]["default"] = false;
        const SearchOptionsForType options = SearchOptionsForType::fromJson(test::parsed(body));
        QCOMPARE(options.defaultDistanceOption(), std::nullopt);
        QVERIFY(options.defaultSortOption());
    }

    void fieldDescription()
    {
        const SearchOptionsForType options = SearchOptionsForType::fromJson(test::parsed(fixture()));
        // There is one pair for each of the nine mappings, in mapping order: the client property
        // and its description. longitude has no description, so its name stands in for it.
        const auto descriptions = options.fieldDescription();
        QCOMPARE(descriptions.size(), 9u);
        QCOMPARE(descriptions[0], std::pair(u"longitude"_qs, u"longitude"_qs));
        QCOMPARE(descriptions[3], std::pair(u"keyword"_qs, u"Keyword"_qs));
        QCOMPARE(options.fieldDescriptionOf(u"seesChildren"_qs), u"Sees children"_qs);
        // Two different cases end in the same fallback: sortByCode is mapped but has no
        // description, while seesAdults isn't mapped at all. Both give back the name that was
        // asked for.
        QCOMPARE(options.fieldDescriptionOf(u"sortByCode"_qs), u"sortByCode"_qs);
        QCOMPARE(options.fieldDescriptionOf(u"seesAdults"_qs), u"seesAdults"_qs);
    }

    void writesBack()
    {
        const SearchOptionsForType options = SearchOptionsForType::fromJson(test::parsed(fixture()));
        // Values that are absent are written as null instead of being left out, so the set of keys
        // is the same for both mappings compared here.
        QCOMPARE(
            dumped(options.filterMapping().find(u"maxRadiusMiles"_qs)->toJson()),
            uR"({"clientProperty":"maxRadiusMiles","criteriaProperty":"max_radius_miles","dataType":"int",)"
            uR"("nullable":true,"valueMap":null,"description":null,"defaultValue":null})"_qs);
        QCOMPARE(dumped(options.filterMapping().find(u"gender"_qs)->toJson()),
                 uR"({"clientProperty":"gender","criteriaProperty":null,"dataType":"string","nullable":true,)"
                 uR"("valueMap":{"F":"Female","M":"Male"},"description":"Gender","defaultValue":null})"_qs);
        QCOMPARE(
            dumped(options.distanceOptions()[0].toJson()),
            uR"({"code":5,"short_description":"5 miles","long_description":"Within 5 miles","default":false})"_qs);

        // Walking the items checks the order of the top-level keys.
        const Json written = options.toJson();
        QStringList keys;
        for (const auto &[key, value] : written.items())
            keys.append(QString::fromStdString(key));
        QCOMPARE(
            keys,
            (QStringList { u"sort_by_code"_s, u"output_mode"_s, u"max_radius_miles"_s, u"fieldMappings"_s }));
        // Reading the output again must give the same output. This needs fromJson to accept the
        // nulls that toJson writes and to treat them as absent.
        QCOMPARE(SearchOptionsForType::fromJson(test::parsed(written)).toJson(), written);
    }

    // Each row damages one place in the fixture. An empty replacement means the value is removed;
    // otherwise the replacement is JSON text, which is why a string carries its own quotes.
    void readFailures_data()
    {
        QTest::addColumn<QByteArray>("pointer");
        QTest::addColumn<QByteArray>("replacement");
        QTest::addColumn<QString>("message");
        QTest::newRow("no field mappings") << QByteArray("/fieldMappings") << QByteArray()
                                           << u"\"fieldMappings\": missing required object"_qs;
        QTest::newRow("no output modes")
            << QByteArray("/output_mode") << QByteArray() << u"\"output_mode\": missing required list"_qs;
        QTest::newRow("default not a boolean")
            << QByteArray("/sort_by_code/0/default") << QByteArray(R"("yes")")
            << u"\"default\": expected a boolean, got text \"yes\""_qs;
        QTest::newRow("description missing")
            << QByteArray("/max_radius_miles/0/short_description") << QByteArray()
            << u"\"short_description\": missing required text"_qs;
        // The value has the right JSON type but an unknown content, so the message comes from the
        // filter type conversion and doesn't name the key.
        QTest::newRow("unknown filter kind")
            << QByteArray("/fieldMappings/keyword/filterType") << QByteArray(R"("select")")
            << u"Unknown filter type: select"_qs;
        QTest::newRow("mapping not an object")
            << QByteArray("/fieldMappings/keyword") << QByteArray(R"("string")")
            << u"\"keyword\": expected an object, got text \"string\""_qs;
        // An integer 1 is refused: numbers are not taken as booleans.
        QTest::newRow("nullable not a boolean")
            << QByteArray("/fieldMappings/keyword/nullable") << QByteArray("1")
            << u"\"nullable\": expected a boolean, got integer 1"_qs;
    }

    void readFailures()
    {
        QFETCH(QByteArray, pointer);
        QFETCH(QByteArray, replacement);
        QFETCH(QString, message);
        Json body = fixture();
        const Json::json_pointer at(pointer.toStdString());
        // Removal goes through the parent: for /max_radius_miles/0/short_description the parent is
        // entry 0 and the erased key is short_description. Because erase gets a key, a row that
        // removes something must point at a member of an object, not at a list entry.
        if (replacement.isEmpty())
            body[at.parent_pointer()].erase(at.back());
        else
            body[at] = Json::parse(replacement.toStdString());
        try {
            // QFAIL is reached only if nothing was thrown; it records the failure and leaves the
            // test.
            SearchOptionsForType::fromJson(test::parsed(body));
            QFAIL("the options were read");
        } catch (const VozuriveError &error) {
            QCOMPARE(error.message(), message);
        }
    }

    void notAnObject()
    {
        QVERIFY_THROWS_EXCEPTION(VozuriveError, SearchOptionsForType::fromJson(test::parsed(Json::array())));
    }

    // The value map is applied backwards here, from the shown value to its key: "Male" gives "M".
    void fromMappedValue_data()
    {
        QTest::addColumn<QByteArray>("mapping");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no value map")
            << QByteArray(R"({"dataType": "string"})") << QByteArray(R"("Female")") << u"Female"_qs;
        QTest::newRow("mapped") << QByteArray(R"({"valueMap": {"F": "Female", "M": "Male"}})")
                                << QByteArray(R"("Male")") << u"M"_qs;
        // Both F and W map to "Female", and the later entry, W, is the one returned.
        QTest::newRow("last match wins") << QByteArray(R"({"valueMap": {"F": "Female", "W": "Female"}})")
                                         << QByteArray(R"("Female")") << u"W"_qs;
        QTest::newRow("not in the map")
            << QByteArray(R"({"valueMap": {"F": "Female"}})") << QByteArray(R"("Other")") << u"Other"_qs;
        // Both sides are compared as text, so the integer 10 matches the mapped 10 and gives
        // "ten".
        QTest::newRow("number compared as text")
            << QByteArray(R"({"valueMap": {"ten": 10}})") << QByteArray("10") << u"ten"_qs;
        // A whole double keeps its decimal part, so 2.0 doesn't become "2".
        QTest::newRow("double value") << QByteArray("{}") << QByteArray("2.0") << u"2.0"_qs;
        QTest::newRow("boolean value") << QByteArray("{}") << QByteArray("true") << u"true"_qs;
    }

    void fromMappedValue()
    {
        QFETCH(QByteArray, mapping);
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        const SearchFieldMap map =
            SearchFieldMap::fromJson(u"p"_qs, test::parsed(Json::parse(mapping.toStdString())));
        QCOMPARE(map.fromMappedValue(Json::parse(value.toStdString())), expected);
    }

    // A type of -1 marks a text that must be refused. Matching is exact, so other letter case or a
    // trailing blank is an error.
    void filterTypeFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::newRow("pickOne") << u"pickOne"_qs << int(SearchResultFilterType::pickOne);
        QTest::newRow("pickMultiple") << u"pickMultiple"_qs << int(SearchResultFilterType::pickMultiple);
        QTest::newRow("boolean") << u"boolean"_qs << int(SearchResultFilterType::boolean);
        QTest::newRow("group") << u"group"_qs << int(SearchResultFilterType::group);
        QTest::newRow("hidden") << u"hidden"_qs << int(SearchResultFilterType::hidden);
        QTest::newRow("alias") << u"alias"_qs << int(SearchResultFilterType::alias);
        QTest::newRow("case differs") << u"PickOne"_qs << -1;
        QTest::newRow("blank added") << u"group "_qs << -1;
    }

    void filterTypeFromString()
    {
        QFETCH(QString, text);
        QFETCH(int, type);
        if (type < 0) {
            try {
                // The namespace is required: inside this class the bare name finds the test slot,
                // which hides the free function.
                vozurive::filterTypeFromString(text);
                QFAIL("an unknown filter type was read");
            } catch (const VozuriveError &error) {
                QCOMPARE(error.message(), u"Unknown filter type: "_qs + text);
            }
            // Unknown texts end here, because the conversion below would throw outside the try
            // block.
            return;
        }
        const auto filterType = vozurive::filterTypeFromString(text);
        QCOMPARE(int(filterType), type);
        // wireName must return the very text that was read, while toString puts the type name in
        // front of it.
        QCOMPARE(wireName(filterType), text);
        QCOMPARE(toString(filterType), u"SearchResultFilterType."_qs + text);
    }

    void enumerationTexts()
    {
        QCOMPARE(toString(SearchOptionsType::doctors), u"SearchOptionsType.doctors"_qs);
        QCOMPARE(toString(SearchOptionsType::locations), u"SearchOptionsType.locations"_qs);
        QCOMPARE(toString(SearchResponseType::doctors), u"SearchResponseType.doctors"_qs);
        QCOMPARE(toString(SearchResponseType::locations), u"SearchResponseType.locations"_qs);
        QCOMPARE(toString(TypeaheadShowing::doctorsAndLocations), u"TypeaheadShowing.doctorsAndLocations"_qs);
        QCOMPARE(toString(TypeaheadShowing::locations), u"TypeaheadShowing.locations"_qs);
    }
};

// No GUI is started for these tests. The moc file is included because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(tst_SearchOptionsForType)
#include "tst_SearchOptionsForType.moc"
