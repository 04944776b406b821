/*
 * Checks how SearchBase reads a search record from JSON, orders its lists, formats its update date
 * and writes itself back out. Most tests start from the doctor-search.json fixture, often with one
 * value swapped by withValue, and pass it through test::parsed to SearchBase::fromJson. The rest
 * build on a record holding just a distance. Table-driven tests take their rows from the slot of
 * the same name ending in _data. The tests share no mutable state, so they can run in any order.
 */
#include "RecordFixtures.h"
#include "core/json/JsonReadError.h"
#include "core/json/JsonReader.h"
#include "core/records/Doctor.h"
#include "core/records/Location.h"
#include "core/records/ProfileImageType.h"
#include "core/records/SearchBase.h"
#include "support/ParsedJson.h"

#include <QtTest>

using namespace vozurive;
using vozurive::test::recordFixture;
using vozurive::test::withValue;

// Qt Test runs each private slot as a test, except the ones ending in _data, which it calls first
// to fill the table for their partner. Renaming one of a pair without the other breaks that link.
class tst_SearchBase : public QObject
{
    Q_OBJECT

private:
    // Distance is the one field a record can't do without. It is written 2.0 because the reader
    // refuses an integer there.
    static Json minimal() { return Json::parse(R"({"distance": 2.0})"); }

private Q_SLOTS:
    void readsEveryCommonField()
    {
        // The keyword affects the specialties checked below: both entries containing "card" come
        // before Family Medicine, although "Family Medicine" (15 characters) is shorter than
        // "Pediatric Cardiology" (20).
        const SearchBase base =
            SearchBase::fromJson(u"card"_qs, test::parsed(recordFixture(u"doctor-search.json"_qs)));
        QCOMPARE(base.npi(), u"1234567890"_qs);
        QCOMPARE(base.distanceMiles(), 2.5);
        QCOMPARE(base.urls().websiteUrl(), u"https://care.example.org/doctors/p-1001"_qs);
        QCOMPARE(base.urls().photoProfileUrl(), u"https://images.example.org/p-1001.jpg"_qs);
        QCOMPARE(base.urls().videoProfileUrl(), u"https://video.example.org/p-1001"_qs);
        QCOMPARE(base.urls().pageUrl(), u"https://care.example.org/p/1001"_qs);
        QCOMPARE(base.urls().proxyPhotoProfileURL(), u"https://images.example.org/p-1001.jpg"_qs);
        QCOMPARE(base.rating().average(), 4.5);
        QCOMPARE(base.rating().count(), 87);
        QCOMPARE(base.searchKeyword(), u"card"_qs);
        QCOMPARE(base.specialties(),
                 QStringList({ u"Cardiology"_qs, u"Pediatric Cardiology"_qs, u"Family Medicine"_qs }));
        QCOMPARE(base.languages(), QStringList({ u"ASL"_qs, u"English"_qs, u"spanish"_qs }));
        QCOMPARE(base.insurances(), QStringList({ u"Aetna"_qs, u"Medicare"_qs, u"blue Shield"_qs }));
        QVERIFY(base.hasSpecialties());
        QVERIFY(base.hasInsurances());
    }

    void absentPartsAreEmpty()
    {
        const SearchBase base = SearchBase::fromJson(std::nullopt, test::parsed(minimal()));
        QCOMPARE(base.distanceMiles(), 2.0);
        QVERIFY(!base.npi());
        QVERIFY(!base.urls().websiteUrl() && !base.urls().photoProfileUrl() && !base.urls().videoProfileUrl()
                && !base.urls().pageUrl());
        // Unlike the other URLs, which are tested as unset optionals, this one is a plain string
        // that is empty when there is no photo.
        QCOMPARE(base.urls().proxyPhotoProfileURL(), QString());
        QVERIFY(!base.rating().average());
        QVERIFY(!base.rating().count());
        QVERIFY(!base.hasSpecialties());
        QVERIFY(!base.hasInsurances());
        QVERIFY(base.languages().isEmpty());
    }

