/*
 * Checks how Contacts merges the contact details of a doctor and a location into one list, and
 * which of them it picks for display. The rows of buildsTheList_data give both inputs as JSON
 * together with the full and the displayed list, and summary turns contacts into short texts that
 * can be compared. The later tests call the adding methods directly and check how a single Contact
 * decides between phone, fax and e-mail.
 */
#include "core/log/VozuriveError.h"
#include "core/records/Contacts.h"
#include "support/ParsedJson.h"

#include <QtTest>

using namespace vozurive;

class tst_Contacts : public QObject
{
    Q_OBJECT

private:
    // "Label number" for each contact, in order.
    static QStringList summary(const QList<Contact> &contacts)
    {
        // A missing part shows as "-", while an empty text stays empty, so an unset number and an
        // empty one can be told apart in the expected lists.
        QStringList entries;
        for (const Contact &contact : contacts) {
            const bool phone = contact.type() == ContactType::phone;
            entries.append((phone ? contact.numberType() : contact.emailType()).value_or(u"-"_qs) + u' '
                           + (phone ? contact.phoneNumber() : contact.emailAddress()).value_or(u"-"_qs));
        }
        return entries;
    }

    // Returns an optional because the column holds one: Qt Test needs a value streamed into a row
    // to have exactly the column's type.
    static std::optional<DoctorContactInfo> doctorInfo(const char *json)
    {
        return DoctorContactInfo::fromJson(test::parsed(Json::parse(json)));
    }
    static std::optional<LocationContactInfo> locationInfo(const char *json)
    {
        return LocationContactInfo::fromJson(test::parsed(Json::parse(json)));
    }

private Q_SLOTS:
    void buildsTheList_data()
    {
        QTest::addColumn<std::optional<DoctorContactInfo>>("doctor");
        QTest::addColumn<std::optional<LocationContactInfo>>("location");
        QTest::addColumn<QStringList>("contacts");
        QTest::addColumn<QStringList>("displayed");
        // The doctor's contacts are added before the location's, so N1 is kept from the doctor and
        // the location's N1 is dropped.
        QTest::newRow("duplicate primary dropped")
            << doctorInfo(
                   R"({"phone_number": "N1", "phone_number_alt": "N2", "phone_number_alt_type": "Mobile"})")
            << locationInfo(R"({"phone_number": "N1", "office_phone_number": "N3"})")
            << QStringList { u"Primary N1"_qs, u"Mobile N2"_qs, u"Office N3"_qs }
            << QStringList { u"Primary N1"_qs, u"Mobile N2"_qs, u"Office N3"_qs };
        // N2 has no type to serve as its label and is left out. The doctor's e-mail address is not
        // listed either, which leaves N4 alone.
        QTest::newRow("alternative number without type")
            << doctorInfo(
                   R"({"phone_number_alt": "N2", "provider_phone_number": "N4", "email_address": "d@x"})")
            << std::optional<LocationContactInfo>() << QStringList { u"Doctor Office N4"_qs }
            << QStringList { u"Doctor Office N4"_qs };
        // Numbers are compared as written, without normalising them, so two spellings of one
        // number make two contacts.
        QTest::newRow("same number written differently")
            << doctorInfo(R"({"phone_number": "562-555-0100"})")
            << locationInfo(R"({"location_phone_number": "(562) 555-0100"})")
            << QStringList { u"Primary 562-555-0100"_qs, u"Location (562) 555-0100"_qs }
            << QStringList { u"Primary 562-555-0100"_qs, u"Location (562) 555-0100"_qs };
        // The full list keeps all five, in the order phone numbers, fax, e-mail; the display stops
        // after the first three.
        QTest::newRow("five contacts show three")
            << std::optional<DoctorContactInfo>()
            << locationInfo(R"({"phone_number": "P", "location_phone_number": "L", "office_phone_number": "O",
                                "fax_number": "F", "email_address": "e@x"})")
            << QStringList { u"Primary P"_qs, u"Location L"_qs, u"Office O"_qs, u"Fax F"_qs,
                             u"E-Mail e@x"_qs }
            << QStringList { u"Primary P"_qs, u"Location L"_qs, u"Office O"_qs };
        // With five contacts the display passes over F1 and F2 and fills its three places with P,
        // O and the e-mail address.
        QTest::newRow("faxes skipped, e-mail counts")
            << doctorInfo(R"({"phone_number": "P", "fax_number": "F1"})")
            << locationInfo(R"({"fax_number": "F2", "email_address": "e@x", "office_phone_number": "O"})")
            << QStringList { u"Primary P"_qs, u"Fax F1"_qs, u"Office O"_qs, u"Fax F2"_qs, u"E-Mail e@x"_qs }
            << QStringList { u"Primary P"_qs, u"Office O"_qs, u"E-Mail e@x"_qs };
        // With no more than three contacts nothing has to be left out, so the fax stays on
        // display.
        QTest::newRow("three contacts with a fax all shown")
            << std::optional<DoctorContactInfo>()
            << locationInfo(R"({"phone_number": "P", "fax_number": "F", "email_address": "e@x"})")
            << QStringList { u"Primary P"_qs, u"Fax F"_qs, u"E-Mail e@x"_qs }
            << QStringList { u"Primary P"_qs, u"Fax F"_qs, u"E-Mail e@x"_qs };
        // Faxes and phone numbers share one check for duplicates, so both faxes are dropped.
        QTest::newRow("fax equal to a phone number dropped")
            << doctorInfo(R"({"phone_number": "P", "fax_number": "P"})")
            << locationInfo(R"({"fax_number": "P"})") << QStringList { u"Primary P"_qs }
            << QStringList { u"Primary P"_qs };
        // The appointments number is no source of contacts, so the list stays empty.
        QTest::newRow("only an appointments number")
            << std::optional<DoctorContactInfo>() << locationInfo(R"({"appt_phone_number": "A"})")
            << QStringList {} << QStringList {};
        // Only an unset number is skipped; an empty text passes and gives the label followed by a
        // blank.
        QTest::newRow("empty number is a contact")
            << doctorInfo(R"({"phone_number": ""})") << std::optional<LocationContactInfo>()
            << QStringList { u"Primary "_qs } << QStringList { u"Primary "_qs };
        QTest::newRow("nothing given")
            << std::optional<DoctorContactInfo>() << std::optional<LocationContactInfo>() << QStringList {}
            << QStringList {};
    }

    void buildsTheList()
    {
        QFETCH(std::optional<DoctorContactInfo>, doctor);
        QFETCH(std::optional<LocationContactInfo>, location);
        QFETCH(QStringList, contacts);
        QFETCH(QStringList, displayed);
        const Contacts built(doctor, location);
        QCOMPARE(summary(built.contactList()), contacts);
        QCOMPARE(summary(built.displayContacts()), displayed);
        // isNotEmpty has to agree with the full list, not with the displayed one.
        QCOMPARE(built.isNotEmpty(), !contacts.isEmpty());
    }

    void addersReportWhatTheyAdded()
    {
        Contacts contacts(std::nullopt, std::nullopt);
        QVERIFY(contacts.addPhoneContact(u"P"_qs, u"Primary"_qs));
        // The number alone decides: the same P under another label is still a duplicate and is not
        // added.
        QVERIFY(!contacts.addPhoneContact(u"P"_qs, u"Office"_qs));
        QVERIFY(!contacts.addPhoneContact(std::nullopt, u"Office"_qs));
        // A number without a label is refused, as is a label without a number.
        QVERIFY(!contacts.addPhoneContact(u"Q"_qs, std::nullopt));
        QVERIFY(contacts.addEmailContact(u"a@x"_qs));
        QVERIFY(!contacts.addEmailContact(u"a@x"_qs));
        // Compared as received: case matters, and an address equal to a number is no duplicate.
        QVERIFY(contacts.addEmailContact(u"A@x"_qs));
        QVERIFY(contacts.addEmailContact(u"P"_qs));
        QVERIFY(!contacts.addEmailContact(std::nullopt));
        QCOMPARE(summary(contacts.contactList()),
                 QStringList({ u"Primary P"_qs, u"E-Mail a@x"_qs, u"E-Mail A@x"_qs, u"E-Mail P"_qs }));
        // The label "Fax" does not matter here because P is already held as a phone number. In the
        // next check a@x is given as a phone number, so the e-mail contact with that text does not
        // match.
        QVERIFY(contacts.contactExists(Contact(u"P"_qs, u"Fax"_qs)));
        QVERIFY(!contacts.contactExists(Contact(u"a@x"_qs, u"Primary"_qs)));
    }

    void contactKinds()
    {
        QVERIFY(Contact(u"1"_qs, u"Fax"_qs).type() == ContactType::phone);
        QVERIFY(Contact(u"1"_qs, u"Fax"_qs).isFax());
        // The fax label is matched with its exact case.
        QVERIFY(!Contact(u"1"_qs, u"fax"_qs).isFax());
        QVERIFY(!Contact(u"1"_qs, std::nullopt).isFax());
        // The number type says "Fax", but without a number this is an e-mail contact and so no
        // fax.
        const Contact email(std::nullopt, u"Fax"_qs, u"e@x"_qs, u"E-Mail"_qs);
        QVERIFY(email.type() == ContactType::email);
        QVERIFY(!email.isFax());
        // When both a number and an address are given, the number decides the type.
        QVERIFY(Contact(u"1"_qs, std::nullopt, u"e@x"_qs).type() == ContactType::phone);
        QCOMPARE(toString(ContactType::phone), u"ContactType.phone"_qs);
        QCOMPARE(toString(ContactType::email), u"ContactType.email"_qs);
        try {
            // Labels alone are not enough: the constructor throws when there is neither a number
            // nor an address.
            Contact(std::nullopt, u"Primary"_qs, std::nullopt, u"E-Mail"_qs);
            QFAIL("a contact without number or address should fail");
        } catch (const VozuriveError &error) {
            QCOMPARE(error.message(), u"Invalid contact"_qs);
        }
    }
};

QTEST_GUILESS_MAIN(tst_Contacts)
#include "tst_Contacts.moc"
