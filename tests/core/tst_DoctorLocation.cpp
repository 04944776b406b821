/*
 * Exercises the reading of a DoctorLocation from JSON, the answers it derives about names,
 * addresses and ages, and its writing back to JSON. Inputs come from a complete fixture record,
 * from a minimal object holding only coordinates, or from JSON text in a table row. Each passes
 * through test::parsed into a fromJson call, after which a test looks at the accessors, the error
 * or the toJson result. Qt Test runs a slot once for each row filled by the slot of the same name
 * ending in _data.
 */
#include "RecordFixtures.h"
#include "core/json/JsonReadError.h"
#include "core/records/DoctorLocation.h"
#include "support/ParsedJson.h"

#include <QtTest>

using namespace vozurive;
using vozurive::test::recordFixture;
using vozurive::test::withValue;

class tst_DoctorLocation : public QObject
{
    Q_OBJECT

private:
    // Returned by value, so the element is copied out of the fixture and a caller may change its
    // copy without affecting another test.
    static Json fullLocation() { return recordFixture(u"doctor-detail.json"_qs)["detail"]["locations"][0]; }
    // Coordinates are the one part a location cannot do without, as the first two rows of
    // badValuesFail_data show. Both numbers carry a fraction because a whole number is refused
    // there.
    static Json bareLocation()
    {
        return Json::parse(R"({"coordinates": {"longitude": -118.2, "latitude": 33.8}})");
    }

private Q_SLOTS:
    // The expected values mirror the first location in doctor-detail.json, so a change to that
    // record has to be repeated here.
    void readsEveryField()
    {
        const DoctorLocation location = DoctorLocation::fromJson(test::parsed(fullLocation()));
        QCOMPARE(location.locationId(), u"L-77"_qs);
        QCOMPARE(location.epicDepartmentId(), u"EPIC-9"_qs);
        QCOMPARE(location.address().locationName(), u"Harbor Heart Clinic"_qs);
        QCOMPARE(location.contactInfo().locationPhoneNumber(), u"562-555-0200"_qs);
        QCOMPARE(location.contactInfo().apptPhoneNumber(), u"562-555-0202"_qs);
        QCOMPARE(location.coordinates().longitude(), -118.19);
        QCOMPARE(location.coordinates().latitude(), 33.77);
        QCOMPARE(location.flags().acceptNewPatients(), true);
        QVERIFY(!location.flags().openScheduling());
        QCOMPARE(location.reserveMySpot().holdMyPlace(), true);
        QCOMPARE(location.reserveMySpot().clockwiseId(), u"CW-5"_qs);
        QCOMPARE(location.serviceNames(), QStringList({ u"Lab"_qs, u"Imaging"_qs }));
        // A doctor's location keeps its type names as received.
        QCOMPARE(location.locationTypeNames(),
                 QStringList({ u"Reduvazo Medical Group"_qs, u"Cardiology Clinic"_qs }));
        // Must come before the dereferences below: a failed QVERIFY leaves the test at once.
        QVERIFY(location.geoLocation());
        QCOMPARE(location.geoLocation()->type(), u"Point"_qs);
        // Longitude comes first in this list, then latitude.
        QCOMPARE(location.geoLocation()->coordinates(), QList<double>({ -118.19, 33.77 }));
        // The size is checked first because first() needs a list that is not empty.
        QCOMPARE(location.serviceHours().size(), 1);
        QCOMPARE(location.serviceHours().first().serviceTypeName(), u"Clinic"_qs);
        QCOMPARE(location.serviceHours().first().isOpenHours(), true);
        QCOMPARE(location.serviceHours().first().description(), u"Mon-Fri 8-5"_qs);
        QCOMPARE(location.urls().pageUrl(), u"https://care.example.org/l/77"_qs);
        QCOMPARE(location.distanceMiles(), 2.5);
        QVERIFY(location.hasLocationNameAndAddress());
    }

