#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"
#include "core/log/AnsiColors.h"

#include <QString>
#include <optional>

namespace vozurive {

// The hours of one kind of service at a location, and whether it is open now.
class LocationProviderLocationHours
{
public:
    // The empty record: every field none.
    LocationProviderLocationHours() = default;

    static LocationProviderLocationHours fromJson(json::Value json);
    Json toJson() const;

    const std::optional<QString> &serviceTypeName() const { return m_serviceTypeName; }
    const std::optional<bool> &isOpenHours() const { return m_isOpenHours; }
    const std::optional<QString> &description() const { return m_description; }
    const std::optional<bool> &openNow() const { return m_openNow; }

    // Worth showing: the description is a non-empty text.
    bool valid() const;
    // The heading of the entry: the service type name, or "Hours" when there is none.
    QString serviceType() const;
    // Open colour when open now, closed colour otherwise (also when unknown).
    Argb openStateColor() const;
    // Material Icons ligature: "check_circle" when open now, "cancel" otherwise.
    QString openIcon() const;

    // Green 400 and red 200 of the Material palette.
    static constexpr Argb openColor() { return 0xFF66BB6A; }
    static constexpr Argb closedColor() { return 0xFFEF9A9A; }

private:
    std::optional<QString> m_serviceTypeName;
    std::optional<bool> m_isOpenHours;
    std::optional<QString> m_description;
    std::optional<bool> m_openNow;
};

} // namespace vozurive
