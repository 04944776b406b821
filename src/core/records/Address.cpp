/*
 * Copies a postal address between a JSON object and optional fields, and tells whether its place
 * fields hold any text. Apart from requiring an object, reading treats each field as optional, and
 * writing turns most empty fields into null.
 */
#include "core/records/Address.h"

#include "core/json/JsonReader.h"
#include "core/records/RecordHelpers.h"

namespace vozurive {

Address Address::fromJson(json::Value json)
{
    json::requireObject(json, "address");
    Address address;
    address.m_locationName = json::optionalText(json, "location_name");
    // "name" is consulted only when "location_name" gave nothing. Writing uses "location_name"
    // alone, so an address read from {"name": "Clinic"} goes out with "location_name": "Clinic".
    if (!address.m_locationName)
        address.m_locationName = json::optionalText(json, "name");
    address.m_address = json::optionalText(json, "address");
    address.m_addressLine1 = json::optionalText(json, "address_line1");
    address.m_addressLine2 = json::optionalText(json, "address_line2");
    address.m_city = json::optionalText(json, "city");
    address.m_stateCode = json::optionalText(json, "state_code");
    address.m_zipCode = json::optionalText(json, "zip_code");
    address.m_locationDirections = json::optionalText(json, "location_directions");
    address.m_locationId = json::optionalText(json, "location_id");
    address.m_totalLocationCount = json::optionalInt(json, "total_location_count");
    return address;
}

Json Address::toJson() const
{
    Json json = Json::object();
    json["location_name"] = json::orNull(m_locationName);
    json["address"] = json::orNull(m_address);
    json["address_line1"] = json::orNull(m_addressLine1);
    json["address_line2"] = json::orNull(m_addressLine2);
    json["city"] = json::orNull(m_city);
    json["state_code"] = json::orNull(m_stateCode);
    json["zip_code"] = json::orNull(m_zipCode);
    json["location_directions"] = json::orNull(m_locationDirections);
    // The count depends on the id: without an id it is dropped even if it was read, and with an id
    // but no count it is written as null.
    if (m_locationId) {
        json["location_id"] = json::orNull(m_locationId);
        json["total_location_count"] = json::orNull(m_totalLocationCount);
    }
    return json;
}

bool Address::hasData() const
{
    using records::hasText;
    // One non-empty field is enough: a zip code alone gives true, while an empty city with nothing
    // else gives false.
    return hasText(m_address) || hasText(m_addressLine1) || hasText(m_city) || hasText(m_stateCode)
        || hasText(m_zipCode) || hasText(m_locationDirections);
}

} // namespace vozurive
