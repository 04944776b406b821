#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace vozurive {

// A postal address as the service sends it: the whole address on one line and its parts, a
// directions link for a maps application, and the location it belongs to.
class Address
{
public:
    // The empty address: every field none.
    Address() = default;

    static Address fromJson(json::Value json);
    // Eight keys always; "location_id" and "total_location_count" only when there is a location id.
    Json toJson() const;

    // True when the address, a line of it, the city, state, zip code or directions link is a
    // non-empty text. The name, second line and location id do not count.
    bool hasData() const;

    const std::optional<QString> &locationName() const { return m_locationName; }
    const std::optional<QString> &address() const { return m_address; }
    const std::optional<QString> &addressLine1() const { return m_addressLine1; }
    const std::optional<QString> &addressLine2() const { return m_addressLine2; }
    const std::optional<QString> &city() const { return m_city; }
    const std::optional<QString> &stateCode() const { return m_stateCode; }
    const std::optional<QString> &zipCode() const { return m_zipCode; }
    const std::optional<QString> &locationDirections() const { return m_locationDirections; }
    const std::optional<QString> &locationId() const { return m_locationId; }
    const std::optional<qint64> &totalLocationCount() const { return m_totalLocationCount; }

private:
    std::optional<QString> m_locationName;
    std::optional<QString> m_address;
    std::optional<QString> m_addressLine1;
    std::optional<QString> m_addressLine2;
    std::optional<QString> m_city;
    std::optional<QString> m_stateCode;
    std::optional<QString> m_zipCode;
    std::optional<QString> m_locationDirections;
    std::optional<QString> m_locationId;
    std::optional<qint64> m_totalLocationCount;
};

} // namespace vozurive
