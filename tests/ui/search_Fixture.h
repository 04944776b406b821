#pragma once

#include "core/json/Json.h"
#include "core/options/SearchOptions.h"
#include "core/services/NetworkManager.h"
#include "core/settings/AppSettings.h"
#include "support/Fixtures.h"
#include "support/LogCapture.h"
#include "support/ParsedJson.h"
#include "support/ScriptedHttpServer.h"
#include "ui/app/AppContext.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QString>
#include <QUrlQuery>
#include <memory>

using namespace Qt::StringLiterals;

// Scripted service answers for the search screen tests: the options of both kinds, search answers
// made of the record fixtures, and typeahead answers.
namespace vozurive::test {

inline Json radiusOption(int miles, bool isDefault)
{
    return { { "code", miles },
             { "short_description", std::to_string(miles) + " miles" },
             { "long_description", "Within " + std::to_string(miles) + " miles" },
             { "default", isDefault } };
}

// The options of one kind: sort orders Best match, Distance (default) and Name; radii 5, 25 (default)
// and 100; the fixed settings hidden, the filters offered.
inline Json optionsJson(bool doctors)
{
    Json mappings = Json::object();
    const auto map = [&](const char *property, Json mapping) { mappings[property] = std::move(mapping); };
    map("longitude", { { "criteriaProperty", "lon" }, { "dataType", "float" }, { "filterType", "hidden" } });
    map("latitude", { { "criteriaProperty", "lat" }, { "dataType", "float" }, { "filterType", "hidden" } });
    map("maxRadiusMiles",
        { { "criteriaProperty", "max_radius_miles" }, { "dataType", "int" }, { "filterType", "hidden" } });
    map("sortByCode",
        { { "criteriaProperty", "sort_by_code" }, { "dataType", "string" }, { "filterType", "hidden" } });
    map("outputMode",
        { { "criteriaProperty", "output_mode" }, { "dataType", "string" }, { "filterType", "hidden" } });
    map("includeMetadata",
        { { "criteriaProperty", "include_metadata" },
          { "dataType", "boolean" },
          { "filterType", "hidden" } });
    map("keyword", { { "dataType", "string" }, { "filterType", "hidden" } });
    map("nameMatch",
        { { "criteriaProperty", "name" }, { "dataType", "string" }, { "filterType", "hidden" } });
    map("locationName",
        { { "criteriaProperty", "location_name" }, { "dataType", "string" }, { "filterType", "hidden" } });
    map("specialties",
        { { "criteriaProperty", "specialty" },
          { "dataType", "string[]" },
          { "filterType", "pickMultiple" } });
    map("languages",
        { { "criteriaProperty", "language" }, { "dataType", "string[]" }, { "filterType", "pickMultiple" } });
    if (doctors) {
        map("gender",
            { { "dataType", "string" },
              { "filterType", "pickOne" },
              { "valueMap", { { "F", "Female" }, { "M", "Male" } } } });
        map("seesChildren",
            { { "criteriaProperty", "sees_children" },
              { "dataType", "boolean" },
              { "filterType", "boolean" } });
        map("acceptNewPatients",
            { { "criteriaProperty", "accept_new_patients" },
              { "dataType", "boolean" },
              { "filterType", "boolean" } });
        map("usesHealthSystemsEmr",
            { { "criteriaProperty", "emr" }, { "dataType", "boolean" }, { "filterType", "boolean" } });
        map("myProviders",
            { { "criteriaProperty", "my_providers" },
              { "dataType", "string[]" },
              { "filterType", "hidden" } });
    } else {
        map("openNow",
            { { "criteriaProperty", "open_now" }, { "dataType", "boolean" }, { "filterType", "boolean" } });
    }
    return { { "sort_by_code",
               { optionEntry("APP", "Best match", false), optionEntry("D", "Distance", true),
                 optionEntry("N", "Name", false) } },
             { "output_mode", { optionEntry("for_app_list", "List", true) } },
             { "max_radius_miles",
               { radiusOption(5, false), radiusOption(25, true), radiusOption(100, false) } },
             { "fieldMappings", mappings } };
}

// One doctor or location match, made from the record fixtures with its own identifier and name.
inline Json doctorMatch(int index)
{
    static const Json base = fixtureJson(u"records/doctor-search.json"_s);
    Json doctor = base;
    doctor["provider_id"] = "P-" + std::to_string(index);
    doctor["name"] = "Doctor Number " + std::to_string(index) + ", MD";
    doctor["distance"] = 1.5 + index / 10.0;
    doctor["urls"].erase("photo_profile_url"); // no network images in the tests
    return doctor;
}

inline Json locationMatch(int index)
{
    static const Json base = fixtureJson(u"records/location-search.json"_s);
    Json location = base;
    location["location_id"] = "L-" + std::to_string(index);
    location["address"]["location_name"] = "Clinic Number " + std::to_string(index);
    location["distance"] = 0.5 + index / 10.0;
    return location;
}

// The filter groups of a doctor answer: specialties (pick several), gender (pick one) and a group
// of yes/no filters, one of which has no matches and one of which is the electronic-records one.
inline Json doctorFilterCounts()
{
    return Json::array(
        { { { "clientProperty", "specialties" },
            { "description", "Specialties" },
            { "filterType", "pickMultiple" },
            { "options", { { "Cardiology", 5 }, { "Pediatrics", 3 }, { "Family Medicine", 3 } } } },
          { { "clientProperty", "gender" },
            { "criteriaProperty", "gender" },
            { "description", "Gender" },
            { "filterType", "pickOne" },
            { "options", { { "All", 8 }, { "Female", 5 }, { "Male", 3 } } } },
          { { "clientProperty", "doctorOffers" },
            { "description", "Doctor offers" },
            { "options", Json::object() },
            { "groupChildren",
              { { { "clientProperty", "seesChildren" },
                  { "criteriaProperty", "sees_children" },
                  { "description", "Sees children" },
                  { "filterType", "boolean" },
                  { "options", { { "true", 4 }, { "false", 4 } } } },
                { { "clientProperty", "acceptNewPatients" },
                  { "criteriaProperty", "accept_new_patients" },
                  { "description", "Accepts new patients" },
                  { "filterType", "boolean" },
                  { "options", { { "true", 0 }, { "false", 8 } } } },
                { { "clientProperty", "usesHealthSystemsEmr" },
                  { "criteriaProperty", "emr" },
                  { "description", "Uses our records" },
                  { "filterType", "boolean" },
                  { "options", { { "true", 2 }, { "false", 6 } } } } } } } });
}

// A search answer with `count` matches, the criteria of a search ordered by distance within 25 miles,
// and the filter groups given.
inline Json searchAnswer(bool doctors, int count, Json filterCounts = Json::array())
{
    Json matches = Json::array();
    for (int i = 0; i < count; ++i)
        matches.push_back(doctors ? doctorMatch(i) : locationMatch(i));
    return { { "matches", matches },
             { "duration", "12 ms" },
             { "search_type", doctors ? "doctors" : "locations" },
             { "criteria",
               { { "sort_by_code", "D" }, { "sort_description", "Distance" }, { "max_radius_miles", 25 } } },
             { "filter_counts", std::move(filterCounts) } };
}

inline Json suggestionJson(const char *group, const char *match, const char *field, const char *type)
{
    return { { "group_name", group },      { "group_display_name", group },
             { "match_string", match },    { "id", match },
             { "search_field", field },    { "search_value", match },
             { "match_type_sequence", 1 }, { "match_type", type },
             { "distance", nullptr } };
}

inline ScriptedHttpServer::Response jsonAnswer(const Json &body, int status = 200)
{
    return { status, body.dump(), "application/json", {} };
}

constexpr const char *doctorsPath = "/api/v1/vozurive/doctors";
constexpr const char *locationsPath = "/api/v1/vozurive/locations";
constexpr const char *typeaheadPath = "/api/v1/vozurive/typeahead";

// The query values of a recorded request under one name, in order.
inline QStringList queryValues(const ScriptedHttpServer::RecordedRequest &request, const QString &name)
{
    const QString target = QString::fromStdString(request.target);
    const QUrlQuery query(target.mid(target.indexOf(u'?') + 1));
    return query.allQueryItemValues(name, QUrl::FullyDecoded);
}

// The server's listening loop starts on a thread of its own; an answered request makes sure it runs,
// so that stopping the server at the end of a short test cannot come before the loop has started
// (the loop would then never end).
inline void waitUntilListening(ScriptedHttpServer &server, QNetworkAccessManager &http)
{
    QNetworkReply *reply = http.get(QNetworkRequest(QUrl(server.baseUrl() + u"/ready"_s)));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(10000))
        qFatal("the scripted server does not answer");
    reply->deleteLater();
    server.clearRequests();
}

// A scripted service, the context over it and the options of both kinds, as the home screen
// hands them to its panels.
struct SearchFixture
{
    ScriptedHttpServer server;
    NetworkManager http;
    AppSettings settings { QString() };
    AppContext context;
    std::shared_ptr<const SearchOptions> options;

    SearchFixture()
    {
        server.on("/api/v1/vozurive/doctors/options", jsonAnswer(optionsJson(true)));
        server.on("/api/v1/vozurive/locations/options", jsonAnswer(optionsJson(false)));
        waitUntilListening(server, http);
        settings.setServiceUrl(server.baseUrl());
        context.settings = &settings;
        context.http = &http;
        options = std::make_shared<const SearchOptions>(
            SearchOptionsForType::fromJson(test::parsed(optionsJson(true))),
            SearchOptionsForType::fromJson(test::parsed(optionsJson(false))));
    }
};

} // namespace vozurive::test
