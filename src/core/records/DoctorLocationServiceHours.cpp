/*
 * Reads and writes the hours of one service at a location, where the hours themselves are free
 * text that is not parsed.
 */
#include "core/records/DoctorLocationServiceHours.h"

#include "core/json/JsonReader.h"

namespace vozurive {

DoctorLocationServiceHours DoctorLocationServiceHours::fromJson(json::Value json)
{
    json::requireObject(json, "service_hours");
    DoctorLocationServiceHours record;
    record.m_serviceTypeName = json::optionalText(json, "service_type_name");
    // Stays none when not given, so unknown is kept apart from false.
    record.m_isOpenHours = json::optionalBool(json, "is_open_hours");
    record.m_description = json::optionalText(json, "description");
    return record;
}

Json DoctorLocationServiceHours::toJson() const
{
    // All three keys are written, also for an empty record.
    Json json = Json::object();
    json["service_type_name"] = json::orNull(m_serviceTypeName);
    json["is_open_hours"] = json::orNull(m_isOpenHours);
    json["description"] = json::orNull(m_description);
    return json;
}

} // namespace vozurive
