#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <optional>

namespace vozurive {

// The hours of one kind of service at a doctor's location.
class DoctorLocationServiceHours
{
public:
    // The empty record: every field none.
    DoctorLocationServiceHours() = default;

    static DoctorLocationServiceHours fromJson(json::Value json);
    Json toJson() const;

    const std::optional<QString> &serviceTypeName() const { return m_serviceTypeName; }
    const std::optional<bool> &isOpenHours() const { return m_isOpenHours; }
    const std::optional<QString> &description() const { return m_description; }

private:
    std::optional<QString> m_serviceTypeName;
    std::optional<bool> m_isOpenHours;
    std::optional<QString> m_description;
};

} // namespace vozurive
