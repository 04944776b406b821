/*
 * Keeps each property name in one constant, so that code storing a value and code reading it use
 * the same key. key() turns a constant into the view with which the JSON property map is searched,
 * without copying it. The same text is looked up in the field mappings when a URL is built, and a
 * property without a mapping is left out of the query.
 */
#pragma once

#include <QLatin1String>
#include <string_view>

// The names of the search parameters' properties, as the parameters, the filter panel and the
// service's field mappings speak of them.
namespace vozurive::parameter {

// Fixed settings and the search origin.
inline constexpr QLatin1String longitude { "longitude" };
inline constexpr QLatin1String latitude { "latitude" };
// Starts as null and so is not sent until it is given a value.
inline constexpr QLatin1String maxRows { "maxRows" };
// Starts at 100; initDefaults replaces it with the code of the default distance option.
inline constexpr QLatin1String maxRadiusMiles { "maxRadiusMiles" };
// Starts as "APP" for doctors and "D" for locations, until initDefaults puts in the default sort
// option.
inline constexpr QLatin1String sortByCode { "sortByCode" };
inline constexpr QLatin1String outputMode { "outputMode" };
inline constexpr QLatin1String includeMetadata { "includeMetadata" };

// What a search is made for; every kind has them.
inline constexpr QLatin1String keyword { "keyword" };
// Gets a single text from a doctor suggestion, whereas specialties, services, ailments and
// locationType get a list of one.
inline constexpr QLatin1String nameMatch { "nameMatch" };
inline constexpr QLatin1String locationName { "locationName" };
inline constexpr QLatin1String locationType { "locationType" };
inline constexpr QLatin1String specialties { "specialties" };
inline constexpr QLatin1String services { "services" };
inline constexpr QLatin1String ailments { "ailments" };
inline constexpr QLatin1String insurances { "insurances" };
inline constexpr QLatin1String languages { "languages" };

// Doctor searches.
inline constexpr QLatin1String showOnlyClosestResults { "showOnlyClosestResults" };
inline constexpr QLatin1String gender { "gender" };
inline constexpr QLatin1String affiliations { "affiliations" };
// The names from here to tytocareVisits are listed again as yes/no filters in
// SearchDoctorsParameters.cpp; a new one must be added there too, or it neither starts as null nor
// counts as search data.
inline constexpr QLatin1String isPCP { "isPCP" };
inline constexpr QLatin1String isSpecialist { "isSpecialist" };
inline constexpr QLatin1String hasVideoProfile { "hasVideoProfile" };
inline constexpr QLatin1String usesHealthSystemsEmr { "usesHealthSystemsEmr" };
inline constexpr QLatin1String seesNewborns { "seesNewborns" };
inline constexpr QLatin1String seesInfantsToddlers { "seesInfantsToddlers" };
inline constexpr QLatin1String seesChildren { "seesChildren" };
inline constexpr QLatin1String seesAdolescents { "seesAdolescents" };
inline constexpr QLatin1String seesAdults { "seesAdults" };
inline constexpr QLatin1String seesGeriatrics { "seesGeriatrics" };
inline constexpr QLatin1String openScheduling { "openScheduling" };
inline constexpr QLatin1String acceptNewPatients { "acceptNewPatients" };
inline constexpr QLatin1String videoVisits { "videoVisits" };
inline constexpr QLatin1String tytocareVisits { "tytocareVisits" };
inline constexpr QLatin1String appointmentTypes { "appointmentTypes" };
// Holds a list of identifiers, which setMyProviders replaces as a whole.
inline constexpr QLatin1String myProviders { "myProviders" };

// Location searches.
inline constexpr QLatin1String includeLocations { "includeLocations" };
inline constexpr QLatin1String includePharmacies { "includePharmacies" };
inline constexpr QLatin1String acceptWalkIns { "acceptWalkIns" };
inline constexpr QLatin1String onsiteImaging { "onsiteImaging" };
inline constexpr QLatin1String onsiteLabDraws { "onsiteLabDraws" };
inline constexpr QLatin1String openNow { "openNow" };
inline constexpr QLatin1String openBefore8 { "openBefore8" };
inline constexpr QLatin1String openAfter5 { "openAfter5" };
inline constexpr QLatin1String openTodayBefore8 { "openTodayBefore8" };
inline constexpr QLatin1String openTodayAfter5 { "openTodayAfter5" };
inline constexpr QLatin1String openWeekends { "openWeekends" };
inline constexpr QLatin1String holdMyPlace { "holdMyPlace" };

// A name as the key of the JSON property map.
inline constexpr std::string_view key(QLatin1String name)
{
    // The view points at the characters of the name itself. For the constants above these are
    // literals that last for the whole run; another name must outlive the view.
    return { name.data(), std::size_t(name.size()) };
}

} // namespace vozurive::parameter
