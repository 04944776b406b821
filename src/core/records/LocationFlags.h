/*
 * Holds six three-state properties of a location: true, false, or none when the JSON gave no
 * value.
 */
#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <optional>

namespace vozurive {

// The yes/no properties of a location.
class LocationFlags
{
public:
    // The empty record: every field none.
    LocationFlags() = default;

    static LocationFlags fromJson(json::Value json);
    Json toJson() const;

    // An optional used directly as a condition tests whether a value is present, so if
    // (flags.disabled()) would also be entered for a stored false. Compare the value itself, or
    // use records::isTrue as Location::hasChips does.
    const std::optional<bool> &hasVideoProfile() const { return m_hasVideoProfile; }
    const std::optional<bool> &acceptWalkIns() const { return m_acceptWalkIns; }
    const std::optional<bool> &onsiteImaging() const { return m_onsiteImaging; }
    const std::optional<bool> &onsiteLabDraws() const { return m_onsiteLabDraws; }
    const std::optional<bool> &usesHealthSystemsEMR() const { return m_usesHealthSystemsEMR; }
    const std::optional<bool> &disabled() const { return m_disabled; }

private:
    std::optional<bool> m_hasVideoProfile;
    std::optional<bool> m_acceptWalkIns;
    std::optional<bool> m_onsiteImaging;
    std::optional<bool> m_onsiteLabDraws;
    std::optional<bool> m_usesHealthSystemsEMR;
    std::optional<bool> m_disabled;
};

} // namespace vozurive