    // Each row replaces one value in a good record. The pointer is a JSON pointer, the value is
    // raw JSON text (so strings carry their own quotes), and the message is a fragment the error
    // must contain.
    void badValuesFailTheRead_data()
    {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("distance without fraction") << u"/distance"_qs << u"2"_qs << u"\"distance\""_qs;
        // The bare word absent is not JSON; it marks a key to be left out. A null distance in the
        // next row must give the same "missing" message.
        QTest::newRow("distance missing") << u"/distance"_qs << u"absent"_qs << u"\"distance\": missing"_qs;
        QTest::newRow("distance null") << u"/distance"_qs << u"null"_qs << u"\"distance\": missing"_qs;
        QTest::newRow("distance as text") << u"/distance"_qs << u"\"2.5\""_qs << u"\"distance\""_qs;
        QTest::newRow("npi as number") << u"/npi"_qs << u"1234567890"_qs << u"\"npi\""_qs;
        // Index 1 is the second list entry. One wrong element fails the whole read, and the error
        // names the list's key.
        QTest::newRow("specialty as number") << u"/specialties/1"_qs << u"7"_qs << u"\"specialties\""_qs;
        QTest::newRow("languages not a list") << u"/languages"_qs << u"\"English\""_qs << u"\"languages\""_qs;
        QTest::newRow("urls not an object") << u"/urls"_qs << u"\"https://x\""_qs << u"\"urls\""_qs;
        QTest::newRow("photo url as number")
            << u"/urls/photo_profile_url"_qs << u"5"_qs << u"\"photo_profile_url\""_qs;
        QTest::newRow("average without fraction") << u"/rating/average"_qs << u"4"_qs << u"\"average\""_qs;
        // Number kinds are strict both ways: 87.0 is refused as a count, just as 4 is refused as
        // an average.
        QTest::newRow("count with fraction") << u"/rating/count"_qs << u"87.0"_qs << u"\"count\""_qs;
        QTest::newRow("last updated as number")
            << u"/last_updated"_qs << u"20260304"_qs << u"\"last_updated\""_qs;
    }

    void badValuesFailTheRead()
    {
        QFETCH(QString, pointer);
        QFETCH(QString, value);
        QFETCH(QString, message);
        const Json json = withValue(recordFixture(u"doctor-search.json"_qs), pointer, value);
        try {
            SearchBase::fromJson(std::nullopt, test::parsed(json));
            // Reached only if fromJson returns normally. Exceptions of other types are not caught
            // below, so they can't pass for the expected error.
            QFAIL("the read should have failed");
        } catch (const JsonReadError &error) {
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
    }

    // An imported directory's detail answers say when its source last changed the record.
    void directoryUpdated_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("a date") << u"\"2026-03-04\""_qs << QDate(2026, 3, 4)
                                << u"Directory information updated on March 4, 2026"_qs;
        QTest::newRow("absent") << u"absent"_qs << QDate() << QString();
        QTest::newRow("null") << u"null"_qs << QDate() << QString();
        // Text that isn't a valid date leaves the date unset without failing the read, whereas a
        // number under the same key throws, as the bad-value table shows.
        QTest::newRow("no date") << u"\"yesterday\""_qs << QDate() << QString();
        QTest::newRow("no such day") << u"\"2026-02-30\""_qs << QDate() << QString();
        // The whole string has to be a date; a valid date followed by a time is not cut down to
        // its first part.
        QTest::newRow("a time besides") << u"\"2026-03-04T10:00:00Z\""_qs << QDate() << QString();
    }

    void directoryUpdated()
    {
        QFETCH(QString, value);
        QFETCH(QDate, date);
        QFETCH(QString, text);
        const Json json = withValue(recordFixture(u"doctor-search.json"_qs), u"/last_updated"_qs, value);
        const SearchBase base = SearchBase::fromJson(std::nullopt, test::parsed(json));
        // value_or turns an unset date into a null QDate, which is how the rows spell "no date".
        QCOMPARE(base.directoryUpdated().value_or(QDate()), date);
        QCOMPARE(base.directoryUpdatedText(), text);
    }

