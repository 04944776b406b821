/*
 * Builds one practice location out of nested JSON objects, handing each to the record type that
 * knows it, and writes the whole back under the same keys. Doctor::fromDetailJson runs fromJson
 * over its "locations" list and takes the first result as the primary location. Apart from the
 * coordinates, each nested object may be missing.
 */
#include "core/records/DoctorLocation.h"

#include "core/json/JsonReader.h"
#include "core/records/RecordHelpers.h"

namespace vozurive {

DoctorLocation DoctorLocation::fromJson(json::Value json)
{
    // Each item of the list must itself be an object; this is checked before its keys are read.
    json::requireObject(json, "locations");
    DoctorLocation location;
    location.m_locationId = json::optionalText(json, "location_id");
    location.m_epicDepartmentId = json::optionalText(json, "epic_department_id");
    // The member already holds an empty record, so a missing object needs no else branch. The same
    // holds for the contact, flag, spot and URL objects below.
    if (const std::optional<json::Value> address = json::optionalObject(json, "address"))
        location.m_address = Address::fromJson(*address);
    if (const std::optional<json::Value> contactInfo = json::optionalObject(json, "contact_info"))
        location.m_contactInfo = LocationContactInfo::fromJson(*contactInfo);
    // The one nested object without a presence test: requiredObject insists on it, so a location
    // is not built without coordinates.
    location.m_coordinates = LocationCoordinates::fromJson(json::requiredObject(json, "coordinates"));
    if (const std::optional<json::Value> flags = json::optionalObject(json, "flags"))
        location.m_flags = DoctorLocationFlags::fromJson(*flags);
    if (const std::optional<json::Value> reserveMySpot = json::optionalObject(json, "reserve_my_spot"))
        location.m_reserveMySpot = LocationReserveMySpot::fromJson(*reserveMySpot);
    location.m_serviceNames = json::textList(json, "service_names");
    location.m_locationTypeNames = json::textList(json, "location_type_names");
    // Unlike its neighbours this member is an optional, which lets callers tell a missing object
    // from an empty one.
    if (const std::optional<json::Value> geoLocation = json::optionalObject(json, "geo_location"))
        location.m_geoLocation = MongoGeoLocation::fromJson(*geoLocation);
    // Applies the reader to each entry of the list, so a location can have several sets of hours.
    location.m_serviceHours =
        records::objectList(json, "service_hours", &DoctorLocationServiceHours::fromJson);
    if (const std::optional<json::Value> urls = json::optionalObject(json, "urls"))
        location.m_urls = ProviderURLs::fromJson(*urls);
    // The key is "distance", without the unit that the member name carries; the same key is used
    // on writing.
    location.m_distanceMiles = json::optionalDouble(json, "distance");
    return location;
}

Json DoctorLocation::toJson() const
{
    Json json = Json::object();
    json["location_id"] = json::orNull(m_locationId);
    json["epic_department_id"] = json::orNull(m_epicDepartmentId);
    json["address"] = m_address.toJson();
    json["contact_info"] = m_contactInfo.toJson();
    json["coordinates"] = m_coordinates.toJson();
    json["flags"] = m_flags.toJson();
    json["reserve_my_spot"] = m_reserveMySpot.toJson();
    json["service_names"] = json::toJson(m_serviceNames);
    json["location_type_names"] = json::toJson(m_locationTypeNames);
    // The optional must be tested before it is used; none is written as an explicit null, so the
    // key is still there.
    json["geo_location"] = m_geoLocation ? m_geoLocation->toJson() : Json(nullptr);
    json["service_hours"] = records::toJsonList(m_serviceHours);
    json["urls"] = m_urls.toJson();
    json["distance"] = json::orNull(m_distanceMiles);
    return json;
}

QString DoctorLocation::toString() const
{
    // The id needs the helper because it may be none; locationName() already turns a none name
    // into the empty text.
    return u"id: "_qs + records::paddedId(m_locationId) + u", name: "_qs + locationName();
}

} // namespace vozurive
