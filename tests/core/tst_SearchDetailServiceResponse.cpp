/*
 * Checks the answer to a request for the details of one record. Its id_type decides whether the
 * detail object is read as a doctor, as a location or not at all, while the whole body is kept in
 * each case. The tests take a doctor or a location fixture, change one value through a JSON
 * pointer where needed, and read the result. A bad value in the chosen record fails the whole read
 * with a JsonReadError, so no partly filled response is returned.
 */
#include "RecordFixtures.h"
#include "core/json/JsonReadError.h"
#include "core/search/SearchDetailServiceResponse.h"
#include "support/ParsedJson.h"

#include <QtTest>

using namespace vozurive;
using vozurive::test::recordFixture;
using vozurive::test::withValue;

class tst_SearchDetailServiceResponse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The idType column is JSON text, hence the inner quotes. The bare word absent isn't JSON and
    // stands for removing the key.
    void readsByKind_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("idType");
        QTest::addColumn<bool>("hasDoctor");
        QTest::addColumn<bool>("hasLocation");
        QTest::newRow("doctor") << u"doctor-detail.json"_qs << u"\"doctor\""_qs << true << false;
        // "provider" is a second name for a doctor and leads to the same record.
        QTest::newRow("provider") << u"doctor-detail.json"_qs << u"\"provider\""_qs << true << false;
        QTest::newRow("location") << u"location-detail.json"_qs << u"\"location\""_qs << false << true;
        // An unknown kind is no error: the body and the ID are still read, but neither record is
        // filled, even though the fixture has a detail object.
        QTest::newRow("clinic") << u"location-detail.json"_qs << u"\"clinic\""_qs << false << false;
        // The kind is matched with regard to case.
        QTest::newRow("kind in capitals") << u"doctor-detail.json"_qs << u"\"Doctor\""_qs << false << false;
        QTest::newRow("no kind") << u"doctor-detail.json"_qs << u"absent"_qs << false << false;
    }

    void readsByKind()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, idType);
        const Json body = withValue(recordFixture(fixture), u"/id_type"_qs, idType);
        const SearchDetailServiceResponse response =
            SearchDetailServiceResponse::fromJson(test::parsed(body));
        QTEST(response.doctor().has_value(), "hasDoctor");
        QTEST(response.location().has_value(), "hasLocation");
        // The body is kept as received, whether or not a record was read from it.
        QCOMPARE(response.responseData(), body);
        QCOMPARE(response.id(), QString::fromStdString(body["ID"].get<std::string>()));
        QVERIFY(response.duration());
        // Rows that expect no record skip these checks; the two comparisons above already settled
        // whether one should be there.
        if (response.doctor())
            QCOMPARE(response.doctor()->providerId(), u"P-1001"_qs);
        if (response.location())
            QCOMPARE(response.location()->locationId(), u"L-77"_qs);
    }

    // A response can also be built from an ID and a body alone, and the remaining values are then
    // absent.
    void emptyResponse()
    {
        const SearchDetailServiceResponse response(u"12345"_qs, Json::object());
        QCOMPARE(response.id(), u"12345"_qs);
        QCOMPARE(response.responseData(), Json::object());
        QVERIFY(!response.doctor() && !response.location() && !response.idType() && !response.duration());
    }

    void faultyRecordsFail_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("key");
        QTest::newRow("doctor without detail")
            << u"doctor-detail.json"_qs << u"/detail"_qs << u"absent"_qs << u"detail"_qs;
        // A detail of the wrong type fails like a missing one, and both errors name the key
        // "detail".
        QTest::newRow("location detail as list")
            << u"location-detail.json"_qs << u"/detail"_qs << u"[]"_qs << u"detail"_qs;
        QTest::newRow("doctor without distance")
            << u"doctor-detail.json"_qs << u"/detail/distance"_qs << u"absent"_qs << u"distance"_qs;
        QTest::newRow("doctor without provider_id")
            << u"doctor-detail.json"_qs << u"/detail/provider_id"_qs << u"absent"_qs << u"provider_id"_qs;
        // For a doctor the list of locations is required, whereas a location may lack its
        // providers, as the last test shows.
        QTest::newRow("doctor without locations")
            << u"doctor-detail.json"_qs << u"/detail/locations"_qs << u"absent"_qs << u"locations"_qs;
        QTest::newRow("doctor name as text")
            << u"doctor-detail.json"_qs << u"/detail/name"_qs << u"\"Dana\""_qs << u"name"_qs;
        // Only the second provider is wrong, but it fails the whole location, and the error names
        // the list instead of the position.
        QTest::newRow("location provider not an object")
            << u"location-detail.json"_qs << u"/detail/providers/1"_qs << u"42"_qs << u"providers"_qs;
        QTest::newRow("location without open_when")
            << u"location-detail.json"_qs << u"/detail/open_when"_qs << u"absent"_qs << u"open_when"_qs;
        // The ID lies outside the detail object and is checked as strictly: a number isn't turned
        // into text.
        QTest::newRow("identifier as number")
            << u"location-detail.json"_qs << u"/ID"_qs << u"77"_qs << u"ID"_qs;
    }

    void faultyRecordsFail()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, pointer);
        QFETCH(QString, value);
        QFETCH(QString, key);
        try {
            SearchDetailServiceResponse::fromJson(
                test::parsed(withValue(recordFixture(fixture), pointer, value)));
            QFAIL("the read should have failed");
        } catch (const JsonReadError &error) {
            // The key must open the message, so for a value deep inside the detail the error
            // starts with that value's own key and not with "detail".
            QVERIFY2(error.message().startsWith(u'"' + key + u'"'), qPrintable(error.message()));
        }
    }

    void readsDetailLocation()
    {
        const SearchDetailServiceResponse response =
            SearchDetailServiceResponse::fromJson(test::parsed(recordFixture(u"location-detail.json"_qs)));
        QCOMPARE(response.idType(), u"location"_qs);
        QCOMPARE(response.duration(), u"0.031s"_qs);
        // A key that no record uses can still be reached through the kept body.
        QCOMPARE(response.responseData()["extra"]["kept"], true);
        // Dereferenced without a test of its own: the kind was compared with "location" above, and
        // a mismatch there would have left the slot.
        const Location &location = *response.location();
        // Only hours with a description remain, in order.
        QCOMPARE(location.providerLocationHours().size(), 2);
        QCOMPARE(location.providerLocationHours().at(0).serviceType(), u"Urgent Care"_qs);
        QCOMPARE(location.providerLocationHours().at(1).serviceType(), u"Hours"_qs);
        QCOMPARE(location.providers().size(), 2);
        QCOMPARE(location.providers().at(1).providerId(), u"42"_qs);
        QVERIFY(location.hasProviders());
        // A detail is read without a search, so its location has no keyword.
        QVERIFY(!location.searchKeyword());
        QCOMPARE(location.locationTypeNames(),
                 QStringList({ u"Imaging"_qs, u"Laboratory"_qs, u"Urgent Care"_qs }));
        QCOMPARE(location.toJson()["providers"].size(), 2u);

        // Missing providers are allowed and simply make hasProviders false.
        const Json withoutProviders =
            withValue(recordFixture(u"location-detail.json"_qs), u"/detail/providers"_qs, u"absent"_qs);
        // The response is a temporary that lives to the end of this statement, long enough for the
        // call on its location.
        QVERIFY(!SearchDetailServiceResponse::fromJson(test::parsed(withoutProviders))
                     .location()
                     ->hasProviders());
    }
};

QTEST_GUILESS_MAIN(tst_SearchDetailServiceResponse)
#include "tst_SearchDetailServiceResponse.moc"
