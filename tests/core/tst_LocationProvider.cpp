/*
 * Checks how one provider of a location and one set of opening hours are read from JSON, shown as
 * text and written back. A slot whose name ends in _data fills a table, and Qt Test then runs the
 * slot without that suffix once per row, which fetches the columns by name. A bad value is
 * expected to surface as a JsonReadError whose message opens with the quoted key. The class holds
 * no data members, so the tests don't depend on the order in which they run.
 */
#include "RecordFixtures.h"
#include "core/json/JsonReadError.h"
#include "core/records/LocationProvider.h"
#include "core/records/LocationProviderLocationHours.h"
#include "support/ParsedJson.h"

#include <QtTest>

using namespace vozurive;
using vozurive::test::recordFixture;

class tst_LocationProvider : public QObject
{
    Q_OBJECT

private:
    // Returned by value, so a test works on its own copy of the first provider.
    static Json fullProvider() { return recordFixture(u"location-detail.json"_qs)["detail"]["providers"][0]; }

private Q_SLOTS:
    void readsEveryFieldInTheServicesOrder()
    {
        const LocationProvider provider = LocationProvider::fromJson(test::parsed(fullProvider()));
        QCOMPARE(provider.providerId(), u"P-1001"_qs);
        QCOMPARE(provider.npi(), u"1234567890"_qs);
        QCOMPARE(provider.name().wholeName(), u"Dana Q. Whitfield, MD"_qs);
        QCOMPARE(provider.name().lastName(), u"Whitfield"_qs);
        // Nothing is sorted here.
        QCOMPARE(provider.specialties(), QStringList({ u"Family Medicine"_qs, u"Cardiology"_qs }));
        // As with the specialties, the longer and alphabetically later item stands first in both
        // lists, so sorting either way would swap the items and fail.
        QCOMPARE(provider.insurances(), QStringList({ u"Medicare"_qs, u"Aetna"_qs }));
        QCOMPARE(provider.languages(), QStringList({ u"English"_qs, u"ASL"_qs }));
        // QDateTime compares moments in time, so the time zone the value is held in makes no
        // difference here.
        QCOMPARE(provider.soonestNewPatient(), QDateTime(QDate(2024, 1, 15), QTime(17, 30), Qt::UTC));
        QCOMPARE(provider.urls().photoProfileUrl(), u"https://images.example.org/p-1001.jpg"_qs);
        QVERIFY(provider.hasSpecialties());
        QCOMPARE(provider.toString(), u"id: P-1001, name: Dana Q. Whitfield, MD, npi: 1234567890"_qs);
    }

    // Apart from the ID, everything may be missing: single values then test false and lists are
    // empty, but the read doesn't fail.
    void providerWithOnlyAnId()
    {
        const LocationProvider provider =
            LocationProvider::fromJson(test::parsed(Json::parse(R"({"provider_id": "42"})")));
        QVERIFY(!provider.name().wholeName() && !provider.name().firstName());
        QVERIFY(provider.specialties().isEmpty() && provider.insurances().isEmpty()
                && provider.languages().isEmpty());
        QVERIFY(!provider.soonestNewPatient());
        QVERIFY(!provider.urls().photoProfileUrl());
        QVERIFY(!provider.hasSpecialties());
        // The ID is right-aligned in five characters: "42" gets three spaces besides the one after
        // the colon, and "null" below gets one. "P-1001" has six characters and is neither padded
        // nor cut.
        QCOMPARE(provider.toString(), u"id:    42, name: null, npi: null"_qs);
        QCOMPARE(LocationProvider::fromJson(test::parsed(Json::object())).toString(),
                 u"id:  null, name: null, npi: null"_qs);
    }

