/*
 * Converts a GeoJSON point between JSON and a record. The type may be none, but the coordinates
 * must be there, and they keep their order in both directions, since position alone tells
 * longitude from latitude.
 */
#include "core/records/MongoGeoLocation.h"

#include "core/json/JsonReader.h"

namespace vozurive {

MongoGeoLocation MongoGeoLocation::fromJson(json::Value json)
{
    json::requireObject(json, "geo_location");
    MongoGeoLocation geoLocation;
    geoLocation.m_type = json::optionalText(json, "type");
    for (const json::Value item : json::requiredList(json, "coordinates")) {
        // Like every double field, a coordinate must be written with a fraction or an exponent.
        if (!item.isFloating())
            throw JsonReadError(u"\"coordinates\": expected a list of doubles, got "_qs
                                + json::describe(item));
        // A coordinate written 37.0 gets here, while 37 has thrown above and the half-filled
        // record is dropped.
        geoLocation.m_coordinates.append(item.number());
    }
    return geoLocation;
}

Json MongoGeoLocation::toJson() const
{
    Json coordinates = Json::array();
    for (double coordinate : m_coordinates)
        coordinates.push_back(coordinate);
    Json json = Json::object();
    json["type"] = json::orNull(m_type);
    json["coordinates"] = std::move(coordinates);
    return json;
}

} // namespace vozurive