    // Address, contact info, flags, spot and urls can be asked for without a check even when their
    // JSON is absent; they then hold nothing. The geo location differs, being itself absent.
    void absentObjectsAreEmpty()
    {
        const DoctorLocation location = DoctorLocation::fromJson(test::parsed(bareLocation()));
        QVERIFY(!location.locationId());
        QVERIFY(!location.address().hasData());
        QVERIFY(!location.contactInfo().phoneNumber());
        QVERIFY(!location.flags().acceptNewPatients());
        QVERIFY(!location.flags().hasAgesTreated());
        QVERIFY(!location.reserveMySpot().holdMyPlace());
        QVERIFY(!location.geoLocation());
        QVERIFY(location.serviceHours().isEmpty());
        QVERIFY(!location.urls().pageUrl());
        QVERIFY(!location.distanceMiles());
        // QString compares null and empty as equal, so this accepts either.
        QCOMPARE(location.locationName(), QString());
        QVERIFY(!location.hasLocationName());
    }

    // Each row spoils one value of the full location: pointer says where, value is the replacement
    // as JSON text, and key is the name the error has to begin with.
    void badValuesFail_data()
    {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("key");
        // The word absent is not JSON; it asks for the member to be removed, which is a separate
        // case from the null in the next row.
        QTest::newRow("coordinates missing") << u"/coordinates"_qs << u"absent"_qs << u"coordinates"_qs;
        QTest::newRow("coordinates null") << u"/coordinates"_qs << u"null"_qs << u"coordinates"_qs;
        // The parser keeps whole and floating numbers apart, so -118 is refused where -118.2 is
        // read.
        QTest::newRow("longitude without fraction")
            << u"/coordinates/longitude"_qs << u"-118"_qs << u"longitude"_qs;
        // A bad list item is reported under the key of its list, without the index.
        QTest::newRow("hours item not an object")
            << u"/service_hours/0"_qs << u"\"Mon-Fri\""_qs << u"service_hours"_qs;
        // The error names only the innermost key, so this row expects the same name as a location
        // with no coordinates of its own.
        QTest::newRow("geo point without coordinates")
            << u"/geo_location/coordinates"_qs << u"absent"_qs << u"coordinates"_qs;
        QTest::newRow("geo coordinate without fraction")
            << u"/geo_location/coordinates/1"_qs << u"33"_qs << u"coordinates"_qs;
        QTest::newRow("flag as text") << u"/flags/sees_adults"_qs << u"\"yes\""_qs << u"sees_adults"_qs;
        QTest::newRow("distance without fraction") << u"/distance"_qs << u"3"_qs << u"distance"_qs;
        QTest::newRow("type names not texts")
            << u"/location_type_names/0"_qs << u"{}"_qs << u"location_type_names"_qs;
    }

    void badValuesFail()
    {
        QFETCH(QString, pointer);
        QFETCH(QString, value);
        QFETCH(QString, key);
        try {
            DoctorLocation::fromJson(test::parsed(withValue(fullLocation(), pointer, value)));
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and so does not pass either.
            QFAIL("the read should have failed");
        } catch (const JsonReadError &error) {
            // The closing quote is part of the prefix, so a longer key that merely starts with the
            // expected one does not match. The rest of the message is left open.
            QVERIFY2(error.message().startsWith(u'"' + key + u'"'), qPrintable(error.message()));
        }
    }

