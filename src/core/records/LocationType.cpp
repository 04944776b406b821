/*
 * Carries a location's kind of care between JSON and a record. A value that is not an object is
 * refused before a field is looked up; after that each text may be none on its own. A key missing
 * from the input comes back as an explicit null.
 */
#include "core/records/LocationType.h"

#include "core/json/JsonReader.h"

namespace vozurive {

LocationType LocationType::fromJson(json::Value json)
{
    json::requireObject(json, "location_types");
    LocationType record;
    record.m_locationTypeId = json::optionalText(json, "location_type_id");
    record.m_name = json::optionalText(json, "name");
    record.m_locationMedicalGroup = json::optionalText(json, "location_medical_group");
    record.m_category = json::optionalText(json, "category");
    record.m_cacheName = json::optionalText(json, "cache_name");
    return record;
}

Json LocationType::toJson() const
{
    Json json = Json::object();
    json["location_type_id"] = json::orNull(m_locationTypeId);
    json["name"] = json::orNull(m_name);
    json["location_medical_group"] = json::orNull(m_locationMedicalGroup);
    json["category"] = json::orNull(m_category);
    json["cache_name"] = json::orNull(m_cacheName);
    return json;
}

} // namespace vozurive
