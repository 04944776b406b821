/*
 * Reads and writes the doctor's own contact details as a flat JSON object, with the same keys both
 * ways. The result feeds Doctor::contacts, which puts it together with the contacts of the primary
 * location.
 */
#include "core/records/DoctorContactInfo.h"

#include "core/json/JsonReader.h"

namespace vozurive {

DoctorContactInfo DoctorContactInfo::fromJson(json::Value json)
{
    // Doctor calls this only when "contact_info" is present; otherwise its default empty record
    // stays.
    json::requireObject(json, "contact_info");
    DoctorContactInfo record;
    // The texts are stored as they come, with no check of number or address format here.
    record.m_phoneNumber = json::optionalText(json, "phone_number");
    record.m_phoneNumberAlt = json::optionalText(json, "phone_number_alt");
    record.m_phoneNumberAltType = json::optionalText(json, "phone_number_alt_type");
    record.m_providerPhoneNumber = json::optionalText(json, "provider_phone_number");
    record.m_faxNumber = json::optionalText(json, "fax_number");
    record.m_emailAddress = json::optionalText(json, "email_address");
    return record;
}

Json DoctorContactInfo::toJson() const
{
    // A none field keeps its key, so readers of the output find the same six keys each time.
    Json json = Json::object();
    json["phone_number"] = json::orNull(m_phoneNumber);
    json["phone_number_alt"] = json::orNull(m_phoneNumberAlt);
    json["phone_number_alt_type"] = json::orNull(m_phoneNumberAltType);
    json["provider_phone_number"] = json::orNull(m_providerPhoneNumber);
    json["fax_number"] = json::orNull(m_faxNumber);
    json["email_address"] = json::orNull(m_emailAddress);
    return json;
}

} // namespace vozurive
