#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace vozurive {

// One entry of a doctor's education: its kind (a residency, a fellowship, a school), the school
// and the year of graduation.
class DoctorEducation
{
public:
    // The empty record: every field none.
    DoctorEducation() = default;

    static DoctorEducation fromJson(json::Value json);
    Json toJson() const;

    const std::optional<QString> &educationType() const { return m_educationType; }
    const std::optional<QString> &schoolName() const { return m_schoolName; }
    const std::optional<qint64> &yearGraduated() const { return m_yearGraduated; }

    // Material Icons ligature for the kind of education: "health_and_safety" for a residency,
    // "medical_services" for a fellowship, "school" otherwise.
    QString icon() const;

private:
    std::optional<QString> m_educationType;
    std::optional<QString> m_schoolName;
    std::optional<qint64> m_yearGraduated;
};

} // namespace vozurive
