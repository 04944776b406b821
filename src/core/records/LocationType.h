#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <optional>

namespace vozurive {

// One kind of care a location is, with its medical group and category.
class LocationType
{
public:
    // The empty record: every field none.
    LocationType() = default;

    static LocationType fromJson(json::Value json);
    Json toJson() const;

    const std::optional<QString> &locationTypeId() const { return m_locationTypeId; }
    const std::optional<QString> &name() const { return m_name; }
    const std::optional<QString> &locationMedicalGroup() const { return m_locationMedicalGroup; }
    const std::optional<QString> &category() const { return m_category; }
    const std::optional<QString> &cacheName() const { return m_cacheName; }

private:
    std::optional<QString> m_locationTypeId;
    std::optional<QString> m_name;
    std::optional<QString> m_locationMedicalGroup;
    std::optional<QString> m_category;
    std::optional<QString> m_cacheName;
};

} // namespace vozurive
