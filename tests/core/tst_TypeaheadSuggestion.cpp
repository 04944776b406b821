/*
 * Checks that TypeaheadSuggestion can be read from JSON, written back unchanged, and that a failed
 * read names the key at fault. The tests start from the complete record of cardiology() and change
 * at most one key. The result goes through test::parsed() into fromJson(), and the tests then
 * compare accessors, the written JSON or the message of the JsonReadError.
 */
#include "core/json/JsonReadError.h"
#include "core/search/TypeaheadSuggestion.h"
#include "support/ParsedJson.h"

#include <QtTest>

using namespace vozurive;

namespace {

// Returns a new object on each call, so a test may erase or replace keys without changing the
// input of another.
Json cardiology()
{
    return Json::parse(R"({"group_name": "specialties", "group_display_name": "Specialties",
        "match_string": "Cardiology", "id": "sp-12", "search_field": "specialties", "search_value": "cardiology",
        "match_type_sequence": 3, "match_type": "specialty", "distance": 2.5})");
}

} // namespace

class tst_TypeaheadSuggestion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAndWritesBack()
    {
        const TypeaheadSuggestion suggestion = TypeaheadSuggestion::fromJson(test::parsed(cardiology()));
        QCOMPARE(suggestion.groupName(), u"specialties"_qs);
        QCOMPARE(suggestion.matchTypeSequence(), 3);
        QCOMPARE(suggestion.matchType(), u"specialty"_qs);
        QCOMPARE(suggestion.distance(), std::optional(2.5));
        // Comparing whole objects also catches a key that was lost or added on the way.
        QCOMPARE(suggestion.toJson(), cardiology());
        QCOMPARE(suggestion.toString(),
                 u"TypeaheadSuggestion{groupDisplayName: \"Specialties\", matchString: \"Cardiology\", "
                 "searchField: \"specialties\"}"_qs);
    }

    void distance_data()
    {
        QTest::addColumn<QByteArray>("distance");
        QTest::addColumn<QByteArray>("written");
        // Empty bytes mean that the key is left out. JSON null cannot mark this, because it is an
        // input of its own in the next row.
        QTest::newRow("missing") << QByteArray() << QByteArray("null");
        QTest::newRow("null") << QByteArray("null") << QByteArray("null");
        // The distance is held as a floating-point number, so an integer 4 is written back as 4.0.
        QTest::newRow("integer") << QByteArray("4") << QByteArray("4.0");
    }

    void distance()
    {
        QFETCH(QByteArray, distance);
        QFETCH(QByteArray, written);
        Json json = cardiology();
        json.erase("distance");
        if (!distance.isEmpty())
            json["distance"] = Json::parse(distance.toStdString());
        const Json back = TypeaheadSuggestion::fromJson(test::parsed(json)).toJson();
        // The key is written even when there is no distance, and it comes last: back() gives the
        // last value and std::prev(end()) its key.
        QCOMPARE(QByteArray::fromStdString(back.back().dump()), written);
        QCOMPARE(QByteArray::fromStdString(std::prev(back.end()).key()), QByteArray("distance"));
    }

    void readFailures_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("sequence as text")
            << QByteArray("match_type_sequence") << QByteArray(R"("3")")
            << u"\"match_type_sequence\": expected an integer, got text \"3\""_qs;
        // An empty value tells readFailures() to erase the key instead of replacing it.
        QTest::newRow("missing id") << QByteArray("id") << QByteArray()
                                    << u"\"id\": missing required text"_qs;
        QTest::newRow("distance as text") << QByteArray("distance") << QByteArray(R"("far")")
                                          << u"\"distance\": expected a number, got text \"far\""_qs;
    }

    void readFailures()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QString, message);
        Json json = cardiology();
        if (value.isEmpty())
            json.erase(key.toStdString());
        else
            json[key.toStdString()] = Json::parse(value.toStdString());
        try {
            TypeaheadSuggestion::fromJson(test::parsed(json));
            // QFAIL marks the test as failed and leaves the slot, so a read that throws nothing
            // cannot pass unnoticed.
            QFAIL("the suggestion was read");
        } catch (const JsonReadError &error) {
            QCOMPARE(error.message(), message);
        }
    }
};

QTEST_GUILESS_MAIN(tst_TypeaheadSuggestion)
#include "tst_TypeaheadSuggestion.moc"