    void nameAndAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("hasLocationName");
        QTest::addColumn<bool>("hasAddress");
        QTest::addColumn<bool>("hasBoth");
        // An empty name counts as no name, so the address alone does not satisfy the combined
        // check.
        QTest::newRow("empty name, full address")
            << uR"({"location_name": "", "address": "1 Main St", "city": "Long Beach"})"_qs << false << true
            << false;
        QTest::newRow("name only") << uR"({"location_name": "Clinic A"})"_qs << true << false << false;
        // The name may also arrive under "name", and a city without a street is enough to count as
        // an address.
        QTest::newRow("name and city")
            << uR"({"name": "Clinic A", "city": "Long Beach"})"_qs << true << true << true;
    }

    void nameAndAddress()
    {
        QFETCH(QString, address);
        Json json = bareLocation();
        json["address"] = Json::parse(address.toStdString());
        const DoctorLocation location = DoctorLocation::fromJson(test::parsed(json));
        // QTEST compares with the named column of the current row, so the three flags need no
        // QFETCH.
        QTEST(location.hasLocationName(), "hasLocationName");
        QTEST(location.hasAddress(), "hasAddress");
        QTEST(location.hasLocationNameAndAddress(), "hasBoth");
    }

    void toString_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        // The id is padded on the left to five characters and never cut: "42" gains three spaces,
        // "null" gains one, and the six characters of "123456" stay whole.
        QTest::newRow("long id")
            << uR"({"location_id": "123456", "address": {"location_name": "Clinic A"}})"_qs
            << u"id: 123456, name: Clinic A"_qs;
        QTest::newRow("short id") << uR"({"location_id": "42", "address": {"location_name": "Clinic A"}})"_qs
                                  << u"id:    42, name: Clinic A"_qs;
        QTest::newRow("no id, no name") << u"{}"_qs << u"id:  null, name: "_qs;
    }

    void toString()
    {
        QFETCH(QString, json);
        Json location = Json::parse(json.toStdString());
        // The rows leave coordinates out to stay short; without them fromJson would throw before
        // toString is reached.
        location["coordinates"] = bareLocation()["coordinates"];
        QTEST(DoctorLocation::fromJson(test::parsed(location)).toString(), "text");
    }

    void ageFlags_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("geriatrics only, others none")
            << uR"({"sees_geriatrics": true})"_qs << QStringList { u"seesGeriatrics"_qs };
        // False and null both keep an age group out of the list, and accepting new patients is not
        // an age group.
        QTest::newRow("all false or none")
            << uR"({"sees_newborns": false, "sees_children": null, "accept_new_patients": true})"_qs
            << QStringList {};
        // The input is deliberately shuffled: names come out from youngest to oldest, whatever the
        // order of the keys.
        QTest::newRow("in fixed order")
            << uR"({"sees_geriatrics": true, "sees_adolescents": true, "sees_infants_toddlers": true,
                   "sees_newborns": true, "sees_adults": true, "sees_children": true})"_qs
            << QStringList { u"seesNewborns"_qs,    u"seesInfantsToddlers"_qs, u"seesChildren"_qs,
                             u"seesAdolescents"_qs, u"seesAdults"_qs,          u"seesGeriatrics"_qs };
    }

    void ageFlags()
    {
        QFETCH(QString, flags);
        QFETCH(QStringList, names);
        const DoctorLocationFlags read =
            DoctorLocationFlags::fromJson(test::parsed(Json::parse(flags.toStdString())));
        QCOMPARE(read.agesTreatedNames(), names);
        QCOMPARE(read.hasAgesTreated(), !names.isEmpty());
    }

    void writesWhatItReads()
    {
        const Json written = DoctorLocation::fromJson(test::parsed(fullLocation())).toJson();
        // Keys are gathered in iteration order, so the comparison covers their order as well as
        // their presence.
        QStringList keys;
        for (const auto &item : written.items())
            keys.append(QString::fromStdString(item.key()));
        QCOMPARE(keys,
                 QStringList({ u"location_id"_qs, u"epic_department_id"_qs, u"address"_qs, u"contact_info"_qs,
                               u"coordinates"_qs, u"flags"_qs, u"reserve_my_spot"_qs, u"service_names"_qs,
                               u"location_type_names"_qs, u"geo_location"_qs, u"service_hours"_qs, u"urls"_qs,
                               u"distance"_qs }));
        // The count includes flags without a value, which are written as null instead of being
        // dropped.
        QCOMPARE(written["flags"].size(), 18u);
        QCOMPARE(written["flags"]["accept_new_patients"], true);
        QVERIFY(written["flags"]["sees_geriatrics"].is_null());
        QCOMPARE(written["reserve_my_spot"],
                 Json::parse(R"({"hold_my_place": true, "clockwise_id": "CW-5"})"));
        QCOMPARE(written["service_hours"], fullLocation()["service_hours"]);
        QCOMPARE(written["contact_info"], fullLocation()["contact_info"]);
        // What is written reads back to the same record.
        QCOMPARE(DoctorLocation::fromJson(test::parsed(written)).toJson(), written);
        QVERIFY(DoctorLocation::fromJson(test::parsed(bareLocation())).toJson()["geo_location"].is_null());
    }
};

// Runs the tests with a core application, without needing a display. The moc include has to follow
// the class because Q_OBJECT is used inside a .cpp file.
QTEST_GUILESS_MAIN(tst_DoctorLocation)
#include "tst_DoctorLocation.moc"
