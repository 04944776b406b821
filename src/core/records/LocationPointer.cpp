/*
 * Converts a short reference to a related location between JSON and a record of optional texts and
 * an optional point.
 */
#include "core/records/LocationPointer.h"

#include "core/json/JsonReader.h"

namespace vozurive {

LocationPointer LocationPointer::fromJson(json::Value json)
{
    json::requireObject(json, "associated_locations");
    LocationPointer pointer;
    pointer.m_locationId = json::optionalText(json, "location_id");
    pointer.m_locationName = json::optionalText(json, "location_name");
    pointer.m_websiteUrl = json::optionalText(json, "website_url");
    // One text here, whereas Location reads its own address as an object through Address.
    pointer.m_address = json::optionalText(json, "address");
    // Without this object the point stays none, and toJson then writes null for it in place of an
    // object.
    if (const std::optional<json::Value> geoLocation = json::optionalObject(json, "geo_location"))
        pointer.m_geoLocation = MongoGeoLocation::fromJson(*geoLocation);
    return pointer;
}

Json LocationPointer::toJson() const
{
    Json json = Json::object();
    json["location_id"] = json::orNull(m_locationId);
    json["location_name"] = json::orNull(m_locationName);
    json["website_url"] = json::orNull(m_websiteUrl);
    json["address"] = json::orNull(m_address);
    json["geo_location"] = m_geoLocation ? m_geoLocation->toJson() : Json(nullptr);
    return json;
}

} // namespace vozurive
