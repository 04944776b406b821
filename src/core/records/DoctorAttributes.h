/*
 * Holds seven independent optional texts about a doctor, filled by fromJson and afterwards only
 * read. Doctor keeps one by value, so a record without attributes is an empty one, not a missing
 * one.
 */
#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <optional>

namespace vozurive {

// A doctor's biography (HTML), areas of interest, gender and registration numbers.
class DoctorAttributes
{
public:
    // The empty record: every field none.
    DoctorAttributes() = default;

    // The only way to fill a record, as there are no setters.
    static DoctorAttributes fromJson(json::Value json);
    Json toJson() const;

    // The accessors return references into the record, so they must not outlive it.
    const std::optional<QString> &bioHtml() const { return m_bioHtml; }
    const std::optional<QString> &areasOfInterest() const { return m_areasOfInterest; }
    const std::optional<QString> &gender() const { return m_gender; }
    const std::optional<QString> &medicareNumber() const { return m_medicareNumber; }
    const std::optional<QString> &medicaidNumber() const { return m_medicaidNumber; }
    const std::optional<QString> &phoneNumber() const { return m_phoneNumber; }
    const std::optional<QString> &city() const { return m_city; }

private:
    // A new field needs a line in both fromJson and toJson, or it is lost on one of the two ways.
    std::optional<QString> m_bioHtml;
    std::optional<QString> m_areasOfInterest;
    std::optional<QString> m_gender;
    std::optional<QString> m_medicareNumber;
    std::optional<QString> m_medicaidNumber;
    std::optional<QString> m_phoneNumber;
    std::optional<QString> m_city;
};

} // namespace vozurive
