/*
 * Reads and writes a doctor's descriptive attributes as a flat JSON object. Doctor calls fromJson
 * only when "attributes" is present and otherwise keeps the empty record, and toJson writes the
 * same keys that fromJson reads.
 */
#include "core/records/DoctorAttributes.h"

#include "core/json/JsonReader.h"

namespace vozurive {

DoctorAttributes DoctorAttributes::fromJson(json::Value json)
{
    // The shape is checked before any field is looked up.
    json::requireObject(json, "attributes");
    DoctorAttributes record;
    // Kept as the HTML it arrives in; nothing here strips or escapes it.
    record.m_bioHtml = json::optionalText(json, "bio_html");
    record.m_areasOfInterest = json::optionalText(json, "areas_of_interest");
    record.m_gender = json::optionalText(json, "gender");
    record.m_medicareNumber = json::optionalText(json, "medicare_number");
    record.m_medicaidNumber = json::optionalText(json, "medicaid_number");
    record.m_phoneNumber = json::optionalText(json, "phone_number");
    record.m_city = json::optionalText(json, "city");
    return record;
}

Json DoctorAttributes::toJson() const
{
    // Each key is written even when its field is none, so the output has a fixed set of keys.
    Json json = Json::object();
    json["bio_html"] = json::orNull(m_bioHtml);
    json["areas_of_interest"] = json::orNull(m_areasOfInterest);
    json["gender"] = json::orNull(m_gender);
    json["medicare_number"] = json::orNull(m_medicareNumber);
    json["medicaid_number"] = json::orNull(m_medicaidNumber);
    json["phone_number"] = json::orNull(m_phoneNumber);
    json["city"] = json::orNull(m_city);
    return json;
}

} // namespace vozurive
