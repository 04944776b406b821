/*
 * Reads a search-result fixture into a Location and checks what the record reports and writes
 * back. Most tests take a fresh copy of the fixture, change or remove a few values, and pass it
 * through test::parsed to Location::fromJson with an optional keyword. The tests then look at the
 * getters, at the key named by a JsonReadError, or at the values the record derives, such as
 * sorted type names, chips and contacts. The last test writes the record with toJson and reads
 * that output again.
 */
#include "RecordFixtures.h"
#include "core/json/JsonReadError.h"
#include "core/json/JsonReader.h"
#include "core/records/Location.h"
#include "support/ParsedJson.h"

#include <QtTest>

using namespace vozurive;
using vozurive::test::recordFixture;
using vozurive::test::withValue;

// The two helpers stand outside the slots section, so Qt Test does not run them as tests.
class tst_Location : public QObject
{
    Q_OBJECT

private:
    // Returns the fixture by value, so a test can edit its copy without affecting the others.
    static Json searchLocation() { return recordFixture(u"location-search.json"_qs); }

    // Keeps the order in which the object is iterated, which lets writesKeysInOrder compare
    // positions and not just membership.
    static QStringList keysOf(const Json &json)
    {
        QStringList keys;
        for (const auto &item : json.items())
            keys.append(QString::fromStdString(item.key()));
        return keys;
    }

private Q_SLOTS:
    void readsSearchResult()
    {
        // The keyword care is not only passed along: it affects the order of the type names
        // checked further down.
        const Location location = Location::fromJson(u"care"_qs, test::parsed(searchLocation()));
        QCOMPARE(location.locationId(), u"L-77"_qs);
        QCOMPARE(location.name(), u"Harbor Heart Clinic - Long Beach"_qs);
        QCOMPARE(location.distanceMiles(), 1.25);
        QCOMPARE(location.specialties(), QStringList({ u"Urgent Care"_qs, u"Cardiology"_qs }));
        QCOMPARE(location.address().zipCode(), u"90802"_qs);
        // The optional is checked first because the next line dereferences it. QVERIFY leaves the
        // test on failure, so an empty optional is never followed.
        QVERIFY(location.coordinates());
        QCOMPARE(location.coordinates()->latitude(), 33.77);
        QCOMPARE(location.contactInfo().officePhoneNumber(), u"562-555-0201"_qs);
        QCOMPARE(location.reserveMySpot().holdMyPlace(), false);
        QCOMPARE(location.reserveMySpot().clockwiseId(), u"CW-5"_qs);
        QVERIFY(location.attributes());
        QCOMPARE(location.attributes()->locationOrPharmacy(), u"location"_qs);
        QCOMPARE(location.flags().acceptWalkIns(), true);
        QCOMPARE(location.flags().usesHealthSystemsEMR(), true);
        QCOMPARE(location.flags().disabled(), false);
        QCOMPARE(location.locationIds().size(), 1);
        QCOMPARE(location.locationIds().first().externalId(), u"EPIC-9"_qs);
        QCOMPARE(location.openWhen().hours(), u"Open today 8 AM - 8 PM"_qs);
        QCOMPARE(location.openWhen().now(), true);
        QCOMPARE(location.openWhen().todayAfter5(), true);
        QCOMPARE(location.openWhen().before8(), false);
        QCOMPARE(location.providerLocationHoursId(), u"PLH-1"_qs);
        // Search results keep every hours entry, also one without description.
        QCOMPARE(location.providerLocationHours().size(), 2);
        QVERIFY(location.hasHours());
        QCOMPARE(location.ailmentsTreated(), QStringList({ u"Flu"_qs, u"Sprains"_qs }));
        QCOMPARE(location.services().first().serviceTypeCode(), u"LAB"_qs);
        QCOMPARE(location.serviceNames(), QStringList({ u"Laboratory"_qs, u"X-Ray"_qs }));
        QCOMPARE(location.locationTypes().first().cacheName(), u"urgent-care"_qs);
        // The keyword puts Urgent Care first. Without it the names run from short to long, which
        // would place Imaging with 7 characters and Laboratory with 10 before the 11 of Urgent
        // Care.
        QCOMPARE(location.locationTypeNames(),
                 QStringList({ u"Urgent Care"_qs, u"Imaging"_qs, u"Laboratory"_qs }));
        QCOMPARE(location.associatedLocations().first().locationName(), u"Harbor Imaging"_qs);
        QCOMPARE(location.associatedLocations().first().geoLocation()->coordinates().last(), 33.771);
        QCOMPARE(location.links().first().linkTypes(), u"booking,web"_qs);
        QCOMPARE(location.links().first().sequence(), 1);
        // The geo location lists longitude before latitude, the reverse of how coordinates are
        // usually spoken. The 33.77 that comes last here is the latitude checked above.
        QCOMPARE(location.geoLocation()->coordinates(), QList<double>({ -118.19, 33.77 }));
        // The count is read as a value of its own. It can be 12 while the record holds no
        // providers, so hasProviders must not be derived from it.
        QCOMPARE(location.providerCount(), 12);
        QVERIFY(!location.hasProviders());
        QVERIFY(location.hasServices());
        // The separator between the two halves of the name, a hyphen with a space on each side,
        // becomes a line break.
        QCOMPARE(location.locationNameWrapped(), u"Harbor Heart Clinic\nLong Beach"_qs);
    }