    // Items containing the keyword, whatever its case, come first; within each group shorter items
    // come first. With "CARD" the lengths run 10, 20, 15, and without a keyword 10, 15, 20.
    void keywordOrder_data()
    {
        QTest::addColumn<QStringList>("items");
        // A cell's type must match its column exactly, so the rows wrap their keywords in
        // std::optional.
        QTest::addColumn<std::optional<QString>>("keyword");
        QTest::addColumn<QStringList>("expected");
        const QStringList specialties { u"Pediatric Cardiology"_qs, u"Family Medicine"_qs, u"Cardiology"_qs };
        QTest::newRow("keyword in capitals")
            << specialties << std::optional(u"CARD"_qs)
            << QStringList { u"Cardiology"_qs, u"Pediatric Cardiology"_qs, u"Family Medicine"_qs };
        QTest::newRow("no keyword: by length")
            << specialties << std::optional<QString>()
            << QStringList { u"Cardiology"_qs, u"Family Medicine"_qs, u"Pediatric Cardiology"_qs };
        QTest::newRow("keyword matching nothing")
            << specialties << std::optional(u"derm"_qs)
            << QStringList { u"Cardiology"_qs, u"Family Medicine"_qs, u"Pediatric Cardiology"_qs };
        QTest::newRow("long match still before short non-match")
            << QStringList { u"ENT"_qs, u"Interventional and Structural Heart Care"_qs }
            << std::optional(u"heart"_qs)
            << QStringList { u"Interventional and Structural Heart Care"_qs, u"ENT"_qs };
        QTest::newRow("accented keyword and items")
            << QStringList { u"Medicina Familiar"_qs, u"Cardiología Pediátrica"_qs, u"Cardiología"_qs }
            << std::optional(u"CARDIOLOGÍA"_qs)
            << QStringList { u"Cardiología"_qs, u"Cardiología Pediátrica"_qs, u"Medicina Familiar"_qs };
        // The Kelvin sign lower-cases to an ASCII "k".
        QTest::newRow("keyword that lower-cases to ASCII")
            << QStringList { u"ENT"_qs, u"Kidney and Urinary Care"_qs } << std::optional(u"\u212Aidney"_qs)
            << QStringList { u"Kidney and Urinary Care"_qs, u"ENT"_qs };
        // The keyword's final "í" does not match the "y" of "Cardiology", so nothing matches and
        // length decides: 3 before 10.
        QTest::newRow("accented keyword in ASCII items")
            << QStringList { u"Cardiology"_qs, u"ENT"_qs } << std::optional(u"cardiologí"_qs)
            << QStringList { u"ENT"_qs, u"Cardiology"_qs };
    }

    void keywordOrder()
    {
        QFETCH(QStringList, items);
        QFETCH(std::optional<QString>, keyword);
        QFETCH(QStringList, expected);
        // Sorting happens in place, so a copy is used. The unsorted items are needed again below
        // to show that fromJson applies the same order itself.
        QStringList sorted = items;
        SearchBase::sortByKeyword(sorted, keyword);
        QCOMPARE(sorted, expected);

        Json json = minimal();
        json["specialties"] = json::toJson(items);
        QCOMPARE(SearchBase::fromJson(keyword, test::parsed(json)).specialties(), expected);
    }

    void writesKeysInOrder()
    {
        const Json json =
            SearchBase::fromJson(std::nullopt, test::parsed(recordFixture(u"doctor-search.json"_qs)))
                .toJson();
        QStringList keys;
        for (const auto &item : json.items())
            keys.append(QString::fromStdString(item.key()));
        // The expected order is not alphabetical, so Json has to keep insertion order. This check
        // also guards the lookups below: json is const, and operator[] on a const object requires
        // the key to exist.
        QCOMPARE(keys,
                 QStringList({ u"npi"_qs, u"distance"_qs, u"urls"_qs, u"specialties"_qs, u"languages"_qs,
                               u"insurances"_qs, u"rating"_qs }));
        // A distance written as an integer would be refused when read back.
        QVERIFY(json["distance"].is_number_float());
        QCOMPARE(json["rating"], Json::parse(R"({"average": 4.5, "count": 87})"));
        // Four entries leave no room for the proxy photo URL as a fifth key.
        QCOMPARE(json["urls"].size(), 4u);
        // What is written reads back to the same record.
        QCOMPARE(SearchBase::fromJson(std::nullopt, test::parsed(json)).toJson(), json);
    }

    void sharedImagesAreNamedByKind()
    {
        QCOMPARE(Doctor::defaultSquareProfileSvg(), u"assets/svg/profile-square-doctor.svg"_qs);
        QCOMPARE(Location::defaultSquareProfileSvg(), u"assets/svg/profile-square-location.svg"_qs);
        QCOMPARE(SearchBase::usesHealthSystemEmrSVG(), u"assets/svg/dadudelogo.svg"_qs);
        // Comparing addresses shows that both accessors return a reference to one shared string,
        // not equal copies. The next line checks the same across two calls of one accessor.
        QCOMPARE(&SearchBase::healthSystemInNetworkSvg(), &SearchBase::usesHealthSystemEmrSVG());
        QCOMPARE(&Doctor::defaultSquareProfileSvg(), &Doctor::defaultSquareProfileSvg());
        QCOMPARE(toString(ProfileImageType::square), u"ProfileImageType.square"_qs);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_SearchBase)
#include "tst_SearchBase.moc"
