/*
 * Converts a point between JSON and a record of two optional numbers.
 */
#include "core/records/LocationCoordinates.h"

#include "core/json/JsonReader.h"

namespace vozurive {

LocationCoordinates LocationCoordinates::fromJson(json::Value json)
{
    json::requireObject(json, "coordinates");
    LocationCoordinates record;
    // Each number is optional on its own: an object with only a longitude of -83.5 gives a record
    // whose latitude is none, so callers must test both.
    record.m_longitude = json::optionalDouble(json, "longitude");
    record.m_latitude = json::optionalDouble(json, "latitude");
    return record;
}

Json LocationCoordinates::toJson() const
{
    Json json = Json::object();
    json["longitude"] = json::orNull(m_longitude);
    json["latitude"] = json::orNull(m_latitude);
    return json;
}

} // namespace vozurive