    void badSearchResultsFail_data()
    {
        // The pointer is a JSON pointer to the place to change, value is the JSON text to put
        // there, and key is the name the error must begin with. The word absent is not JSON and
        // marks the rows in which the key is missing.
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("key");
        // These keys are required, so leaving out any one of them must fail the whole read and not
        // yield a partly filled Location.
        for (const char *key : { "location_id", "name", "address", "contact_info", "reserve_my_spot", "flags",
                                 "open_when", "provider_count" }) {
            QTest::addRow("%s missing", key)
                << u'/' + QString::fromLatin1(key) << u"absent"_qs << QString::fromLatin1(key);
        }
        // For a required object, null is no better than a missing key.
        QTest::newRow("flags null") << u"/flags"_qs << u"null"_qs << u"flags"_qs;
        // 12.0 is a double in JSON terms and is refused even though its value is whole.
        QTest::newRow("provider_count with fraction")
            << u"/provider_count"_qs << u"12.0"_qs << u"provider_count"_qs;
        QTest::newRow("open_when as text") << u"/open_when"_qs << u"\"always\""_qs << u"open_when"_qs;
        // A list element has no key of its own, so the error names the list. In the next row the
        // element is an object, and the error names the inner key sequence instead of links.
        QTest::newRow("link not an object") << u"/links/0"_qs << u"\"https://x\""_qs << u"links"_qs;
        QTest::newRow("link sequence as text") << u"/links/0/sequence"_qs << u"\"1\""_qs << u"sequence"_qs;
        QTest::newRow("type name as number")
            << u"/location_type_names/2"_qs << u"3"_qs << u"location_type_names"_qs;
        QTest::newRow("hours not a list")
            << u"/provider_location_hours"_qs << u"{}"_qs << u"provider_location_hours"_qs;
        QTest::newRow("hours open_now as text")
            << u"/provider_location_hours/0/open_now"_qs << u"\"yes\""_qs << u"open_now"_qs;
        QTest::newRow("pointer point without coordinates")
            << u"/associated_locations/0/geo_location/coordinates"_qs << u"absent"_qs << u"coordinates"_qs;
        // The list form is valid for geo_location but not for coordinates, so the two must not
        // share a reader.
        QTest::newRow("coordinates as list")
            << u"/coordinates"_qs << u"[-118.19, 33.77]"_qs << u"coordinates"_qs;
        // A number is not converted to a boolean, so 0 is an error and not false.
        QTest::newRow("hold_my_place as number")
            << u"/reserve_my_spot/hold_my_place"_qs << u"0"_qs << u"hold_my_place"_qs;
    }

    void badSearchResultsFail()
    {
        QFETCH(QString, pointer);
        QFETCH(QString, value);
        QFETCH(QString, key);
        try {
            // The result is dropped because only the exception matters. No keyword is given, since
            // it plays no part in these failures.
            Location::fromJson(std::nullopt, test::parsed(withValue(searchLocation(), pointer, value)));
            QFAIL("the read should have failed");
        } catch (const JsonReadError &error) {
            // The closing quote belongs to the comparison: without it an error about location_ids
            // would also satisfy the row for location_id. On failure the full message is printed.
            QVERIFY2(error.message().startsWith(u'"' + key + u'"'), qPrintable(error.message()));
        }
    }

