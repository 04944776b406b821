/*
 * Holds a doctor's own contact details as six independent optional texts, set by fromJson and then
 * read through const accessors. A location's contacts are of a different type,
 * LocationContactInfo.
 */
#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <optional>

namespace vozurive {

// A doctor's phone numbers (primary, alternative with its label, office, fax) and e-mail address.
class DoctorContactInfo
{
public:
    // The empty record: every field none.
    DoctorContactInfo() = default;

    // Fills a fresh record and returns it by value, so it never changes an existing one.
    static DoctorContactInfo fromJson(json::Value json);
    Json toJson() const;

    // The references point into this record and end with it.
    const std::optional<QString> &phoneNumber() const { return m_phoneNumber; }
    const std::optional<QString> &phoneNumberAlt() const { return m_phoneNumberAlt; }
    const std::optional<QString> &phoneNumberAltType() const { return m_phoneNumberAltType; }
    const std::optional<QString> &providerPhoneNumber() const { return m_providerPhoneNumber; }
    const std::optional<QString> &faxNumber() const { return m_faxNumber; }
    const std::optional<QString> &emailAddress() const { return m_emailAddress; }

private:
    std::optional<QString> m_phoneNumber;
    std::optional<QString> m_phoneNumberAlt;
    // The label of the alternative number. The two are read separately, so either can be there
    // without the other.
    std::optional<QString> m_phoneNumberAltType;
    std::optional<QString> m_providerPhoneNumber;
    std::optional<QString> m_faxNumber;
    std::optional<QString> m_emailAddress;
};

} // namespace vozurive
