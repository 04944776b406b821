/*
 * Converts one entry of a location's links between JSON and a record of optional texts plus an
 * optional whole number, the sequence.
 */
#include "core/records/LocationLink.h"

#include "core/json/JsonReader.h"

namespace vozurive {

LocationLink LocationLink::fromJson(json::Value json)
{
    json::requireObject(json, "links");
    LocationLink record;
    record.m_name = json::optionalText(json, "name");
    record.m_websiteUrl = json::optionalText(json, "website_url");
    record.m_linkType = json::optionalText(json, "link_type");
    // Separate from link_type and, despite the plural, read as one text and not as a list.
    record.m_linkTypes = json::optionalText(json, "link_types");
    record.m_linkProviderId = json::optionalText(json, "link_provider_id");
    record.m_linkLocationId = json::optionalText(json, "link_location_id");
    record.m_linkServiceId = json::optionalText(json, "link_service_id");
    // Location::read does not sort the links by this number, so code that shows them in sequence
    // has to order them itself and place those with none.
    record.m_sequence = json::optionalInt(json, "sequence");
    return record;
}

Json LocationLink::toJson() const
{
    Json json = Json::object();
    json["name"] = json::orNull(m_name);
    json["website_url"] = json::orNull(m_websiteUrl);
    json["link_type"] = json::orNull(m_linkType);
    json["link_types"] = json::orNull(m_linkTypes);
    json["link_provider_id"] = json::orNull(m_linkProviderId);
    json["link_location_id"] = json::orNull(m_linkLocationId);
    json["link_service_id"] = json::orNull(m_linkServiceId);
    json["sequence"] = json::orNull(m_sequence);
    return json;
}

} // namespace vozurive
