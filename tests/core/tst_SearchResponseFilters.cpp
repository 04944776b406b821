/*
 * Checks how one search filter is read from JSON, written back, sorted and judged fit for display.
 * Inputs are JSON texts that go through SearchResponseFilters::fromJson, and results are compared
 * either as the exact text of toJson() or through the getters. A filter that cannot be read does
 * not throw: it is logged and replaced by a fixed empty filter. For that reason tests capture the
 * log before reading, and an empty log is their proof that the filter under test is the one that
 * was written in the row.
 */
#include "core/json/JsonParse.h"
#include "core/search/SearchResponseFilters.h"
#include "support/LogCapture.h"
#include "support/ParsedJson.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

// The text must be valid JSON, since Json::parse throws otherwise; the malformed cases are valid
// JSON of the wrong shape. This route cannot test repeated keys, because Json::parse keeps one
// entry per key before fromJson sees the object.
SearchResponseFilters read(const QByteArray &jsonText)
{
    return SearchResponseFilters::fromJson(test::parsed(Json::parse(jsonText.toStdString())));
}

// Renders each option as value:count in its current order, for example "Beta:5", so that one list
// comparison checks values, counts and order together.
QStringList valuesOf(const SearchResponseFilters &filter)
{
    QStringList values;
    for (const SearchFilterOption &option : filter.options())
        values.append(option.value + u':' + QString::number(option.count));
    return values;
}

// The text an unreadable filter writes, with keys in output order and no blanks because it is
// compared byte for byte. Its filterProperty and criteriaProperty are empty texts, whereas a
// filter that was read without them writes null, so the two cannot be confused.
const QByteArray kEmptyFilterJson =
    R"({"clientProperty":"","description":"","filterType":"pickMultiple",)"
    R"("filterProperty":"","criteriaProperty":"","options":[],"groupChildren":null,)"
    R"("valueMap":null})";

} // namespace

