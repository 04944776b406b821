/*
 * Holds the ways to reach a location as six independent optional texts, which Location::contacts
 * passes on as a whole to Contacts.
 */
#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <optional>

namespace vozurive {

// The phone numbers, fax number and e-mail address of a location.
class LocationContactInfo
{
public:
    // The empty record: every field none.
    LocationContactInfo() = default;

    static LocationContactInfo fromJson(json::Value json);
    Json toJson() const;

    // Each accessor returns exactly its own field. There is no fallback between the four phone
    // numbers: if only the office number was read, phoneNumber() is none, and the caller has to
    // choose another.
    const std::optional<QString> &phoneNumber() const { return m_phoneNumber; }
    const std::optional<QString> &locationPhoneNumber() const { return m_locationPhoneNumber; }
    const std::optional<QString> &officePhoneNumber() const { return m_officePhoneNumber; }
    const std::optional<QString> &apptPhoneNumber() const { return m_apptPhoneNumber; }
    const std::optional<QString> &faxNumber() const { return m_faxNumber; }
    const std::optional<QString> &emailAddress() const { return m_emailAddress; }

private:
    std::optional<QString> m_phoneNumber;
    std::optional<QString> m_locationPhoneNumber;
    std::optional<QString> m_officePhoneNumber;
    std::optional<QString> m_apptPhoneNumber;
    std::optional<QString> m_faxNumber;
    std::optional<QString> m_emailAddress;
};

} // namespace vozurive
