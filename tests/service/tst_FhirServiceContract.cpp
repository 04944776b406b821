// A directory imported from FHIR, saved to SQLite and served: its filters, counts, typeahead, sort
// orders, details and places work as on the generated directory, read with the client's own
// readers and URLs built by its parameter classes.
#include "ContractReading.h"
#include "ServiceFixture.h"
#include "import/FhirImport.h"
#include "support/ParsedJson.h"

#include "core/options/SearchOptionsForType.h"
#include "core/search/SearchDetailServiceParameters.h"
#include "core/search/SearchDetailServiceResponse.h"
#include "core/search/SearchDoctorsParameters.h"
#include "core/search/SearchLocationsParameters.h"
#include "core/search/SearchResponse.h"
#include "core/search/SearchResponseFilters.h"
#include "core/search/TypeaheadParameters.h"
#include "core/search/TypeaheadSuggestion.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace vozurive;
using vozurive::test::filterCount;
using vozurive::test::parsed;

// Checks an imported FHIR directory against fixed expectations, each test asking the service a
// question and comparing the answer with counts, ids or texts known from the fixtures. The service
// and both sets of search options are built once, before the first test, and the tests after that
// only read them. Searches go through two helpers, one making parameters with defaults and one
// sending them, and both take the same doctors flag, which must agree between the calls. Most
// expected numbers rest on the fixtures yielding four doctors and two locations, so a change to
// the fixtures means going over the tables here.
class tst_FhirServiceContract : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ServiceFixture> m_service;
    // Both sets come from the service's own options answers and are used twice: to fill the
    // defaults of new parameters and to read the search answers.
    SearchOptionsForType m_doctorOptions;
    SearchOptionsForType m_locationOptions;

    // The flag decides the concrete class behind the returned base pointer. Callers that cast it
    // back rely on this.
    std::unique_ptr<SearchParameters> parameters(bool doctors)
    {
        std::unique_ptr<SearchParameters> made;
        if (doctors)
            made = std::make_unique<SearchDoctorsParameters>();
        else
            made = std::make_unique<SearchLocationsParameters>();
        made->initDefaults(doctors ? m_doctorOptions : m_locationOptions);
        return made;
    }

    // Pass the flag the parameters were made with, since it picks the response type and the
    // options the answer is read by.
    SearchResponse search(SearchParameters &parameters, bool doctors)
    {
        return test::searchAnswer(*m_service, parameters,
                                  doctors ? SearchResponseType::doctors : SearchResponseType::locations,
                                  doctors ? m_doctorOptions : m_locationOptions);
    }

