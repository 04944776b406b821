/*
 * Carries the queue reservation part of a location between JSON and a record. Missing or null
 * fields are read as none and written back as null, so both keys are present in the output.
 */
#include "core/records/LocationReserveMySpot.h"

#include "core/json/JsonReader.h"

namespace vozurive {

LocationReserveMySpot LocationReserveMySpot::fromJson(json::Value json)
{
    json::requireObject(json, "reserve_my_spot");
    LocationReserveMySpot record;
    record.m_holdMyPlace = json::optionalBool(json, "hold_my_place");
    record.m_clockwiseId = json::optionalText(json, "clockwise_id");
    return record;
}

Json LocationReserveMySpot::toJson() const
{
    Json json = Json::object();
    json["hold_my_place"] = json::orNull(m_holdMyPlace);
    json["clockwise_id"] = json::orNull(m_clockwiseId);
    return json;
}

} // namespace vozurive
