/*
 * Checks how Address reads JSON, which keys it writes back and when it counts as holding data.
 * Each test parses a JSON literal, hands it through test::parsed to Address::fromJson and examines
 * the object or its toJson output. The hasData and wrongTypesFail tests run once for each row of
 * the _data slot named after them.
 */
#include "core/json/JsonReadError.h"
#include "core/records/Address.h"
#include "support/ParsedJson.h"

#include <QtTest>

using namespace vozurive;

class tst_Address : public QObject
{
    Q_OBJECT

private:
    // Keeps the order in which the JSON iterates its keys, so comparing the list also fixes the
    // order of writing.
    static QStringList keysOf(const Json &json)
    {
        QStringList keys;
        for (const auto &item : json.items())
            keys.append(QString::fromStdString(item.key()));
        return keys;
    }

private Q_SLOTS:
    void nameFallsBackAndIsWrittenAsLocationName()
    {
        const Address fromName =
            Address::fromJson(test::parsed(Json::parse(R"({"name": "Clinic A", "city": "Long Beach"})")));
        QCOMPARE(fromName.locationName(), u"Clinic A"_qs);
        const Json written = fromName.toJson();
        QCOMPARE(written["location_name"], "Clinic A");
        QVERIFY(!written.contains("name"));

        // With both keys present location_name wins; name is only the fallback.
        const Address both = Address::fromJson(
            test::parsed(Json::parse(R"({"location_name": "Clinic B", "name": "Clinic A"})")));
        QCOMPARE(both.locationName(), u"Clinic B"_qs);
        QVERIFY(!Address::fromJson(test::parsed(Json::object())).locationName());
    }

    void hasData_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("hasData");
        QTest::newRow("empty") << u"{}"_qs << false;
        // A second address line alone does not make an address, nor do the name, id and count in
        // the next row.
        QTest::newRow("only second line") << uR"({"address_line2": "Suite 4"})"_qs << false;
        QTest::newRow("only name, id and count")
            << uR"({"location_name": "A", "location_id": "L", "total_location_count": 2})"_qs << false;
        QTest::newRow("only directions")
            << uR"({"location_directions": "https://maps.example.org"})"_qs << true;
        QTest::newRow("only zip code") << uR"({"zip_code": "90802"})"_qs << true;
        // Empty texts count as no data, just as null does.
        QTest::newRow("empty texts") << uR"({"address": "", "city": "", "state_code": ""})"_qs << false;
        QTest::newRow("null values") << uR"({"address": null, "address_line1": null})"_qs << false;
    }

    void hasData()
    {
        QFETCH(QString, json);
        QFETCH(bool, hasData);
        QCOMPARE(Address::fromJson(test::parsed(Json::parse(json.toStdString()))).hasData(), hasData);
    }

    void writesLocationIdOnlyWhenPresent()
    {
        const QStringList eight { u"location_name"_qs, u"address"_qs,
                                  u"address_line1"_qs, u"address_line2"_qs,
                                  u"city"_qs,          u"state_code"_qs,
                                  u"zip_code"_qs,      u"location_directions"_qs };
        const Json without =
            Address::fromJson(test::parsed(Json::parse(R"({"city": "Long Beach"})"))).toJson();
        QCOMPARE(keysOf(without), eight);
        // A field that was not read is written as null, so the eight keys are there whatever the
        // input held.
        QVERIFY(without["address"].is_null());

        const Json with =
            Address::fromJson(
                test::parsed(Json::parse(R"({"location_id": "L-7", "total_location_count": 3})")))
                .toJson();
        // The two optional keys come after the eight fixed ones, in this order.
        QCOMPARE(keysOf(with), eight + QStringList({ u"location_id"_qs, u"total_location_count"_qs }));
        QCOMPARE(with["total_location_count"], 3);
    }

    void wrongTypesFail_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key");
        QTest::newRow("count as text")
            << uR"({"total_location_count": "3"})"_qs << u"total_location_count"_qs;
        // The parser keeps 3.0 as a floating-point number, so it is refused for an integer field
        // although its value is whole.
        QTest::newRow("count with fraction")
            << uR"({"total_location_count": 3.0})"_qs << u"total_location_count"_qs;
        QTest::newRow("name as number") << uR"({"name": 7})"_qs << u"name"_qs;
        QTest::newRow("zip as number") << uR"({"zip_code": 90802})"_qs << u"zip_code"_qs;
    }

    void wrongTypesFail()
    {
        QFETCH(QString, json);
        QFETCH(QString, key);
        try {
            Address::fromJson(test::parsed(Json::parse(json.toStdString())));
            QFAIL("the read should have failed");
        } catch (const JsonReadError &error) {
            // The message has to open with the key in double quotes, so that it names the field
            // that failed: for the number 90802 it starts with "zip_code".
            QVERIFY2(error.message().startsWith(u'"' + key + u'"'), qPrintable(error.message()));
        }
    }
};

QTEST_GUILESS_MAIN(tst_Address)
#include "tst_Address.moc"
