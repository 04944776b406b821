/*
 * Converts one identifier entry between JSON and a record of two optional texts, the identifier
 * and its type, either of which may be missing.
 */
#include "core/records/ExternalId.h"

#include "core/json/JsonReader.h"

namespace vozurive {

ExternalId ExternalId::fromJson(json::Value json)
{
    // The name is the key of the list from which Location::read takes these entries, although json
    // is a single entry here.
    json::requireObject(json, "location_ids");
    ExternalId record;
    record.m_externalIdType = json::optionalText(json, "external_id_type");
    record.m_externalId = json::optionalText(json, "external_id");
    return record;
}

Json ExternalId::toJson() const
{
    Json json = Json::object();
    json["external_id_type"] = json::orNull(m_externalIdType);
    json["external_id"] = json::orNull(m_externalId);
    return json;
}

} // namespace vozurive
