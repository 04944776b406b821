/*
 * Checks how Doctor is read from its two JSON forms, what it derives from them and what it writes
 * back. Doctor::fromJson takes a search result with an optional search keyword, and
 * Doctor::fromDetailJson takes a detail record with locations, flags and education. Most tests
 * start from one of the two fixtures, change single values through withValue or in a local copy,
 * and read the result. The failure tests expect a JsonReadError, and the last ones cover contacts
 * and writing, including the smaller records a doctor is made of.
 */
#include "RecordFixtures.h"
#include "core/json/JsonReadError.h"
#include "core/options/SearchOptionsForType.h"
#include "core/records/Doctor.h"
#include "support/ParsedJson.h"

#include <QtTest>
#include <functional>

using namespace vozurive;
using vozurive::test::recordFixture;
using vozurive::test::withValue;

using SubRecordWriter = std::function<Json(const Json &)>;
// Lets a test data row carry a conversion function as a column value.
Q_DECLARE_METATYPE(SubRecordWriter)

class tst_Doctor : public QObject
{
    Q_OBJECT

private:
    // The fixture is read afresh on each call, so a test may change its copy without affecting the
    // others.
    static Json searchDoctor() { return recordFixture(u"doctor-search.json"_qs); }
    // The record lies under the key "detail". It is returned as a copy, so it outlives the
    // temporary it is taken from.
    static Json detailDoctor() { return recordFixture(u"doctor-detail.json"_qs)["detail"]; }

    // Lists the keys in the order they are stored, which lets writesDetailDoctor check the order
    // of writing too.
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
        // The keyword "card" is passed along because it plays a part in the order of the
        // specialties; readsDetail covers the order without one.
        const Doctor doctor = Doctor::fromJson(u"card"_qs, test::parsed(searchDoctor()));
        QCOMPARE(doctor.providerId(), u"P-1001"_qs);
        QCOMPARE(doctor.wholeName(), u"Dana Q. Whitfield, MD"_qs);
        QCOMPARE(doctor.distanceMiles(), 2.5);
        QCOMPARE(doctor.specialties().first(), u"Cardiology"_qs);
        QVERIFY(doctor.onMyCareteam());
        QCOMPARE(doctor.soonestNewPatient(), QDateTime(QDate(2024, 7, 15), QTime(17, 30), Qt::UTC));
        QVERIFY(doctor.hasSoonestAvailable());
        // 17:30 UTC is shown as 9:30, eight hours back, even though the date is in July.
        QCOMPARE(doctor.soonestPST(), u"Monday 7/15 9:30 AM"_qs);

        // QVERIFY leaves the test when it fails, so the dereference below is reached only if there
        // is an address.
        QVERIFY(doctor.address());
        const Address &address = *doctor.address();
        QCOMPARE(address.locationName(), u"Harbor Heart Clinic"_qs);
        QCOMPARE(address.address(), u"100 Ocean Blvd, Long Beach, CA 90802"_qs);
        QCOMPARE(address.addressLine1(), u"100 Ocean Blvd"_qs);
        QCOMPARE(address.addressLine2(), u"Suite 4"_qs);
        QCOMPARE(address.city(), u"Long Beach"_qs);
        QCOMPARE(address.stateCode(), u"CA"_qs);
        QCOMPARE(address.zipCode(), u"90802"_qs);
        QCOMPARE(address.locationDirections(), u"https://maps.example.org/?q=100+Ocean+Blvd"_qs);
        QCOMPARE(address.locationId(), u"L-77"_qs);
        QCOMPARE(address.totalLocationCount(), 3);

        const DoctorContactInfo &contact = doctor.contactInfo();
        QCOMPARE(contact.phoneNumber(), u"562-555-0100"_qs);
        QCOMPARE(contact.phoneNumberAlt(), u"562-555-0101"_qs);
        QCOMPARE(contact.phoneNumberAltType(), u"Mobile"_qs);
        QCOMPARE(contact.providerPhoneNumber(), u"562-555-0102"_qs);
        QCOMPARE(contact.faxNumber(), u"562-555-0103"_qs);
        QCOMPARE(contact.emailAddress(), u"dana@example.org"_qs);

        QVERIFY(doctor.acceptNewPatients());
        QVERIFY(!doctor.openScheduling());
        QVERIFY(doctor.videoVisits());
        QVERIFY(!doctor.isPCP());
        QVERIFY(doctor.isSpecialist());
        QVERIFY(doctor.usesHealthSystemsEmr());

