/*
 * Converts a location's yes/no properties between JSON and a record of six optional booleans,
 * where none stays distinct from false.
 */
#include "core/records/LocationFlags.h"

#include "core/json/JsonReader.h"

namespace vozurive {

LocationFlags LocationFlags::fromJson(json::Value json)
{
    json::requireObject(json, "flags");
    LocationFlags record;
    // A flag that is absent is not turned into false here; that decision is left to the reader of
    // the record, such as Location::hasChips.
    record.m_hasVideoProfile = json::optionalBool(json, "has_video_profile");
    record.m_acceptWalkIns = json::optionalBool(json, "accept_walk_ins");
    record.m_onsiteImaging = json::optionalBool(json, "onsite_imaging");
    record.m_onsiteLabDraws = json::optionalBool(json, "onsite_lab_draws");
    record.m_usesHealthSystemsEMR = json::optionalBool(json, "uses_health_systems_emr");
    record.m_disabled = json::optionalBool(json, "disabled");
    return record;
}

Json LocationFlags::toJson() const
{
    // The keys must match those in fromJson letter for letter, including uses_health_systems_emr,
    // whose member is spelled with capitals.
    Json json = Json::object();
    json["has_video_profile"] = json::orNull(m_hasVideoProfile);
    json["accept_walk_ins"] = json::orNull(m_acceptWalkIns);
    json["onsite_imaging"] = json::orNull(m_onsiteImaging);
    json["onsite_lab_draws"] = json::orNull(m_onsiteLabDraws);
    json["uses_health_systems_emr"] = json::orNull(m_usesHealthSystemsEMR);
    json["disabled"] = json::orNull(m_disabled);
    return json;
}

} // namespace vozurive
