/*
 * Reads a provider listed in a location's detail answer, writes it to JSON, and gives a one-line
 * text form. Most single values are optional, while the name is held as a plain DoctorName that
 * may be empty. Dates go through the records helpers and nested objects through their own classes.
 */
#include "core/records/LocationProvider.h"

#include "core/json/JsonReader.h"
#include "core/records/RecordHelpers.h"

namespace vozurive {

using namespace Qt::StringLiterals;

LocationProvider LocationProvider::fromJson(json::Value json)
{
    json::requireObject(json, "providers");
    LocationProvider provider;
    provider.m_providerId = json::optionalText(json, "provider_id");
    provider.m_npi = json::optionalText(json, "npi");
    // Without a name object the member stays an empty DoctorName, so toJson writes an object of
    // null parts and not a null name.
    if (const std::optional<json::Value> name = json::optionalObject(json, "name"))
        provider.m_name = DoctorName::fromJson(*name);
    provider.m_specialties = json::textList(json, "specialties");
    provider.m_insurances = json::textList(json, "insurances");
    provider.m_languages = json::textList(json, "languages");
    provider.m_soonestNewPatient = records::optionalDateTime(json, "soonest_new_patient");
    if (const std::optional<json::Value> urls = json::optionalObject(json, "urls"))
        provider.m_urls = ProviderURLs::fromJson(*urls);
    return provider;
}

Json LocationProvider::toJson() const
{
    Json json = Json::object();
    json["provider_id"] = json::orNull(m_providerId);
    json["npi"] = json::orNull(m_npi);
    json["name"] = m_name.toJson();
    json["specialties"] = json::toJson(m_specialties);
    json["insurances"] = json::toJson(m_insurances);
    json["languages"] = json::toJson(m_languages);
    // Counterpart of records::optionalDateTime in fromJson; the two helpers must agree on the text
    // form of a date.
    json["soonest_new_patient"] = records::dateTimeToJson(m_soonestNewPatient);
    return json;
}

QString LocationProvider::toString() const
{
    const QString null = u"null"_s;
    // Only the whole name is used, so a provider with just a first and last name shows as "name:
    // null". With npi 123 the line then ends in ", name: null, npi: 123".
    return u"id: "_qs + records::paddedId(m_providerId) + u", name: "_qs + m_name.wholeName().value_or(null)
        + u", npi: "_qs + m_npi.value_or(null);
}

} // namespace vozurive
