/*
 * Keeps a name as six separate optional texts that fromJson fills; nothing here builds the whole
 * name from its parts or splits it, so either can be present without the other.
 */
#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <optional>

namespace vozurive {

// The parts of a doctor's name.
class DoctorName
{
public:
    // The empty record: every field none.
    DoctorName() = default;

    static DoctorName fromJson(json::Value json);
    Json toJson() const;

    // The accessors return references into the record, so the record must outlive them; a
    // reference taken from a temporary DoctorName dangles at the end of the statement.
    const std::optional<QString> &wholeName() const { return m_wholeName; }
    const std::optional<QString> &firstName() const { return m_firstName; }
    const std::optional<QString> &middleName() const { return m_middleName; }
    const std::optional<QString> &lastName() const { return m_lastName; }
    const std::optional<QString> &suffix() const { return m_suffix; }
    const std::optional<QString> &credentialsAbbr() const { return m_credentialsAbbr; }

private:
    std::optional<QString> m_wholeName;
    std::optional<QString> m_firstName;
    std::optional<QString> m_middleName;
    std::optional<QString> m_lastName;
    std::optional<QString> m_suffix;
    std::optional<QString> m_credentialsAbbr;
};

} // namespace vozurive