        // Only detail records hold these.
        QVERIFY(!doctor.name());
        QVERIFY(!doctor.location());
        QVERIFY(!doctor.hasLocations());
        QVERIFY(!doctor.hasEducation());
        QVERIFY(!doctor.hasAgesTreated());
    }

    // Each row replaces or removes the value at one JSON pointer in a valid search result, so that
    // value alone can cause the failure. The last column is the key the error has to name, which
    // for a nested value is the innermost one: phone_number, not contact_info.
    void badSearchResultsFail_data()
    {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("key");
        QTest::newRow("provider_id missing") << u"/provider_id"_qs << u"absent"_qs << u"provider_id"_qs;
        QTest::newRow("name missing") << u"/name"_qs << u"absent"_qs << u"name"_qs;
        // A search result holds its name as plain text; the object form belongs to detail records.
        QTest::newRow("name as object") << u"/name"_qs << uR"({"whole_name": "A"})"_qs << u"name"_qs;
        QTest::newRow("accept_new_patients missing")
            << u"/accept_new_patients"_qs << u"absent"_qs << u"accept_new_patients"_qs;
        // Null is not read as false: this flag must be a real boolean.
        QTest::newRow("accept_new_patients null")
            << u"/accept_new_patients"_qs << u"null"_qs << u"accept_new_patients"_qs;
        QTest::newRow("open_scheduling missing")
            << u"/open_scheduling"_qs << u"absent"_qs << u"open_scheduling"_qs;
        QTest::newRow("video_visits as text") << u"/video_visits"_qs << u"\"true\""_qs << u"video_visits"_qs;
        QTest::newRow("is_pcp missing") << u"/is_pcp"_qs << u"absent"_qs << u"is_pcp"_qs;
        QTest::newRow("is_specialist as number") << u"/is_specialist"_qs << u"1"_qs << u"is_specialist"_qs;
        // This flag may be left out, as optionalPartsDefault shows, but a value of the wrong type
        // still fails.
        QTest::newRow("emr flag as text")
            << u"/uses_health_systems_emr"_qs << u"\"yes\""_qs << u"uses_health_systems_emr"_qs;
        QTest::newRow("soonest not a date-time") << u"/calculated_soonest/soonest_new_patient"_qs
                                                 << u"\"next Monday\""_qs << u"soonest_new_patient"_qs;
        // The text has the right form, but 30 February does not exist, so checking the pattern
        // alone would not be enough.
        QTest::newRow("soonest impossible date")
            << u"/calculated_soonest/soonest_new_patient"_qs << u"\"2024-02-30T10:00:00Z\""_qs
            << u"soonest_new_patient"_qs;
        // Read as 2024, month 13, day 15, this has to fail and not roll over into the next year.
        QTest::newRow("soonest basic form with a bad month")
            << u"/calculated_soonest/soonest_new_patient"_qs << u"\"20241315T173000Z\""_qs
            << u"soonest_new_patient"_qs;
        // Seconds may be left out in the basic form, but an hour without minutes is too little.
        QTest::newRow("soonest basic form cut short") << u"/calculated_soonest/soonest_new_patient"_qs
                                                      << u"\"20240115T17\""_qs << u"soonest_new_patient"_qs;
        // An optional section may be absent, but when it is present it must be of the right kind;
        // the same goes for contact_info and address below.
        QTest::newRow("calculated_soonest as text")
            << u"/calculated_soonest"_qs << u"\"2024-07-15\""_qs << u"calculated_soonest"_qs;
        QTest::newRow("contact_info as list") << u"/contact_info"_qs << u"[]"_qs << u"contact_info"_qs;
        QTest::newRow("phone number as number")
            << u"/contact_info/phone_number"_qs << u"5625550100"_qs << u"phone_number"_qs;
        QTest::newRow("address as text") << u"/address"_qs << u"\"100 Ocean Blvd\""_qs << u"address"_qs;
    }

    void readsIsoDateTimesInBothForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        // Apart from the row with a fraction, the texts below all name this same moment.
        const QDateTime at1730(QDate(2024, 1, 15), QTime(17, 30), Qt::UTC);
        QTest::newRow("extended") << u"2024-01-15T17:30:00Z"_qs << at1730;
        QTest::newRow("basic") << u"20240115T173000Z"_qs << at1730;
        QTest::newRow("basic without seconds") << u"20240115T1730Z"_qs << at1730;
        // The fraction is kept: .250 adds 250 milliseconds.
        QTest::newRow("basic with fraction") << u"20240115T173000.250Z"_qs << at1730.addMSecs(250);
        // 09:30 at eight hours behind UTC is 17:30 UTC.
        QTest::newRow("basic with offset") << u"20240115T093000-0800"_qs << at1730;
        // An offset may give hours alone: 18:30 at one hour ahead is 17:30 UTC.
        QTest::newRow("basic with hour offset") << u"20240115T183000+01"_qs << at1730;
    }

    void readsIsoDateTimesInBothForms()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        // withValue parses its last argument as JSON, so the bare text needs quotes around it to
        // become a JSON string.
        const Doctor doctor = Doctor::fromJson(
            std::nullopt,
            test::parsed(withValue(searchDoctor(), u"/calculated_soonest/soonest_new_patient"_qs,
                                   u'"' + text + u'"')));
        QCOMPARE(doctor.soonestNewPatient(), expected);
    }

    void badSearchResultsFail()
    {
        QFETCH(QString, pointer);
        QFETCH(QString, value);
        QFETCH(QString, key);
        try {
            Doctor::fromJson(std::nullopt, test::parsed(withValue(searchDoctor(), pointer, value)));
            QFAIL("the read should have failed");
        } catch (const JsonReadError &error) {
            // The quotes belong to the check: they keep a key from matching a longer one that
            // begins the same way.
            QVERIFY2(error.message().startsWith(u'"' + key + u'"'), qPrintable(error.message()));
        }
    }

    void optionalPartsDefault()
    {
        // The four keys removed here may be absent together without failing the read.
        Json json = searchDoctor();
        for (const char *key : { "uses_health_systems_emr", "calculated_soonest", "contact_info", "address" })
            json.erase(key);
        const Doctor doctor = Doctor::fromJson(std::nullopt, test::parsed(json));
        QVERIFY(!doctor.usesHealthSystemsEmr());
        QVERIFY(!doctor.hasSoonestAvailable());
        QCOMPARE(doctor.soonestPST(), QString());
        // Without contact_info there is still a contact record with unset fields, whereas a
        // missing address leaves the address itself unset.
        QVERIFY(!doctor.contactInfo().phoneNumber());
        QVERIFY(!doctor.address());

        // A calculated_soonest that is present but holds a null date counts as no appointment,
        // just as if the whole section were absent.
        json["calculated_soonest"] = Json::parse(R"({"soonest_new_patient": null})");
        QVERIFY(!Doctor::fromJson(std::nullopt, test::parsed(json)).hasSoonestAvailable());
    }

    void onMyCareteam_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("expected");
        // Only a number equal to 1 means yes, whether written as an integer or with a fraction
        // part. Anything else, even true or the text "1", reads as false without failing, unlike
        // the strict boolean flags.
        QTest::newRow("1") << u"1"_qs << true;
        QTest::newRow("1.0") << u"1.0"_qs << true;
        QTest::newRow("true") << u"true"_qs << false;
        QTest::newRow("text 1") << u"\"1\""_qs << false;
        QTest::newRow("0") << u"0"_qs << false;
        QTest::newRow("2") << u"2"_qs << false;
        QTest::newRow("missing") << u"absent"_qs << false;
    }

    void onMyCareteam()
    {
        QFETCH(QString, value);
        QFETCH(bool, expected);
        // Both readers have to follow the same rule, so each value is tried on a search result and
        // on a detail record.
        QCOMPARE(Doctor::fromJson(std::nullopt,
                                  test::parsed(withValue(searchDoctor(), u"/on_my_careteam"_qs, value)))
                     .onMyCareteam(),
                 expected);
        QCOMPARE(Doctor::fromDetailJson(test::parsed(withValue(detailDoctor(), u"/on_my_careteam"_qs, value)))
                     .onMyCareteam(),
                 expected);
    }

    void soonestPST_data()
    {
        QTest::addColumn<QString>("soonest");
        QTest::addColumn<QString>("expected");
        // The time shown is UTC minus eight hours: 17:30 becomes 9:30 AM.
        QTest::newRow("winter") << u"2024-01-15T17:30:00Z"_qs << u"Monday 1/15 9:30 AM"_qs;
        // The offset is fixed, so July gives the same 9:30 AM as January and not 10:30.
        QTest::newRow("summer: no daylight saving")
            << u"2024-07-15T17:30:00Z"_qs << u"Monday 7/15 9:30 AM"_qs;
        // 07:05 on the 16th minus eight hours is 23:05 on the 15th, so the weekday and date have
        // to be taken after the shift.
        QTest::newRow("date moves back a day") << u"2024-01-16T07:05:00Z"_qs << u"Monday 1/15 11:05 PM"_qs;
        QTest::newRow("milliseconds") << u"2024-12-05T20:00:00.250Z"_qs << u"Thursday 12/5 12:00 PM"_qs;
        // 08:00 UTC falls on midnight, which is written as 12:00 AM and not as 0:00; the row above
        // does the same for noon.
        QTest::newRow("midnight") << u"2024-03-10T08:00:00Z"_qs << u"Sunday 3/10 12:00 AM"_qs;
        // The offset in the text is applied first: 19:30 at +02:00 is 17:30 UTC, which is then
        // shown as 9:30 AM.
        QTest::newRow("other offset") << u"2024-01-15T19:30:00+02:00"_qs << u"Monday 1/15 9:30 AM"_qs;
    }

    void soonestPST()
    {
        QFETCH(QString, soonest);
        QFETCH(QString, expected);
        // Dumping a Json string gives the quoted and escaped text that withValue can parse.
        const Json search = withValue(searchDoctor(), u"/calculated_soonest/soonest_new_patient"_qs,
                                      QString::fromStdString(Json(soonest.toStdString()).dump()));
        QCOMPARE(Doctor::fromJson(std::nullopt, test::parsed(search)).soonestPST(), expected);
        // A detail record holds the date at its top level, not inside calculated_soonest. Asking
        // for "PST" has to give the same text as soonestPST does for a search result.
        const Json detail = withValue(detailDoctor(), u"/soonest_new_patient"_qs,
                                      QString::fromStdString(Json(soonest.toStdString()).dump()));
        QCOMPARE(Doctor::fromDetailJson(test::parsed(detail)).soonestAvailable(u"PST"_qs), expected);
    }

    void schedulingAndChips_data()
    {
        QTest::addColumn<bool>("acceptNewPatients");
        QTest::addColumn<bool>("openScheduling");
        QTest::addColumn<bool>("videoVisits");
        QTest::addColumn<bool>("usesEmr");
        QTest::addColumn<bool>("offerScheduling");
        QTest::addColumn<bool>("hasChips");
        // Each row sets at most one flag to show what it does alone: open scheduling or new
        // patients is enough to offer scheduling, while any one of the four is enough for chips.
        QTest::newRow("open scheduling only") << false << true << false << false << true << true;
        QTest::newRow("new patients only") << true << false << false << false << true << true;
        QTest::newRow("video only") << false << false << true << false << false << true;
        QTest::newRow("health system records only") << false << false << false << true << false << true;
        QTest::newRow("nothing") << false << false << false << false << false << false;
    }

    void schedulingAndChips()
    {
        QFETCH(bool, acceptNewPatients);
        QFETCH(bool, openScheduling);
        QFETCH(bool, videoVisits);
        QFETCH(bool, usesEmr);
        Json json = searchDoctor();
        json["accept_new_patients"] = acceptNewPatients;
        json["open_scheduling"] = openScheduling;
        json["video_visits"] = videoVisits;
        json["uses_health_systems_emr"] = usesEmr;
        const Doctor doctor = Doctor::fromJson(std::nullopt, test::parsed(json));
        // QTEST compares with the column of the given name in the current row, so these two
        // columns need no QFETCH.
        QTEST(doctor.offerScheduling(), "offerScheduling");
        QTEST(doctor.hasChips(), "hasChips");
    }

    void readsDetail()
    {
        const Doctor doctor = Doctor::fromDetailJson(test::parsed(detailDoctor()));
        QVERIFY(doctor.name());
        QCOMPARE(doctor.name()->firstName(), u"Dana"_qs);
        QCOMPARE(doctor.name()->credentialsAbbr(), u"MD"_qs);
        QCOMPARE(doctor.wholeName(), u"Dana Q. Whitfield, MD"_qs);
        // A detail record is read without a keyword, so none is stored.
        QVERIFY(!doctor.searchKeyword());
        // Without a keyword, specialties are ordered by length alone.
        QCOMPARE(doctor.specialties(),
                 QStringList({ u"Cardiology"_qs, u"Family Medicine"_qs, u"Pediatric Cardiology"_qs }));
        QVERIFY(!doctor.onMyCareteam());
        // The fixture's date is 07:05 UTC on 16 January, which is 11:05 PM the day before at eight
        // hours behind.
        QCOMPARE(doctor.soonestPST(), u"Monday 1/15 11:05 PM"_qs);

        QCOMPARE(doctor.locations().size(), 2);
        // Of the two locations one is the primary, and the address and the location's contacts are
        // taken from it.
        QVERIFY(doctor.location());
        QCOMPARE(doctor.location()->locationId(), u"L-77"_qs);
        // The address is the primary location's; the top-level address is not read.
        QCOMPARE(doctor.address()->locationName(), u"Harbor Heart Clinic"_qs);

        // The flags win over the top-level keys of the same names.
        QVERIFY(doctor.acceptNewPatients());
        QVERIFY(!doctor.openScheduling());
        QVERIFY(doctor.videoVisits());
        QVERIFY(doctor.isPCP());
        QVERIFY(!doctor.isSpecialist());
        // ...but the health-system flag is the top-level one.
        QVERIFY(!doctor.usesHealthSystemsEmr());
        // The flags record keeps its own value, which here differs from the one the doctor
        // reports.
        QCOMPARE(doctor.flags().usesHealthSystemsEmr(), true);
        QCOMPARE(doctor.flags().directScheduling(), true);
        QCOMPARE(doctor.flags().onsiteImaging(), true);

        QCOMPARE(doctor.attributes().bioHtml(), u"<p>Dr. Whitfield treats hearts.</p>"_qs);
        QCOMPARE(doctor.attributes().medicaidNumber(), u"MD-1"_qs);
        QCOMPARE(doctor.education().size(), 3);
        QCOMPARE(doctor.education().at(1).schoolName(), u"Coast Medical College"_qs);
        QCOMPARE(doctor.education().at(0).yearGraduated(), 2005);
        // An education entry without a year is still listed, with the year unset.
        QVERIFY(!doctor.education().at(2).yearGraduated());
        QVERIFY(doctor.hasEducation());
        QVERIFY(doctor.hasAgesTreated());
    }

    void detailDefaultsAndFailures()
    {
        Json json = detailDoctor();
        // The list of locations may be empty but not absent; the removal further down shows the
        // difference.
        json["locations"] = Json::array();
        json.erase("flags");
        json["name"] = Json::parse(R"({"first_name": "Dana"})");
        json.erase("education");
        json.erase("attributes");
        const Doctor doctor = Doctor::fromDetailJson(test::parsed(json));
        QVERIFY(!doctor.location());
        QVERIFY(!doctor.address());
        QVERIFY(!doctor.hasLocations());
        // The whole name is not put together from its parts: with only a first name it is empty.
        QCOMPARE(doctor.wholeName(), QString());
        // Without a flags record these read as false, whereas a search result fails when is_pcp,
        // for example, is absent.
        QVERIFY(!doctor.acceptNewPatients() && !doctor.openScheduling() && !doctor.videoVisits()
                && !doctor.isPCP() && !doctor.isSpecialist());
        QVERIFY(!doctor.hasEducation());
        QVERIFY(!doctor.attributes().bioHtml());

        json.erase("name");
        // Without a name object the name is unset, yet wholeName still gives an empty text, so
        // callers need not check name first.
        QVERIFY(!Doctor::fromDetailJson(test::parsed(json)).name());
        QCOMPARE(Doctor::fromDetailJson(test::parsed(json)).wholeName(), QString());

        json.erase("locations");
        QVERIFY_THROWS_EXCEPTION(JsonReadError, Doctor::fromDetailJson(test::parsed(json)));
        // The 7 is not a location object, and one such entry fails the whole read instead of being
        // skipped.
        json["locations"] = Json::parse(R"([{"coordinates": {"longitude": 1.5, "latitude": 2.5}}, 7])");
        QVERIFY_THROWS_EXCEPTION(JsonReadError, Doctor::fromDetailJson(test::parsed(json)));
        // A valid list goes back in first, so that the next failure can come only from the
        // education entry, which is a text where an object is needed.
        json["locations"] = Json::array();
        json["education"] = Json::parse(R"(["Medical School"])");
        QVERIFY_THROWS_EXCEPTION(JsonReadError, Doctor::fromDetailJson(test::parsed(json)));
    }

    void educationIcon_data()
    {
        QTest::addColumn<QString>("educationType");
        QTest::addColumn<QString>("icon");
        QTest::newRow("residency") << u"Internal Medicine Residency"_qs << u"health_and_safety"_qs;
        // The words are found whatever their case.
        QTest::newRow("fellowship in capitals") << u"Cardiology FELLOWSHIP"_qs << u"medical_services"_qs;
        QTest::newRow("school") << u"Medical School"_qs << u"school"_qs;
        // Residency is looked for before fellowship, so it wins although it comes second in the
        // text.
        QTest::newRow("both words") << u"Fellowship after Residency"_qs << u"health_and_safety"_qs;
        // A null text tells the test to leave the key out, and the icon falls back to the school.
        QTest::newRow("no type") << QString() << u"school"_qs;
    }

    void educationIcon()
    {
        QFETCH(QString, educationType);
        QFETCH(QString, icon);
        Json json = Json::object();
        if (!educationType.isNull())
            json["education_type"] = educationType.toStdString();
        QCOMPARE(DoctorEducation::fromJson(test::parsed(json)).icon(), icon);
    }

    void agesTreatedAreLabelledByTheOptions()
    {
        // The labels come from fieldMappings. seesGeriatrics has no description on purpose, to
        // show what takes its place.
        const SearchOptionsForType options = SearchOptionsForType::fromJson(test::parsed(Json::parse(R"({
            "sort_by_code": [], "output_mode": [], "max_radius_miles": [],
            "fieldMappings": {
                "seesAdults": {"description": "Adults"},
                "seesNewborns": {"description": "Newborns"},
                "seesChildren": {"description": "Children"},
                "seesGeriatrics": {}
            }})")));
        // Newborns, adults and geriatrics are true; children and the rest false or none.
        const Doctor doctor = Doctor::fromDetailJson(test::parsed(detailDoctor()));
        // An entry without a description falls back to its key. The result does not follow the
        // order of the mappings, which name adults before newborns.
        QCOMPARE(doctor.agesTreated(options),
                 QStringList({ u"Newborns"_qs, u"Adults"_qs, u"seesGeriatrics"_qs }));

        Json json = detailDoctor();
        // False and null both mean not treated, so with no flag set to true there is nothing to
        // label.
        json["flags"] = Json::parse(R"({"sees_children": false, "sees_adults": null})");
        const Doctor none = Doctor::fromDetailJson(test::parsed(json));
        QVERIFY(!none.hasAgesTreated());
        QVERIFY(none.agesTreated(options).isEmpty());
    }

    void contactsCombineDoctorAndPrimaryLocation()
    {
        // Gives "label value" for each contact, taking the e-mail type and address where the
        // number type and number are unset.
        const auto summary = [](const Contacts &contacts) {
            QStringList entries;
            for (const Contact &contact : contacts.contactList())
                entries.append(contact.numberType().value_or(contact.emailType().value_or(QString())) + u' '
                               + contact.phoneNumber().value_or(contact.emailAddress().value_or(QString())));
            return entries;
        };
        const Doctor doctor = Doctor::fromDetailJson(test::parsed(detailDoctor()));
        // The doctor's own numbers come first, followed by those of the primary location.
        QCOMPARE(summary(doctor.contacts()),
                 QStringList({ u"Primary 562-555-0100"_qs, u"Mobile 562-555-0101"_qs,
                               u"Location 562-555-0200"_qs, u"Office 562-555-0201"_qs, u"Fax 562-555-0203"_qs,
                               u"E-Mail harbor@example.org"_qs }));

        // With the locations emptied only the doctor's two numbers remain, so the other four above
        // come from the primary location.
        const Doctor withoutLocations =
            Doctor::fromDetailJson(test::parsed(withValue(detailDoctor(), u"/locations"_qs, u"[]"_qs)));
        QCOMPARE(summary(withoutLocations.contacts()),
                 QStringList({ u"Primary 562-555-0100"_qs, u"Mobile 562-555-0101"_qs }));

        // A search result has no primary location; its e-mail address is not a contact.
        const Doctor search = Doctor::fromJson(std::nullopt, test::parsed(searchDoctor()));
        QCOMPARE(summary(search.contacts()),
                 QStringList({ u"Primary 562-555-0100"_qs, u"Mobile 562-555-0101"_qs,
                               u"Doctor Office 562-555-0102"_qs, u"Fax 562-555-0103"_qs }));
    }

    void writesDetailDoctor()
    {
        const Json json = Doctor::fromDetailJson(test::parsed(detailDoctor())).toJson();
        // The list fixes both the keys and their order. The name is written only as whole_name,
        // and of the locations only the primary one is written, under "location"; the flags appear
        // as single keys.
        QCOMPARE(keysOf(json),
                 QStringList({ u"npi"_qs, u"distance"_qs, u"urls"_qs, u"specialties"_qs, u"languages"_qs,
                               u"insurances"_qs, u"rating"_qs, u"provider_id"_qs, u"whole_name"_qs,
                               u"on_my_careteam"_qs, u"soonest_new_patient"_qs, u"location"_qs,
                               u"contact_info"_qs, u"accept_new_patients"_qs, u"open_scheduling"_qs,
                               u"video_visits"_qs, u"is_pcp"_qs, u"is_specialist"_qs, u"attributes"_qs }));
        QCOMPARE(json["whole_name"], "Dana Q. Whitfield, MD");
        QCOMPARE(json["on_my_careteam"], false);
        // Dates are written in UTC with milliseconds, even when these are zero.
        QCOMPARE(json["soonest_new_patient"], "2024-01-16T07:05:00.000Z");
        QCOMPARE(json["location"]["location_id"], "L-77");
        QCOMPARE(json["accept_new_patients"], true);
        QCOMPARE(json["attributes"]["gender"], "Female");

        const Json search = Doctor::fromJson(std::nullopt, test::parsed(searchDoctor())).toJson();
        // A search result has no primary location, and the key is then written as null.
        QVERIFY(search["location"].is_null());
        QCOMPARE(search["soonest_new_patient"], "2024-07-15T17:30:00.000Z");
    }

    void subRecordsWriteWhatTheyRead_data()
    {
        // Each row brings its own function that reads and writes one record type, so a single test
        // body serves different classes. The row's JSON is both the input and the expected output.
        QTest::addColumn<SubRecordWriter>("write");
        QTest::addColumn<QString>("json");
        QTest::newRow("DoctorName") << SubRecordWriter([](const Json &j) {
            return DoctorName::fromJson(test::parsed(j)).toJson();
        }) << uR"({"whole_name": "W", "first_name": "F", "middle_name": "M",
                                           "last_name": "L", "suffix": "S", "credentials_abbr": "C"})"_qs;
        QTest::newRow("DoctorAttributes") << SubRecordWriter([](const Json &j) {
            return DoctorAttributes::fromJson(test::parsed(j)).toJson();
        }) << uR"({"bio_html": "B", "areas_of_interest": "A", "gender": "G", "medicare_number": "MC",
                   "medicaid_number": "MD", "phone_number": "P", "city": "C"})"_qs;
        QTest::newRow("DoctorContactInfo") << SubRecordWriter([](const Json &j) {
            return DoctorContactInfo::fromJson(test::parsed(j)).toJson();
        }) << uR"({"phone_number": "1", "phone_number_alt": "2", "phone_number_alt_type": "Mobile",
                   "provider_phone_number": "3", "fax_number": "4", "email_address": "e"})"_qs;
        QTest::newRow("DoctorEducation") << SubRecordWriter([](const Json &j) {
            return DoctorEducation::fromJson(test::parsed(j)).toJson();
        }) << uR"({"education_type": "Residency", "school_name": "S", "year_graduated": 2001})"_qs;
        // Unset fields are written as null and not left out, so a record of nulls comes back
        // unchanged.
        QTest::newRow("empty DoctorName")
            << SubRecordWriter([](const Json &j) { return DoctorName::fromJson(test::parsed(j)).toJson(); })
            << uR"({"whole_name": null, "first_name": null, "middle_name": null,
                   "last_name": null, "suffix": null, "credentials_abbr": null})"_qs;
    }

    void subRecordsWriteWhatTheyRead()
    {
        QFETCH(SubRecordWriter, write);
        QFETCH(QString, json);
        const Json input = Json::parse(json.toStdString());
        // Comparing the dumped texts checks the order of the keys as well as the values. Both
        // sides are dumped the same way, so the line breaks and spaces in the rows do not matter.
        QCOMPARE(write(input).dump(), input.dump());
    }
};

QTEST_GUILESS_MAIN(tst_Doctor)
#include "tst_Doctor.moc"
