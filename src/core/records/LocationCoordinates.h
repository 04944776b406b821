#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <optional>

namespace vozurive {

// The longitude and latitude of a location.
class LocationCoordinates
{
public:
    // The empty record: every field none.
    LocationCoordinates() = default;

    static LocationCoordinates fromJson(json::Value json);
    Json toJson() const;

    const std::optional<double> &longitude() const { return m_longitude; }
    const std::optional<double> &latitude() const { return m_latitude; }

private:
    std::optional<double> m_longitude;
    std::optional<double> m_latitude;
};

} // namespace vozurive
