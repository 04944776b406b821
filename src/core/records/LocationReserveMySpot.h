#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <optional>

namespace vozurive {

// Reserving a place in a location's queue: whether places can be held, and the location's
// identifier at the queue reservation service.
class LocationReserveMySpot
{
public:
    // The empty record: every field none.
    LocationReserveMySpot() = default;

    static LocationReserveMySpot fromJson(json::Value json);
    Json toJson() const;

    const std::optional<bool> &holdMyPlace() const { return m_holdMyPlace; }
    const std::optional<QString> &clockwiseId() const { return m_clockwiseId; }

private:
    std::optional<bool> m_holdMyPlace;
    std::optional<QString> m_clockwiseId;
};

} // namespace vozurive
