/*
 * Converts a location's opening state between JSON and a record of one optional text and six
 * optional booleans.
 */
#include "core/records/LocationOpenWhen.h"

#include "core/json/JsonReader.h"

namespace vozurive {

LocationOpenWhen LocationOpenWhen::fromJson(json::Value json)
{
    json::requireObject(json, "open_when");
    LocationOpenWhen record;
    record.m_hours = json::optionalText(json, "hours");
    // Taken from the JSON and not worked out from the clock or from the hours text, so it
    // describes the moment of the answer and grows stale as the record is kept.
    record.m_now = json::optionalBool(json, "now");
    // The two flags for today are read apart from the general ones below; nothing derives one from
    // the other.
    record.m_todayBefore8 = json::optionalBool(json, "today_before_8");
    record.m_todayAfter5 = json::optionalBool(json, "today_after_5");
    record.m_before8 = json::optionalBool(json, "before_8");
    record.m_after5 = json::optionalBool(json, "after_5");
    record.m_weekends = json::optionalBool(json, "weekends");
    return record;
}

Json LocationOpenWhen::toJson() const
{
    Json json = Json::object();
    json["hours"] = json::orNull(m_hours);
    json["now"] = json::orNull(m_now);
    json["today_before_8"] = json::orNull(m_todayBefore8);
    json["today_after_5"] = json::orNull(m_todayAfter5);
    json["before_8"] = json::orNull(m_before8);
    json["after_5"] = json::orNull(m_after5);
    json["weekends"] = json::orNull(m_weekends);
    return json;
}

} // namespace vozurive
