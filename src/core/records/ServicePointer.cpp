/*
 * Carries a service offered at a location between JSON and a record, by the same four keys in both
 * directions. A field that is missing or null is none, and it is written as null rather than left
 * out.
 */
#include "core/records/ServicePointer.h"

#include "core/json/JsonReader.h"

namespace vozurive {

ServicePointer ServicePointer::fromJson(json::Value json)
{
    json::requireObject(json, "services");
    ServicePointer record;
    record.m_serviceId = json::optionalText(json, "service_id");
    record.m_serviceTypeCode = json::optionalText(json, "service_type_code");
    record.m_name = json::optionalText(json, "name");
    record.m_websiteUrl = json::optionalText(json, "website_url");
    return record;
}

Json ServicePointer::toJson() const
{
    Json json = Json::object();
    json["service_id"] = json::orNull(m_serviceId);
    json["service_type_code"] = json::orNull(m_serviceTypeCode);
    json["name"] = json::orNull(m_name);
    json["website_url"] = json::orNull(m_websiteUrl);
    return json;
}

} // namespace vozurive
