/*
 * Declares the query parameters of the searches, suggestions, detail, slots and place requests,
 * and publishes the doctor and location sets as JSON. Small builders fill one ParameterSpec at a
 * time, the make functions assemble these into lists, and the catalog's accessors build a list
 * once and hand out references to it. The sort tables feed both the allowed sort_by_code values
 * and the published sort choices. optionsJson reads the same specs, so an edit to a search
 * parameter also changes what the client is told.
 */
#include "query/SearchOptionsCatalog.h"

#include <algorithm>

namespace vozurive::service {
namespace {

// Base builder behind number, boolean, pickMultiple and descriptionOnly. What it does not set
// keeps the ParameterSpec default: no default value, free text, queryable, optional.
ParameterSpec definition(std::string clientProperty, std::string wireName, ValueType type,
                         std::string description, std::string filterType = "hidden")
{
    ParameterSpec s;
    s.clientProperty = std::move(clientProperty);
    s.wireName = std::move(wireName);
    s.type = type;
    s.description = std::move(description);
    s.filterType = std::move(filterType);
    return s;
}

// Floating and integer parameters come through here because a spec's minimum and maximum otherwise
// both stay 0, which leaves no usable range.
ParameterSpec number(std::string clientProperty, std::string wireName, ValueType type,
                     std::string description, double minimum, double maximum)
{
    ParameterSpec s =
        definition(std::move(clientProperty), std::move(wireName), type, std::move(description));
    s.minimum = minimum;
    s.maximum = maximum;
    return s;
}

// Returns a changed copy, so it can wrap a spec in the middle of a list. The value is Json, where
// false is a real default and null means none.
ParameterSpec withDefault(ParameterSpec s, Json value)
{
    s.defaultValue = std::move(value);
    return s;
}

// The filter type "boolean" sets these apart from flags such as includeMetadata, which have the
// same value type but are built with definition and so stay "hidden".
ParameterSpec boolean(std::string clientProperty, std::string wireName, std::string description)
{
    return definition(std::move(clientProperty), std::move(wireName), ValueType::boolean,
                      std::move(description), "boolean");
}

ParameterSpec pickMultiple(std::string clientProperty, std::string wireName, std::string description)
{
    return definition(std::move(clientProperty), std::move(wireName), ValueType::textList,
                      std::move(description), "pickMultiple");
}

// The client property serves as the wire name too, so it is copied twice rather than moved. With
// queryable off, optionsJson leaves out the criteriaProperty.
ParameterSpec descriptionOnly(std::string clientProperty, std::string description)
{
    ParameterSpec s = definition(clientProperty, clientProperty, ValueType::text, std::move(description));
    s.queryable = false;
    return s;
}

// Keeps the table order and gives the allowed set of sort_by_code: APP, D, N, R for doctors and D,
// N, R for locations.
std::vector<std::string> codes(const std::vector<SortOption> &options)
{
    std::vector<std::string> list;
    for (const SortOption &option : options)
        list.push_back(option.code);
    return list;
}

// Parameters shared by doctor and location searches, in the client's property order.
std::vector<ParameterSpec> commonParameters(SearchKind kind)
{
    // Both kinds share this range, but the list below adds a default row count for doctors alone;
    // the output mode and the metadata flag are split the same way.
    ParameterSpec maxRows = number("maxRows", "max_rows", ValueType::integer, "Most matches to return", 1,
                                   SearchOptionsCatalog::maxRowsLimit);
    // By the flag's contract a larger request is lowered to maxRowsLimit; the radius lacks the
    // flag, so one above 5000 is refused.
    maxRows.capAtMaximum = true;
    ParameterSpec sortBy = definition("sortByCode", "sort_by_code", ValueType::text, "Sort order");
    sortBy.allowed = codes(SearchOptionsCatalog::sortOptions(kind));
    ParameterSpec outputMode = definition("outputMode", "output_mode", ValueType::text, "Output mode");
    outputMode.allowed = { "for_app_list" };
    const bool doctors = kind == SearchKind::doctors;
    return {
        number("longitude", "longitude", ValueType::floating, "Longitude of the search origin", -180, 180),
        number("latitude", "latitude", ValueType::floating, "Latitude of the search origin", -90, 90),
        doctors ? withDefault(maxRows, SearchOptionsCatalog::defaultMaxRows) : maxRows,
        number("maxRadiusMiles", "max_radius_miles", ValueType::integer, "Search radius in miles", 1, 5000),
        sortBy,
        doctors ? withDefault(outputMode, "for_app_list") : outputMode,
        doctors ? withDefault(
            definition("includeMetadata", "include_metadata", ValueType::boolean, "Include metadata"), false)
                : definition("includeMetadata", "include_metadata", ValueType::boolean, "Include metadata"),
        definition("keyword", "keyword", ValueType::text, "Keyword"),
        definition("nameMatch", "name_match", ValueType::text, "Doctor name"),
        definition("locationName", "location_name", ValueType::text, "Location name"),
        pickMultiple("locationType", "location_type", "Location types"),
        pickMultiple("specialties", "specialties", "Specialties"),
        pickMultiple("services", "services", "Services"),
        pickMultiple("ailments", "ailments", "Conditions treated"),
        pickMultiple("insurances", "insurances", "Insurance plans accepted"),
        pickMultiple("languages", "languages", "Languages spoken"),
    };
}

// Puts the shared parameters before the doctor filters. Client properties must stay unique across
// both parts: description returns the first match, while optionsJson would overwrite the earlier
// mapping with the later one.
std::vector<ParameterSpec> makeDoctorParameters()
{
    std::vector<ParameterSpec> list = commonParameters(SearchKind::doctors);
    ParameterSpec gender = definition("gender", "gender", ValueType::text, "Gender", "pickOne");
    gender.allowed = { "F", "M" };
    // The key is the value on the wire and must be one of the allowed codes; the client shows F as
    // Female.
    gender.valueMap = { { "F", "Female" }, { "M", "Male" } };
    ParameterSpec myProviders =
        definition("myProviders", "my_providers", ValueType::textList, "My care team");
    const std::vector<ParameterSpec> own = {
        withDefault(definition("showOnlyClosestResults", "show_only_closest_results", ValueType::boolean,
                               "Only each doctor's closest location"),
                    false),
        gender,
        pickMultiple("affiliations", "affiliations", "Affiliations"),
        boolean("isPCP", "is_pcp", "Primary care provider"),
        boolean("isSpecialist", "is_specialist", "Specialist"),
        boolean("hasVideoProfile", "has_video_profile", "Has a video profile"),
        boolean("usesHealthSystemsEmr", "uses_health_systems_emr", "Uses Reduvazo health records"),
        boolean("seesNewborns", "sees_newborns", "Newborns"),
        boolean("seesInfantsToddlers", "sees_infants_toddlers", "Infants and toddlers"),
        boolean("seesChildren", "sees_children", "Children"),
        boolean("seesAdolescents", "sees_adolescents", "Adolescents"),
        boolean("seesAdults", "sees_adults", "Adults"),
        boolean("seesGeriatrics", "sees_geriatrics", "Seniors"),
        boolean("openScheduling", "open_scheduling", "Online scheduling"),
        boolean("acceptNewPatients", "accept_new_patients", "Accepting new patients"),
        boolean("videoVisits", "video_visits", "Video visits"),
        boolean("tytocareVisits", "tytocare_visits", "TytoCare visits"),
        pickMultiple("appointmentTypes", "appointment_types", "Appointment types"),
        myProviders,
        descriptionOnly("scheduling", "Scheduling"),
        descriptionOnly("seesPatients", "Ages seen"),
        descriptionOnly("education", "Education and training"),
    };
    list.insert(list.end(), own.begin(), own.end());
    return list;
}

// Follows the pattern of makeDoctorParameters. The two include flags stay hidden, while the
// walk-in, on-site and opening-hours filters are published as boolean filters.
std::vector<ParameterSpec> makeLocationParameters()
{
    std::vector<ParameterSpec> list = commonParameters(SearchKind::locations);
    const std::vector<ParameterSpec> own = {
        definition("includeLocations", "include_locations", ValueType::boolean, "Include care locations"),
        definition("includePharmacies", "include_pharmacies", ValueType::boolean, "Include pharmacies"),
        boolean("acceptWalkIns", "accept_walk_ins", "Walk-ins welcome"),
        boolean("onsiteImaging", "onsite_imaging", "Imaging on site"),
        boolean("onsiteLabDraws", "onsite_lab_draws", "Lab draws on site"),
        boolean("openNow", "open_now", "Open now"),
        boolean("openBefore8", "open_before_8", "Opens before 8 AM"),
        boolean("openAfter5", "open_after_5", "Open after 5 PM"),
        boolean("openTodayBefore8", "open_today_before_8", "Opens before 8 AM today"),
        boolean("openTodayAfter5", "open_today_after_5", "Open after 5 PM today"),
        boolean("openWeekends", "open_weekends", "Open weekends"),
        boolean("holdMyPlace", "hold_my_place", "Reserve a spot online"),
    };
    list.insert(list.end(), own.begin(), own.end());
    return list;
}

// The client names the origin lon and lat here, unlike in the searches, while the wire names stay
// longitude and latitude.
std::vector<ParameterSpec> makeTypeaheadParameters()
{
    ParameterSpec keyword = definition("keyword", "keyword", ValueType::text, "Keyword");
    keyword.required = true;
    ParameterSpec maxRows = number("maxRows", "max_rows", ValueType::integer, "Most suggestions", 1, 50);
    maxRows.capAtMaximum = true;
    return {
        keyword,
        maxRows,
        definition("includeDoctors", "include_doctors", ValueType::boolean, "Suggest doctors"),
        definition("includeLocations", "include_locations", ValueType::boolean, "Suggest locations"),
        definition("includeMetadata", "include_metadata", ValueType::boolean, "Include metadata"),
        definition("usePromiseAwaitAll", "use_promise_await_all", ValueType::boolean,
                   "Search all groups at once"),
        number("lon", "longitude", ValueType::floating, "Longitude", -180, 180),
        number("lat", "latitude", ValueType::floating, "Latitude", -90, 90),
        number("maxRadiusMiles", "max_radius_miles", ValueType::integer, "Radius in miles", 1, 5000),
    };
}

// The identifier is id for the client but ID in capitals on the wire. It is the one required
// value; the origin may be left out.
std::vector<ParameterSpec> makeDetailParameters()
{
    ParameterSpec id = definition("id", "ID", ValueType::text, "Doctor or location identifier");
    id.required = true;
    return {
        id,
        number("longitude", "longitude", ValueType::floating, "Longitude", -180, 180),
        number("latitude", "latitude", ValueType::floating, "Latitude", -90, 90),
        definition("includeMetadata", "include_metadata", ValueType::boolean, "Include metadata"),
    };
}

std::vector<ParameterSpec> makeSlotsParameters()
{
    ParameterSpec id = definition("id", "ID", ValueType::text, "Doctor or location identifier");
    id.required = true;
    // No cap here, so by the spec's contract 61 is refused and not lowered to 60. The default of
    // 14 lies inside the range.
    ParameterSpec days = number("days", "days", ValueType::integer, "Days ahead", 1, 60);
    days.defaultValue = 14;
    return { id, days };
}

std::vector<ParameterSpec> makePlaceParameters()
{
    ParameterSpec keyword = definition("keyword", "keyword", ValueType::text, "City name or ZIP code");
    keyword.required = true;
    // Limits the characters once trimmed; the keywords of the searches and suggestions leave this
    // at 0 and have just the byte bound.
    keyword.maxCharacters = SearchOptionsCatalog::placeKeywordLimit;
    return { keyword };
}

// Fills dataType in the published mappings. The switch has no default label, so a compiler can
// warn about an unhandled new ValueType; the last return covers a value outside the enumeration.
const char *dataTypeName(ValueType type)
{
    switch (type) {
    case ValueType::floating:
        return "float";
    case ValueType::integer:
        return "int";
    case ValueType::boolean:
        return "boolean";
    case ValueType::text:
        return "string";
    case ValueType::textList:
        return "string[]";
    }
    return "string";
}

// The code is Json so that a sort order can give text such as "APP" and a distance a number such
// as 25.
Json optionJson(const Json &code, const std::string &shortDescription, const std::string &longDescription,
                bool isDefault)
{
    return Json { { "code", code },
                  { "short_description", shortDescription },
                  { "long_description", longDescription },
                  { "default", isDefault } };
}

} // namespace

// Both lists are built on the first call, whichever kind is asked for. C++ initialises such
// statics once even when first calls run concurrently, and the returned reference outlives the
// call.
const std::vector<ParameterSpec> &SearchOptionsCatalog::parameters(SearchKind kind)
{
    static const std::vector<ParameterSpec> doctors = makeDoctorParameters();
    static const std::vector<ParameterSpec> locations = makeLocationParameters();
    return kind == SearchKind::doctors ? doctors : locations;
}

const std::vector<ParameterSpec> &SearchOptionsCatalog::typeaheadParameters()
{
    static const std::vector<ParameterSpec> list = makeTypeaheadParameters();
    return list;
}

const std::vector<ParameterSpec> &SearchOptionsCatalog::detailParameters()
{
    static const std::vector<ParameterSpec> list = makeDetailParameters();
    return list;
}

const std::vector<ParameterSpec> &SearchOptionsCatalog::slotsParameters()
{
    static const std::vector<ParameterSpec> list = makeSlotsParameters();
    return list;
}

const std::vector<ParameterSpec> &SearchOptionsCatalog::placeParameters()
{
    static const std::vector<ParameterSpec> list = makePlaceParameters();
    return list;
}

// Each table needs an entry marked as default, because sortOption dereferences the search for it
// without a check. Here that is APP for doctors and D for locations.
const std::vector<SortOption> &SearchOptionsCatalog::sortOptions(SearchKind kind)
{
    static const std::vector<SortOption> doctors = {
        { "APP", "Soonest appointment",
          "Doctors with the soonest new-patient appointment first, then the nearest", true },
        { "D", "Distance", "The nearest doctors first", false },
        { "N", "Name", "By last name, then first name", false },
        { "R", "Rating", "The best rated doctors first", false },
    };
    static const std::vector<SortOption> locations = {
        { "D", "Distance", "The nearest locations first", true },
        { "N", "Name", "By location name", false },
        { "R", "Rating", "The best rated locations first", false },
    };
    return kind == SearchKind::doctors ? doctors : locations;
}

// Falls back to the kind's default entry when no code matches: an empty code gives APP for doctors
// and D for locations, and APP asked for locations gives D as well.
const SortOption &SearchOptionsCatalog::sortOption(SearchKind kind, const std::string &code)
{
    const auto &options = sortOptions(kind);
    const auto found =
        std::find_if(options.begin(), options.end(), [&](const SortOption &o) { return o.code == code; });
    if (found != options.end())
        return *found;
    return *std::find_if(options.begin(), options.end(), [](const SortOption &o) { return o.isDefault; });
}

// These are the choices offered, not the limit on requests, which is 1 to 5000. defaultRadius has
// to be among them for optionsJson to mark a default.
const std::vector<int> &SearchOptionsCatalog::radii()
{
    static const std::vector<int> list = { 5, 10, 25, 50, 100 };
    return list;
}

// Matches the client property, not the wire name: for doctors isPCP gives "Primary care provider",
// while is_pcp matches nothing and comes back unchanged.
std::string SearchOptionsCatalog::description(SearchKind kind, const std::string &clientProperty)
{
    for (const ParameterSpec &s : parameters(kind)) {
        if (s.clientProperty == clientProperty)
            return s.description;
    }
    return clientProperty;
}

// Builds the document afresh on each call. The choice lists are keyed by wire name, whereas
// fieldMappings is keyed by client property.
Json SearchOptionsCatalog::optionsJson(SearchKind kind)
{
    Json sorts = Json::array();
    for (const SortOption &option : sortOptions(kind))
        sorts.push_back(
            optionJson(option.code, option.shortDescription, option.longDescription, option.isDefault));
    // Has to agree with the allowed set of output_mode in commonParameters, where the same code is
    // written out again.
    Json outputModes = Json::array(
        { optionJson("for_app_list", "App list", "Matches as the app's result list shows them", true) });
    Json distances = Json::array();
    for (int miles : radii())
        distances.push_back(optionJson(miles, std::to_string(miles) + " miles",
                                       "Within " + std::to_string(miles) + " miles of the search origin",
                                       miles == defaultRadius));
    Json mappings = Json::object();
    for (const ParameterSpec &s : parameters(kind)) {
        Json mapping = Json::object();
        if (s.queryable)
            mapping["criteriaProperty"] = s.wireName;
        mapping["dataType"] = dataTypeName(s.type);
        // Neither search list holds a required parameter, so the same answer fits all of them.
        mapping["nullable"] = true;
        if (!s.valueMap.empty()) {
            Json valueMap = Json::object();
            for (const auto &[serviceValue, clientValue] : s.valueMap)
                valueMap[serviceValue] = clientValue;
            mapping["valueMap"] = valueMap;
        }
        mapping["description"] = s.description;
        // Tests for null and not for truth, so a default of false, as on showOnlyClosestResults,
        // is still published.
        if (!s.defaultValue.is_null())
            mapping["defaultValue"] = s.defaultValue;
        mapping["filterType"] = s.filterType;
        mappings[s.clientProperty] = mapping;
    }
    return Json { { "sort_by_code", sorts },
                  { "output_mode", outputModes },
                  { "max_radius_miles", distances },
                  { "fieldMappings", mappings } };
}

} // namespace vozurive::service
