/*
 * Converts a location's descriptive attributes between JSON and a record of three optional texts.
 */
#include "core/records/LocationAttributes.h"

#include "core/json/JsonReader.h"

namespace vozurive {

LocationAttributes LocationAttributes::fromJson(json::Value json)
{
    json::requireObject(json, "attributes");
    LocationAttributes record;
    record.m_bioHtml = json::optionalText(json, "bio_html");
    record.m_contentType = json::optionalText(json, "content_type");
    // Kept as plain text and not compared with a list of known values, so code that branches on it
    // must expect other values and none.
    record.m_locationOrPharmacy = json::optionalText(json, "location_or_pharmacy");
    return record;
}

Json LocationAttributes::toJson() const
{
    Json json = Json::object();
    // The HTML is written as it was read, with its markup.
    json["bio_html"] = json::orNull(m_bioHtml);
    json["content_type"] = json::orNull(m_contentType);
    json["location_or_pharmacy"] = json::orNull(m_locationOrPharmacy);
    return json;
}

} // namespace vozurive
