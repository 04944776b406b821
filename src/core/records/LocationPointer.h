/*
 * Describes a related location by copied values, not by a C++ pointer or a nested Location, so a
 * list of these needs no other Location to be loaded or kept alive.
 */
#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"
#include "core/records/MongoGeoLocation.h"

#include <QString>
#include <optional>

namespace vozurive {

// Another location related to this one: its identifier, name, web site, one-line address and point.
class LocationPointer
{
public:
    // Gives a record in which every field is none, the state fromJson starts from.
    LocationPointer() = default;

    static LocationPointer fromJson(json::Value json);
    Json toJson() const;

    const std::optional<QString> &locationId() const { return m_locationId; }
    const std::optional<QString> &locationName() const { return m_locationName; }
    const std::optional<QString> &websiteUrl() const { return m_websiteUrl; }
    const std::optional<QString> &address() const { return m_address; }
    // Test this before use: a related location can have a name and an address but no point.
    const std::optional<MongoGeoLocation> &geoLocation() const { return m_geoLocation; }

private:
    std::optional<QString> m_locationId;
    std::optional<QString> m_locationName;
    std::optional<QString> m_websiteUrl;
    std::optional<QString> m_address;
    std::optional<MongoGeoLocation> m_geoLocation;
};

} // namespace vozurive