    void optionalPartsAreNone()
    {
        Json json = searchLocation();
        // Each of these keys may be missing without failing the read. Single values become empty
        // optionals and lists become empty lists. The key service_names is left in place for the
        // last two checks.
        for (const char *key : { "coordinates", "attributes", "geo_location", "provider_location_hours",
                                 "links", "services", "location_type_names", "provider_location_hours_id" })
            json.erase(key);
        const Location location = Location::fromJson(std::nullopt, test::parsed(json));
        QVERIFY(!location.coordinates());
        QVERIFY(!location.attributes());
        QVERIFY(!location.geoLocation());
        QVERIFY(!location.providerLocationHoursId());
        // With no hours entries at all, the record has to report that it has no hours.
        QVERIFY(!location.hasHours());
        QVERIFY(location.links().isEmpty());
        QVERIFY(location.locationTypeNames().isEmpty());
        // Service names alone are no services.
        QVERIFY(!location.serviceNames().isEmpty());
        QVERIFY(!location.hasServices());
    }

    // The rows cover three rules that work together: the first group name is dropped when other
    // names exist, the rest is sorted by length, and names matching the keyword move to the front.
    void typeNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<std::optional<QString>>("keyword");
        QTest::addColumn<QStringList>("expected");
        const QString group = u"Reduvazo Medical Group"_qs;
        // Once the group name is gone, the lengths 7, 10 and 11 give the expected order.
        QTest::newRow("group dropped, by length")
            << QStringList { u"Urgent Care"_qs, group, u"Imaging"_qs, u"Laboratory"_qs }
            << std::optional<QString>() << QStringList { u"Imaging"_qs, u"Laboratory"_qs, u"Urgent Care"_qs };
        QTest::newRow("two entries") << QStringList { u"Urgent Care"_qs, group } << std::optional<QString>()
                                     << QStringList { u"Urgent Care"_qs };
        // Dropping the only entry would leave the location without a type name, so a sole group
        // name is kept.
        QTest::newRow("sole group stays")
            << QStringList { group } << std::optional<QString>() << QStringList { group };
        // One occurrence is removed, not all of them. The remaining group name has 22 characters
        // and sorts after Imaging with 7.
        QTest::newRow("only the first group dropped")
            << QStringList { group, u"Imaging"_qs, group } << std::optional<QString>()
            << QStringList { u"Imaging"_qs, group };
        // By length Imaging would lead. The keyword care matches inside Urgent Care despite the
        // capital letter, and the match outranks the length.
        QTest::newRow("keyword first")
            << QStringList { u"Imaging"_qs, u"Urgent Care"_qs } << std::optional(u"care"_qs)
            << QStringList { u"Urgent Care"_qs, u"Imaging"_qs };
        QTest::newRow("group matching keyword, sole")
            << QStringList { group } << std::optional(u"group"_qs) << QStringList { group };
    }

    void typeNames()
    {
        QFETCH(QStringList, names);
        QFETCH(std::optional<QString>, keyword);
        QFETCH(QStringList, expected);
        Json json = searchLocation();
        // Replaces only the type names, so the rest of the fixture still satisfies the required
        // keys.
        json["location_type_names"] = vozurive::json::toJson(names);
        QCOMPARE(Location::fromJson(keyword, test::parsed(json)).locationTypeNames(), expected);
    }

    void chipsAndReservations_data()
    {
        // The first three columns are JSON texts for the objects that decide the outcome. Each row
        // after the first sets a single cause, or values that must have no effect, so a failing
        // row points at one condition.
        QTest::addColumn<QString>("openWhen");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("reserveMySpot");
        QTest::addColumn<bool>("hasReservations");
        QTest::addColumn<bool>("hasChips");
        QTest::newRow("nothing") << uR"({"now": false})"_qs << u"{}"_qs << uR"({"clockwise_id": ""})"_qs
                                 << false << false;
        // Being open now is enough for a chip but says nothing about reservations.
        QTest::newRow("open now") << uR"({"now": true})"_qs << u"{}"_qs << u"{}"_qs << false << true;
        QTest::newRow("walk-ins") << u"{}"_qs << uR"({"accept_walk_ins": true})"_qs << u"{}"_qs << false
                                  << true;
        QTest::newRow("imaging") << u"{}"_qs << uR"({"onsite_imaging": true})"_qs << u"{}"_qs << false
                                 << true;
        QTest::newRow("lab draws") << u"{}"_qs << uR"({"onsite_lab_draws": true})"_qs << u"{}"_qs << false
                                   << true;
        // In this row and the next nothing but the reservation data is set, yet both results are
        // true: a reservation counts as a chip too.
        QTest::newRow("hold my place")
            << u"{}"_qs << u"{}"_qs << uR"({"hold_my_place": true})"_qs << true << true;
        QTest::newRow("queue id") << u"{}"_qs << u"{}"_qs << uR"({"clockwise_id": "CW-1"})"_qs << true
                                  << true;
        // Flags that are true but have no chip must not switch hasChips on, so the check cannot
        // simply ask whether any flag is set.
        QTest::newRow("video profile and health records do not count")
            << u"{}"_qs << uR"({"has_video_profile": true, "uses_health_systems_emr": true})"_qs
            << uR"({"hold_my_place": false})"_qs << false << false;
    }

    void chipsAndReservations()
    {
        QFETCH(QString, openWhen);
        QFETCH(QString, flags);
        QFETCH(QString, reserveMySpot);
        Json json = searchLocation();
        // All three objects are replaced completely. Editing single keys would leave values of the
        // fixture in place, such as its accepted walk-ins, and these alone would produce a chip.
        json["open_when"] = Json::parse(openWhen.toStdString());
        json["flags"] = Json::parse(flags.toStdString());
        json["reserve_my_spot"] = Json::parse(reserveMySpot.toStdString());
        const Location location = Location::fromJson(std::nullopt, test::parsed(json));
        // QTEST compares with the column of the given name in the current row, which is why the
        // two expected values are not fetched above.
        QTEST(location.hasReservations(), "hasReservations");
        QTEST(location.hasChips(), "hasChips");
    }

    void contactsAreTheLocationsOwn()
    {
        const Contacts contacts = Location::fromJson(std::nullopt, test::parsed(searchLocation())).contacts();
        QStringList types;
        // A contact is labelled by its number type or, if it has none, by its email type. A
        // contact with neither adds an empty text, so it still shows up as a difference in the
        // comparison.
        for (const Contact &contact : contacts.contactList())
            types.append(contact.numberType().value_or(contact.emailType().value_or(QString())));
        QCOMPARE(types,
                 QStringList({ u"Primary"_qs, u"Location"_qs, u"Office"_qs, u"Fax"_qs, u"E-Mail"_qs }));
    }

    void writesKeysInOrder()
    {
        const Location location = Location::fromJson(std::nullopt, test::parsed(searchLocation()));
        const Json json = location.toJson();
        // Compares the complete list, so a key that is added, lost or moved in toJson fails here.
        // The keys from npi to rating come before those that start with location_id.
        QCOMPARE(keysOf(json),
                 QStringList({ u"npi"_qs,
                               u"distance"_qs,
                               u"urls"_qs,
                               u"specialties"_qs,
                               u"languages"_qs,
                               u"insurances"_qs,
                               u"rating"_qs,
                               u"location_id"_qs,
                               u"name"_qs,
                               u"address"_qs,
                               u"coordinates"_qs,
                               u"contact_info"_qs,
                               u"reserve_my_spot"_qs,
                               u"flags"_qs,
                               u"location_ids"_qs,
                               u"open_when"_qs,
                               u"provider_location_hours_id"_qs,
                               u"provider_location_hours"_qs,
                               u"ailments_treated"_qs,
                               u"services"_qs,
                               u"service_names"_qs,
                               u"location_types"_qs,
                               u"location_type_names"_qs,
                               u"associated_locations"_qs,
                               u"links"_qs,
                               u"providers"_qs,
                               u"geo_location"_qs,
                               u"provider_count"_qs }));
        // The key is written as an empty list when there are no providers, and neither left out
        // nor set to null.
        QCOMPARE(json["providers"], Json::array());
        QCOMPARE(json["provider_count"], 12);
        // Every sub-record is written with the keys and values it was read from.
        const Json source = searchLocation();
        // Looking up a missing key in a const nlohmann object is not allowed. For the written
        // side, the key comparison above has already shown that these keys exist. The type names
        // are not in this list because reading reorders them.
        for (const char *key : { "contact_info", "reserve_my_spot", "flags", "location_ids", "open_when",
                                 "provider_location_hours", "services", "location_types",
                                 "associated_locations", "links", "geo_location", "coordinates" })
            QVERIFY2(json[key] == source[key], key);
        // Reading the output and writing it again must change nothing. The comparison is with the
        // first output and not with the fixture, whose type names may stand in another order.
        QCOMPARE(Location::fromJson(std::nullopt, test::parsed(json)).toJson(), json);
    }
};

// The tests need no window system, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_Location)
#include "tst_Location.moc"