private Q_SLOTS:
    void initTestCase()
    {
        service::ImportReport report;
        // The directory and the single file go into one dataset, so the counts below cover both
        // together.
        const service::DatasetDraft dataset = service::FhirImport::read(
            { VOZURIVE_FIXTURES_DIR "/fhir/directory", VOZURIVE_FIXTURES_DIR "/fhir/unknown-gender.json" },
            report, {}, {});
        m_service = std::make_unique<test::ServiceFixture>(dataset);
        // The options can be asked for only once the service exists. The inner call turns the
        // reply into Json, the outer one turns that into what the client's fromJson takes.
        m_doctorOptions = SearchOptionsForType::fromJson(
            test::parsed(parsed(m_service->get("/api/v1/vozurive/doctors/options"))));
        m_locationOptions = SearchOptionsForType::fromJson(
            test::parsed(parsed(m_service->get("/api/v1/vozurive/locations/options"))));
    }

    void filterNarrowsToItsCount_data()
    {
        QTest::addColumn<bool>("doctors");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("matchPointer"); // where each match shows the value
        // Expected twice: as the count shown beside the filter before it is chosen, and as the
        // number of matches after.
        QTest::addColumn<int>("count");
        QTest::newRow("specialty") << true << "specialties"
                                   << "Cardiology"
                                   << "/specialties" << 2;
        QTest::newRow("language") << true << "languages"
                                  << "Spanish"
                                  << "/languages" << 2;
        // Plans and networks are values of the same property, and a match must list whichever was
        // chosen under /insurances.
        QTest::newRow("insurance, a plan of the HMO network") << true << "insurances"
                                                              << "Harbor Health Gold HMO"
                                                              << "/insurances" << 2;
        QTest::newRow("insurance, a network") << true << "insurances"
                                              << "Coastal PPO Network"
                                              << "/insurances" << 2;
        QTest::newRow("gender") << true << "gender"
                                << "Female"
                                << "/gender" << 1;
        // Jordan Lee, of neither gender, is counted in neither.
        QTest::newRow("gender, male") << true << "gender"
                                      << "Male"
                                      << "/gender" << 2;
        // The column holds text, so the test turns "true" into a boolean for both the parameter
        // and the expected JSON.
        QTest::newRow("accepting new patients") << true << "acceptNewPatients"
                                                << "true"
                                                << "/accept_new_patients" << 1;
        QTest::newRow("location type") << false << "locationType"
                                       << "Hospital"
                                       << "/location_type_names" << 1;
    }

    // One parameters object serves both searches, so the second differs from the first only by the
    // chosen filter. For "Cardiology", four doctors come back first with a count of 2 at that
    // value, then two doctors, each listing it.
    void filterNarrowsToItsCount()
    {
        QFETCH(bool, doctors);
        QFETCH(QString, property);
        QFETCH(QString, value);
        QFETCH(QString, matchPointer);
        QFETCH(int, count);
        const auto chosen = parameters(doctors);
        const SearchResponse all = search(*chosen, doctors);
        // Shows that the defaults alone leave nobody out, so any later narrowing is the filter's
        // doing.
        QCOMPARE(all.matchCount(), doctors ? 4 : 2);
        // Compared as an optional, so a missing count fails instead of passing for a number.
        QCOMPARE(filterCount(all, property, value), std::optional<qint64>(count));

        // The type of the value has to suit the property: a boolean for the flag, a single string
        // for gender, an array for the rest.
        if (value == u"true")
            chosen->set(property, true);
        else if (property == u"gender")
            chosen->set(property, value.toStdString());
        else
            chosen->set(property, Json::array({ value.toStdString() }));
        const SearchResponse filtered = search(*chosen, doctors);
        QCOMPARE(filtered.matchCount(), qint64(count));
        // Gender is chosen by its full word but shown in a match as a letter: "Female" is sent and
        // "F" expected.
        const Json expected = value == u"true" ? Json(true)
            : property == u"gender"            ? Json(value == u"Female" ? "F" : "M")
                                               : Json(value.toStdString());
        // The match count was checked above, so this loop can't pass merely by having nothing to
        // look at.
        for (const Json &match : filtered.responseJson()["matches"]) {
            // at() throws if the pointer leads nowhere, so a match lacking the field doesn't slip
            // through.
            const Json &shown = match.at(Json::json_pointer(matchPointer.toStdString()));
            QVERIFY(shown.is_array() ? std::find(shown.begin(), shown.end(), expected) != shown.end()
                                     : shown == expected);
        }
    }

    void typeaheadLeadsToTheImportedRecords_data()
    {
        QTest::addColumn<bool>("doctors");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("offered");
        // The number of search matches after the suggestion is taken, not the number of
        // suggestions.
        QTest::addColumn<int>("matches");
        QTest::newRow("a doctor's name") << true << "mauro cor"
                                         << "Mauro Cormier, APRN" << 1;
        QTest::newRow("a specialty") << true << "cardio"
                                     << "Cardiology" << 2;
        QTest::newRow("a location's service") << false << "flu sh"
                                              << "Flu shots" << 1;
    }

    // Follows the user's path: type a few letters, find the offered text among the suggestions,
    // load it into fresh parameters and search. "cardio" must offer "Cardiology", which then finds
    // two doctors.
    void typeaheadLeadsToTheImportedRecords()
    {
        QFETCH(bool, doctors);
        QFETCH(QString, typed);
        QFETCH(QString, offered);
        QFETCH(int, matches);
        const auto reply =
            m_service->get(TypeaheadParameters(typed, doctors, !doctors).typeaheadURL(m_service->baseUrl()));
        QCOMPARE(reply.status, 200);
        // The loop runs to the end even after a hit, so that a failure can list everything that
        // was offered.
        std::optional<TypeaheadSuggestion> chosen;
        QStringList all;
        const Json body = parsed(reply);
        for (const Json &item : body["typeahead_results"]) {
            const TypeaheadSuggestion suggestion = TypeaheadSuggestion::fromJson(test::parsed(item));
            all << suggestion.matchString();
            if (suggestion.matchString() == offered)
                chosen = suggestion;
        }
        // A failed check returns from the test, so the dereferences below are reached only with a
        // suggestion in hand.
        QVERIFY2(chosen, qPrintable(all.join(u", "_s)));
        const auto loaded = parameters(doctors);
        if (doctors)
            static_cast<SearchDoctorsParameters &>(*loaded).loadFromSuggestion(*chosen);
        else
            static_cast<SearchLocationsParameters &>(*loaded).loadFromSuggestion(*chosen);
        QCOMPARE(search(*loaded, doctors).matchCount(), qint64(matches));
    }

    void doctorsComeInTheRequestedOrder_data()
    {
        QTest::addColumn<QString>("sortCode");
        QTest::addColumn<QStringList>("ids");
        // Ordered by last name: Cormier, Lee, Okafor, Reyes. By first name Ana would lead.
        QTest::newRow("name") << "N"
                              << QStringList { "P-mauro-cormier", "P-jordan-lee", "P-samuel-okafor",
                                               "P-ana-reyes" };
        // Harbor Family Clinic lies nearer the search origin than Bayview Heart Center; ties by name.
        QTest::newRow("distance") << "D"
                                  << QStringList { "P-mauro-cormier", "P-jordan-lee", "P-samuel-okafor",
                                                   "P-ana-reyes" };
    }

    void doctorsComeInTheRequestedOrder()
    {
        QFETCH(QString, sortCode);
        QFETCH(QStringList, ids);
        const Json body = parsed(m_service->get(u"/api/v1/vozurive/doctors?sort_by_code="_s + sortCode));
        QStringList shown;
        for (const Json &match : body["matches"])
            shown << QString::fromStdString(match["provider_id"].get<std::string>());
        // Comparing whole lists also catches a doctor who is missing or listed twice.
        QCOMPARE(shown, ids);
    }

    // Doctors and locations are asked for through the same parameters and response classes, and
    // the id decides which of the two the response holds.
    void detailsAreReadByTheClient()
    {
        const auto doctorReply = m_service->get(
            SearchDetailServiceParameters(u"P-mauro-cormier"_s).searchDetailURL(m_service->baseUrl()));
        QCOMPARE(doctorReply.status, 200);
        const auto doctorDetail = SearchDetailServiceResponse::fromJson(test::parsed(parsed(doctorReply)));
        QVERIFY(doctorDetail.doctor().has_value());
        const Doctor &doctor = *doctorDetail.doctor();
        QCOMPARE(doctor.wholeName(), u"Mauro Cormier, APRN"_s);
        QCOMPARE(doctor.languages().size(), 2);
        // Together with the size check this pins the exact set of languages without fixing their
        // order.
        QVERIFY(doctor.languages().contains(u"Spanish"_s) && doctor.languages().contains(u"English"_s));
        QVERIFY(doctor.insurances().contains(u"Harbor Health Gold HMO"_s));
        QVERIFY(doctor.acceptNewPatients());
        // Must precede front(), which is undefined on an empty list.
        QVERIFY(doctor.hasLocations());
        const DoctorLocation &location = doctor.locations().front();
        QCOMPARE(location.locationId(), std::optional<QString>(u"L-harbor-clinic"_s));
        // The whole week is expected as one entry, with its day ranges joined in a single
        // description.
        QCOMPARE(location.serviceHours().size(), 1);
        QCOMPARE(location.serviceHours().front().description(),
                 std::optional<QString>(u"Mon-Fri 8:00 AM-5:00 PM, Sat 9:00 AM-1:00 PM, Sun closed"_s));

        // A doctor whose directory gives neither gender has none, rather than one of the two.
        const auto otherReply = m_service->get(
            SearchDetailServiceParameters(u"P-jordan-lee"_s).searchDetailURL(m_service->baseUrl()));
        // auto copies the optional out of the temporary response, so it stays valid after this
        // statement.
        const auto other = SearchDetailServiceResponse::fromJson(test::parsed(parsed(otherReply))).doctor();
        QVERIFY(other.has_value());
        // Compared with an empty optional, so even an empty string would fail.
        QCOMPARE(other->attributes().gender(), std::optional<QString>());

        const auto locationReply = m_service->get(
            SearchDetailServiceParameters(u"L-bayview-heart"_s).searchDetailURL(m_service->baseUrl()));
        QCOMPARE(locationReply.status, 200);
        const auto locationDetail =
            SearchDetailServiceResponse::fromJson(test::parsed(parsed(locationReply)));
        QVERIFY(locationDetail.location().has_value());
        const Location &bayview = *locationDetail.location();
        QVERIFY(bayview.hasHours() && bayview.hasProviders());
        QStringList providers;
        // A provider without an id adds an empty string, which makes the comparison below fail
        // instead of being passed over. That comparison also fixes the order.
        for (const LocationProvider &provider : bayview.providers())
            providers << provider.providerId().value_or(QString());
        QCOMPARE(providers, (QStringList { u"P-samuel-okafor"_s, u"P-ana-reyes"_s }));
    }

    void placesOfTheImportedLocations()
    {
        const Json body = parsed(m_service->get(u"/api/v1/vozurive/places?keyword=long%20beach"_s));
        QStringList labels;
        for (const Json &place : body["places"])
            labels << QString::fromStdString(place["label"].get<std::string>());
        // The imported locations' places first, then the gazetteer's other Long Beach ZIP codes.
        QCOMPARE(labels.size(), 10);
        QCOMPARE(labels.mid(0, 2), (QStringList { u"Long Beach, CA 90802"_s, u"Long Beach, CA 90803"_s }));
        // With ten labels in all and two taken off the front, 8 means that every remaining one
        // contains the text.
        QVERIFY(labels.mid(2).filter(u"Long Beach, CA 908"_s).size() == 8);
    }
};

// Runs the tests without a GUI application, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_FhirServiceContract)
#include "tst_FhirServiceContract.moc"
