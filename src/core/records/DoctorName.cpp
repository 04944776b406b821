/*
 * Converts a doctor's name between JSON and a record of six optional texts, with the same six keys
 * spelled out in fromJson and toJson, so a key must be changed in both.
 */
#include "core/records/DoctorName.h"

#include "core/json/JsonReader.h"

namespace vozurive {

DoctorName DoctorName::fromJson(json::Value json)
{
    // The check comes before the field reads, which rely on having an object; the parts themselves
    // may each be missing.
    json::requireObject(json, "name");
    DoctorName record;
    record.m_wholeName = json::optionalText(json, "whole_name");
    record.m_firstName = json::optionalText(json, "first_name");
    record.m_middleName = json::optionalText(json, "middle_name");
    record.m_lastName = json::optionalText(json, "last_name");
    record.m_suffix = json::optionalText(json, "suffix");
    record.m_credentialsAbbr = json::optionalText(json, "credentials_abbr");
    return record;
}

Json DoctorName::toJson() const
{
    // C++ ignores variables when it looks up a name before ::, so json::orNull still finds the
    // namespace although this variable is also called json.
    Json json = Json::object();
    json["whole_name"] = json::orNull(m_wholeName);
    json["first_name"] = json::orNull(m_firstName);
    json["middle_name"] = json::orNull(m_middleName);
    json["last_name"] = json::orNull(m_lastName);
    json["suffix"] = json::orNull(m_suffix);
    json["credentials_abbr"] = json::orNull(m_credentialsAbbr);
    return json;
}

} // namespace vozurive