    void badValuesFail_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("key");
        QTest::newRow("soonest not a date-time")
            << uR"({"soonest_new_patient": "soon"})"_qs << u"soonest_new_patient"_qs;
        // A number isn't taken as a timestamp; only text is tried as a date-time.
        QTest::newRow("soonest as number")
            << uR"({"soonest_new_patient": 1700000000})"_qs << u"soonest_new_patient"_qs;
        QTest::newRow("name as text") << uR"({"name": "Dana"})"_qs << u"name"_qs;
        QTest::newRow("provider id as number") << uR"({"provider_id": 42})"_qs << u"provider_id"_qs;
        // One bad item fails the whole read instead of being dropped, and the error names the
        // list, not the item's position.
        QTest::newRow("language as number") << uR"({"languages": ["English", 2]})"_qs << u"languages"_qs;
    }

    void badValuesFail()
    {
        QFETCH(QString, json);
        QFETCH(QString, key);
        try {
            LocationProvider::fromJson(test::parsed(Json::parse(json.toStdString())));
            // Reached only when nothing was thrown; QFAIL records the failure and leaves the slot.
            QFAIL("the read should have failed");
        } catch (const JsonReadError &error) {
            // The quotes on both sides make the whole key match, so a longer key that merely
            // begins with the same letters wouldn't pass.
            QVERIFY2(error.message().startsWith(u'"' + key + u'"'), qPrintable(error.message()));
        }
    }

    void writesEverythingButTheUrls()
    {
        const Json json = LocationProvider::fromJson(test::parsed(fullProvider())).toJson();
        QStringList keys;
        for (const auto &item : json.items())
            keys.append(QString::fromStdString(item.key()));
        // The keys aren't alphabetical, so this holds only while Json keeps them in the order of
        // insertion. Comparing the full list also catches an extra key, such as one for the URLs.
        QCOMPARE(keys,
                 QStringList({ u"provider_id"_qs, u"npi"_qs, u"name"_qs, u"specialties"_qs, u"insurances"_qs,
                               u"languages"_qs, u"soonest_new_patient"_qs }));
        QCOMPARE(json["soonest_new_patient"], "2024-01-15T17:30:00.000Z");
        QCOMPARE(json["name"].size(), 6u);
        QCOMPARE(json["name"]["first_name"], "Dana");
    }

    void hours_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("serviceType");
        QTest::addColumn<quint32>("color");
        QTest::addColumn<QString>("icon");
        const quint32 open = 0xFF66BB6A;
        const quint32 closed = 0xFFEF9A9A;
        QTest::newRow("open") << uR"({"service_type_name": "Urgent Care", "description": "Mon-Fri 8-5",
                                     "open_now": true})"_qs
                              << true << u"Urgent Care"_qs << open << u"check_circle"_qs;
        // Having a service type isn't enough to be valid when the description is empty.
        QTest::newRow("closed, empty description")
            << uR"({"service_type_name": "Laboratory", "description": "", "open_now": false})"_qs << false
            << u"Laboratory"_qs << closed << u"cancel"_qs;
        // Without any keys the service type falls back to "Hours" and the state shows as closed.
        QTest::newRow("nothing known") << u"{}"_qs << false << u"Hours"_qs << closed << u"cancel"_qs;
    }

    void hours()
    {
        QFETCH(QString, json);
        const LocationProviderLocationHours hours =
            LocationProviderLocationHours::fromJson(test::parsed(Json::parse(json.toStdString())));
        QTEST(hours.valid(), "valid");
        QTEST(hours.serviceType(), "serviceType");
        QTEST(quint32(hours.openStateColor()), "color");
        QTEST(hours.openIcon(), "icon");
        // Written back with all four keys in order, none as null.
        Json expected = Json::parse(R"({"service_type_name": null, "is_open_hours": null, "description": null,
                                        "open_now": null})");
        // Replacing a value leaves its key in place, so the template sets the order. For "{}" all
        // four stay null; for the open row only is_open_hours does.
        expected.update(Json::parse(json.toStdString()));
        QCOMPARE(hours.toJson().dump(), expected.dump());
    }
};

// Runs under a QCoreApplication, so no display is needed. The moc output is included afterwards
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_LocationProvider)
#include "tst_LocationProvider.moc"
