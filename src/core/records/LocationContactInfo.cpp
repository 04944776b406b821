/*
 * Converts a location's contact details between JSON and a record of six optional texts, keeping
 * each phone number under its own key.
 */
#include "core/records/LocationContactInfo.h"

#include "core/json/JsonReader.h"

namespace vozurive {

LocationContactInfo LocationContactInfo::fromJson(json::Value json)
{
    // Location::read requires this object to be present, yet each entry in it may be missing.
    json::requireObject(json, "contact_info");
    LocationContactInfo record;
    // Numbers are read as text and not parsed, so punctuation, leading zeros and extensions are
    // not lost to a numeric conversion.
    record.m_phoneNumber = json::optionalText(json, "phone_number");
    record.m_locationPhoneNumber = json::optionalText(json, "location_phone_number");
    record.m_officePhoneNumber = json::optionalText(json, "office_phone_number");
    record.m_apptPhoneNumber = json::optionalText(json, "appt_phone_number");
    record.m_faxNumber = json::optionalText(json, "fax_number");
    record.m_emailAddress = json::optionalText(json, "email_address");
    return record;
}

Json LocationContactInfo::toJson() const
{
    Json json = Json::object();
    json["phone_number"] = json::orNull(m_phoneNumber);
    json["location_phone_number"] = json::orNull(m_locationPhoneNumber);
    json["office_phone_number"] = json::orNull(m_officePhoneNumber);
    json["appt_phone_number"] = json::orNull(m_apptPhoneNumber);
    json["fax_number"] = json::orNull(m_faxNumber);
    json["email_address"] = json::orNull(m_emailAddress);
    return json;
}

} // namespace vozurive
