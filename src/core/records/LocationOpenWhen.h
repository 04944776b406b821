#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <optional>

namespace vozurive {

// When a location is open: the opening hours as display text, and whether it is open now, early,
// late and at weekends.
class LocationOpenWhen
{
public:
    // The empty record: every field none.
    LocationOpenWhen() = default;

    static LocationOpenWhen fromJson(json::Value json);
    Json toJson() const;

    const std::optional<QString> &hours() const { return m_hours; }
    const std::optional<bool> &now() const { return m_now; }
    const std::optional<bool> &todayBefore8() const { return m_todayBefore8; }
    const std::optional<bool> &todayAfter5() const { return m_todayAfter5; }
    const std::optional<bool> &before8() const { return m_before8; }
    const std::optional<bool> &after5() const { return m_after5; }
    const std::optional<bool> &weekends() const { return m_weekends; }

private:
    std::optional<QString> m_hours;
    std::optional<bool> m_now;
    std::optional<bool> m_todayBefore8;
    std::optional<bool> m_todayAfter5;
    std::optional<bool> m_before8;
    std::optional<bool> m_after5;
    std::optional<bool> m_weekends;
};

} // namespace vozurive
