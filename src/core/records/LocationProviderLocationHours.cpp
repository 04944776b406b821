/*
 * Reads one hours entry from JSON, writes it back, and turns its optional fields into definite
 * values to show. Reading accepts an entry whose fields are missing or null and keeps them as
 * none, so whether it is worth showing is a separate question, answered by valid(). The display
 * methods work on the empty record too.
 */
#include "core/records/LocationProviderLocationHours.h"

#include "core/json/JsonReader.h"
#include "core/records/RecordHelpers.h"

namespace vozurive {

using namespace Qt::StringLiterals;

LocationProviderLocationHours LocationProviderLocationHours::fromJson(json::Value json)
{
    json::requireObject(json, "provider_location_hours");
    LocationProviderLocationHours record;
    record.m_serviceTypeName = json::optionalText(json, "service_type_name");
    record.m_isOpenHours = json::optionalBool(json, "is_open_hours");
    record.m_description = json::optionalText(json, "description");
    record.m_openNow = json::optionalBool(json, "open_now");
    return record;
}

Json LocationProviderLocationHours::toJson() const
{
    Json json = Json::object();
    json["service_type_name"] = json::orNull(m_serviceTypeName);
    json["is_open_hours"] = json::orNull(m_isOpenHours);
    json["description"] = json::orNull(m_description);
    json["open_now"] = json::orNull(m_openNow);
    return json;
}

bool LocationProviderLocationHours::valid() const
{
    return records::hasText(m_description);
}

QString LocationProviderLocationHours::serviceType() const
{
    return m_serviceTypeName.value_or(u"Hours"_s);
}

Argb LocationProviderLocationHours::openStateColor() const
{
    return records::isTrue(m_openNow) ? openColor() : closedColor();
}

QString LocationProviderLocationHours::openIcon() const
{
    // Uses the same test as openStateColor(), so icon and colour agree; change both together.
    return records::isTrue(m_openNow) ? u"check_circle"_s : u"cancel"_s;
}

} // namespace vozurive