class tst_SearchResponseFilters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAndWritesBack_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");
        // Options come in as one object and go out as a list of one-entry objects. The number 3 in
        // the value map becomes the text "3", the missing criteriaProperty is written as null, and
        // the unknown key is dropped.
        QTest::newRow("ordinary filter, options as one-entry objects")
            << QByteArray(R"({"clientProperty": "gender", "description": "Gender", "filterType": "pickOne",
                             "filterProperty": "gender_code", "options": {"a": 1, "b": 2},
                             "valueMap": {"F": "Female", "N": 3}, "ignored": true})")
            << QByteArray(
                   R"({"clientProperty":"gender","description":"Gender","filterType":"pickOne",)"
                   R"("filterProperty":"gender_code","criteriaProperty":null,"options":[{"a":1},{"b":2}],)"
                   R"("groupChildren":null,"valueMap":{"F":"Female","N":"3"}})");
        // Children that can be read make the filter a group, whatever its own filterType says:
        // pickOne goes in and group comes out. The grandchild lacks a description and a kind, so
        // reading it would log an error; the empty log shows that it is skipped.
        QTest::newRow("group, own kind not read, grandchildren dropped")
            << QByteArray(
                   R"({"clientProperty": "ages", "description": "Ages", "filterType": "pickOne", "options": {},
                             "groupChildren": [{"clientProperty": "seesChildren", "description": "Children",
                                                "filterType": "boolean", "options": {"true": 4},
                                                "groupChildren": [{"clientProperty": "x"}]}]})")
            << QByteArray(
                   R"({"clientProperty":"ages","description":"Ages","filterType":"group","filterProperty":null,)"
                   R"("criteriaProperty":null,"options":[],"groupChildren":[{"clientProperty":"seesChildren",)"
                   R"("description":"Children","filterType":"boolean","filterProperty":null,)"
                   R"("criteriaProperty":null,"options":[{"true":4}],"groupChildren":null,"valueMap":null}],)"
                   R"("valueMap":null})");
        // An empty list does not make a group, so the filter keeps its own kind, and the list is
        // written back as null rather than [].
        QTest::newRow("empty children list reads an ordinary filter")
            << QByteArray(
                   R"({"clientProperty": "p", "description": "P", "filterType": "hidden", "options": {},
                             "groupChildren": []})")
            << QByteArray(
                   R"({"clientProperty":"p","description":"P","filterType":"hidden","filterProperty":null,)"
                   R"("criteriaProperty":null,"options":[],"groupChildren":null,"valueMap":null})");
    }

    void readsAndWritesBack()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        test::LogCapture log;
        QCOMPARE(QByteArray::fromStdString(read(input).toJson().dump()), written);
        // A failed read also returns a filter, so the log is checked as well as the text.
        QVERIFY(log.entries().isEmpty());
    }

    // Read from the answer's own text (not through nlohmann first): a repeated option, value-map or
    // other key counts once, in its first place, with its last value.
    void repeatedKeysCountOnceWithTheirLastValue_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");
        // Spanish comes with 4, then again with 7: it keeps its place ahead of ASL and takes the
        // count 7.
        QTest::newRow("repeated option")
            << QByteArray(
                   R"({"clientProperty": "lang", "description": "Languages", "filterType": "pickMultiple",
                             "options": {"Spanish": 4, "ASL": 1, "Spanish": 7}})")
            << QByteArray(
                   R"({"clientProperty":"lang","description":"Languages","filterType":"pickMultiple",)"
                   R"("filterProperty":null,"criteriaProperty":null,"options":[{"Spanish":7},{"ASL":1}],)"
                   R"("groupChildren":null,"valueMap":null})");
        QTest::newRow("repeated value-map entry and description")
            << QByteArray(R"({"clientProperty": "gender", "description": "Sex", "filterType": "pickOne",
                             "options": {"F": 2, "M": 3}, "valueMap": {"F": "F", "M": "Male", "F": "Female"},
                             "description": "Gender"})")
            << QByteArray(R"({"clientProperty":"gender","description":"Gender","filterType":"pickOne",)"
                          R"("filterProperty":null,"criteriaProperty":null,"options":[{"F":2},{"M":3}],)"
                          R"("groupChildren":null,"valueMap":{"F":"Female","M":"Male"}})");
        // The first options object holds a text where a count belongs and would make the filter
        // fail if it were read. Only the later object counts, and it is not merged with the first.
        QTest::newRow("repeated options object, the last one read")
            << QByteArray(R"({"clientProperty": "b", "description": "B", "filterType": "boolean",
                             "options": {"true": "many"}, "options": {"false": 1, "true": 5}})")
            << QByteArray(
                   R"({"clientProperty":"b","description":"B","filterType":"boolean",)"
                   R"("filterProperty":null,"criteriaProperty":null,"options":[{"false":1},{"true":5}],)"
                   R"("groupChildren":null,"valueMap":null})");
    }

    void repeatedKeysCountOnceWithTheirLastValue()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        test::LogCapture log;
        // The document is kept in a local so that it stays alive while fromJson reads from its
        // root.
        const json::Document document = json::parseAnswer(input);
        const SearchResponseFilters filter = SearchResponseFilters::fromJson(document.root());
        QCOMPARE(QByteArray::fromStdString(filter.toJson().dump()), written);
        QVERIFY2(log.entries().isEmpty(), qPrintable(log.plainEntries().join(u'\n')));
    }

    void malformedFilterBecomesEmpty_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown kind") << QByteArray(
            R"({"clientProperty": "p", "description": "P", "filterType": "select", "options": {"a": 1}})")
                                      << u"Unknown filter type: select"_qs;
        // Counts are stricter than the search radius: 1.0 is refused although it is a whole
        // number.
        QTest::newRow("count not an integer")
            << QByteArray(
                   R"({"clientProperty": "p", "description": "P", "filterType": "pickOne", "options": {"a": 1.0}})")
            << u"\"options\": expected an integer count for \"a\", got double 1.0"_qs;
        // The count is 2^63, one more than the largest qint64.
        QTest::newRow("count past 64 bits")
            << QByteArray(R"({"clientProperty": "p", "description": "P", "filterType": "pickOne",
                             "options": {"a": 9223372036854775808}})")
            << u"\"options\": expected an integer count for \"a\", got integer 9223372036854775808"_qs;
        QTest::newRow("no options") << QByteArray(
            R"({"clientProperty": "p", "description": "P", "filterType": "pickOne"})")
                                    << u"\"options\": missing required object"_qs;
        QTest::newRow("no description")
            << QByteArray(R"({"clientProperty": "p", "filterType": "pickOne", "options": {}})")
            << u"\"description\": missing required text"_qs;
        QTest::newRow("value map not an object") << QByteArray(
            R"({"clientProperty": "p", "description": "P", "filterType": "pickOne", "options": {},
                             "valueMap": ["F"]})")
                                                 << u"\"valueMap\": expected an object, got a list"_qs;
        // With no key to blame, the error uses the name "filter" for the value itself.
        QTest::newRow("not an object")
            << QByteArray("[1]") << u"\"filter\": expected an object, got a list"_qs;
    }

    // Whatever the fault, the outcome is the same: the complete empty filter and a single log
    // line. Nothing that was read before the fault, such as clientProperty "p", survives in the
    // result.
    void malformedFilterBecomesEmpty()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, error);
        test::LogCapture log;
        const SearchResponseFilters filter = read(input);
        QCOMPARE(QByteArray::fromStdString(filter.toJson().dump()), kEmptyFilterJson);
        QVERIFY(!filter.shouldDisplay());
        const QStringList lines = log.matching(u"SearchResponseFilters.fromJson"_qs);
        QCOMPARE(lines.size(), 1);
        // The blank after the error marks where it ends, so a longer number or word would not
        // match. What follows the blank is left open.
        QVERIFY2(lines.first().startsWith(u"SearchResponseFilters.fromJson "_qs + error + u' '),
                 qPrintable(lines.first()));
    }

    // A group that fails gets a second chance as an ordinary filter, read from its own filterType
    // and options. Only if that fails too does it become the empty filter.
    void groupWithBadChildFallsBack()
    {
        test::LogCapture log;
        const SearchResponseFilters filter = read(R"({"clientProperty": "ages", "description": "Ages",
            "filterType": "pickMultiple", "options": {"x": 2},
            "groupChildren": [{"clientProperty": "seesAdults", "description": "Adults", "filterType": "boolean",
                               "options": {"true": 1}},
                              {"clientProperty": "seesChildren", "description": "Children", "filterType": "yesNo",
                               "options": {}}]})");
        // The kind and the option x are the filter's own, which a group would have ignored.
        QVERIFY(filter.filterType() == SearchResultFilterType::pickMultiple);
        QCOMPARE(filter.clientProperty(), u"ages"_qs);
        QCOMPARE(valuesOf(filter), QStringList { u"x:2"_qs });
        QVERIFY(filter.groupChildren());
        // The good child ahead of the bad one is kept, although the filter is no longer a group.
        QCOMPARE(filter.groupChildren()->size(), 1u);
        QCOMPARE(filter.groupChildren()->front().clientProperty(), u"seesAdults"_qs);
        QStringList lines = log.matching(u"SearchResponseFilters.fromJson"_qs);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(
            u"SearchResponseFilters.fromJson groupChildren Unknown filter type: yesNo "_qs));

        // The group falls back to an ordinary filter, which fails too: the empty filter.
        log.clear();
        const SearchResponseFilters empty =
            read(R"({"clientProperty": "ages", "description": "Ages", "options": {},
            "groupChildren": [{"clientProperty": "c", "description": "C", "filterType": "boolean", "options": {},
                               "valueMap": 5}]})");
        QCOMPARE(QByteArray::fromStdString(empty.toJson().dump()), kEmptyFilterJson);
        lines = log.matching(u"SearchResponseFilters.fromJson"_qs);
        // One line comes from the group and one from the fallback, in that order. Without
        // log.clear() the line of the first read would make it three.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(0).startsWith(u"SearchResponseFilters.fromJson groupChildren "_qs));
        QVERIFY(lines.at(1).startsWith(
            u"SearchResponseFilters.fromJson \"filterType\": missing required text "_qs));
    }

    // The rows fix the display rule of each kind. A boolean needs a true count above zero, pickOne
    // needs a choice of two, pickMultiple is content with one option, hidden and alias stay out of
    // sight, and a group follows its children.
    void shouldDisplayAndTrueCount_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("shown");
        // Values streamed into a row must have exactly the column's type, hence qint64(0) in the
        // rows instead of a plain 0.
        QTest::addColumn<qint64>("trueCount");
        // Both arguments are pasted in unescaped, so options must be a complete JSON object. The
        // declared return type turns the sum into a QByteArray before its temporaries die, which
        // matters where Qt's string builder is enabled.
        const auto filter = [](const char *kind, const char *options) -> QByteArray {
            return QByteArray("{\"clientProperty\": \"p\", \"description\": \"P\", \"filterType\": \"") + kind
                + "\", \"options\": " + options + "}";
        };
        QTest::newRow("boolean, no true matches")
            << filter("boolean", R"({"true": 0, "false": 12})") << false << qint64(0);
        QTest::newRow("boolean, true matches")
            << filter("boolean", R"({"false": 12, "true": 3})") << true << qint64(3);
        QTest::newRow("boolean without true") << filter("boolean", R"({"false": 12})") << false << qint64(0);
        QTest::newRow("pickOne, one option") << filter("pickOne", R"({"a": 5})") << false << qint64(0);
        QTest::newRow("pickOne, two options")
            << filter("pickOne", R"({"a": 5, "b": 1})") << true << qint64(0);
        QTest::newRow("pickMultiple, one option")
            << filter("pickMultiple", R"({"a": 5})") << true << qint64(0);
        QTest::newRow("pickMultiple, none") << filter("pickMultiple", "{}") << false << qint64(0);
        // The true count does not depend on display: this filter is not shown, yet it reports 5.
        QTest::newRow("hidden") << filter("hidden", R"({"true": 5, "b": 1})") << false << qint64(5);
        QTest::newRow("alias") << filter("alias", R"({"a": 5, "b": 1})") << false << qint64(0);
        // Neither child is shown, one for being hidden despite two options and the other for
        // having no true matches, so the group is not shown either.
        QTest::newRow("group of hidden children")
            << QByteArray(R"({"clientProperty": "g", "description": "G", "options": {}, "groupChildren": [
                   {"clientProperty": "a", "description": "A", "filterType": "hidden", "options": {"x": 1, "y": 2}},
                   {"clientProperty": "b", "description": "B", "filterType": "boolean", "options": {"true": 0}}]})")
            << false << qint64(0);
        // One shown child is enough. The group's true count stays 0 because the 2 belongs to the
        // child and is not added up.
        QTest::newRow("group with one shown child")
            << QByteArray(R"({"clientProperty": "g", "description": "G", "options": {}, "groupChildren": [
                   {"clientProperty": "a", "description": "A", "filterType": "hidden", "options": {"x": 1}},
                   {"clientProperty": "b", "description": "B", "filterType": "boolean", "options": {"true": 2}}]})")
            << true << qint64(0);
    }

    void shouldDisplayAndTrueCount()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, shown);
        QFETCH(qint64, trueCount);
        test::LogCapture log;
        const SearchResponseFilters filter = read(input);
        // Needed before the checks below: the empty filter is not displayed either, so a row that
        // expects false and 0 could pass on a failed read.
        QVERIFY(log.entries().isEmpty());
        QCOMPARE(filter.shouldDisplay(), shown);
        QCOMPARE(filter.trueCount(), trueCount);
    }

    // The second name is the first without its ending, so a match on the beginning alone would
    // fail the test.
    void isEmrProperty()
    {
        QVERIFY(
            read(R"({"clientProperty": "usesHealthSystemsEmr", "description": "E", "filterType": "boolean",
                        "options": {}})")
                .isEmrProperty());
        QVERIFY(!read(R"({"clientProperty": "usesHealthSystems", "description": "E", "filterType": "boolean",
                         "options": {}})")
                     .isEmrProperty());
    }

    void sortOptions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<std::optional<QStringList>>("selected");
        QTest::addColumn<QStringList>("expected");
        // Higher counts come first and ties go by text with case respected: at count 1, Zeta
        // precedes beta because capitals sort before small letters.
        QTest::newRow("by count, then text")
            << u"pickMultiple"_qs << std::optional<QStringList>()
            << QStringList { u"Gamma:9"_s, u"Alpha:5"_s, u"Beta:5"_s, u"Zeta:1"_s, u"beta:1"_s };
        // Being chosen outranks the count, so Zeta with 1 precedes Gamma with 9. The order of the
        // selection itself does not matter: Zeta is named first, but Beta leads with its count of
        // 5.
        QTest::newRow("chosen first")
            << u"pickMultiple"_qs << std::optional(QStringList { u"Zeta"_s, u"Beta"_s })
            << QStringList { u"Beta:5"_s, u"Zeta:1"_s, u"Gamma:9"_s, u"Alpha:5"_s, u"beta:1"_s };
        // The options stay in the order of the JSON text, even though one is selected.
        QTest::newRow("other kinds untouched")
            << u"pickOne"_qs << std::optional(QStringList { u"Zeta"_s })
            << QStringList { u"Beta:5"_s, u"Zeta:1"_s, u"Alpha:5"_s, u"beta:1"_s, u"Gamma:9"_s };
    }

    void sortOptions()
    {
        QFETCH(QString, kind);
        QFETCH(std::optional<QStringList>, selected);
        QFETCH(QStringList, expected);
        // The options are written in an order that matches neither sorted result, so a sort that
        // does nothing is noticed. The kind is added afterwards because it differs by row.
        Json json = Json::parse(R"({"clientProperty": "p", "description": "P",
            "options": {"Beta": 5, "Zeta": 1, "Alpha": 5, "beta": 1, "Gamma": 9}})");
        json["filterType"] = kind.toStdString();
        SearchResponseFilters filter = SearchResponseFilters::fromJson(test::parsed(json));
        // Sorts the filter in place, so it cannot be const here. A failed read needs no log check,
        // since it would leave no options to compare.
        filter.sortOptions(selected);
        QCOMPARE(valuesOf(filter), expected);
    }
};

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_SearchResponseFilters)
#include "tst_SearchResponseFilters.moc"
