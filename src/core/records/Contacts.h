#pragma once

#include "core/records/Contact.h"
#include "core/records/DoctorContactInfo.h"
#include "core/records/LocationContactInfo.h"

#include <QList>
#include <QString>
#include <optional>

namespace vozurive {

// The contact list of a doctor or a location: every number with its label, without duplicates, in
// the order added (the doctor's own numbers first, then those of the location).
class Contacts
{
public:
    // Adds the doctor's primary, alternative, office and fax numbers, then the location's primary,
    // location, office and fax numbers and its e-mail address; absent values are skipped.
    Contacts(const std::optional<DoctorContactInfo> &doctorContactInfo,
             const std::optional<LocationContactInfo> &locationContactInfo);

    // Adds a phone contact unless the number or label is none or the number is already listed
    // (compared as received). Returns whether it was added.
    bool addPhoneContact(const std::optional<QString> &phoneNumber, const std::optional<QString> &numberType);
    // Adds an e-mail contact labelled "E-Mail" unless the address is none or already listed.
    bool addEmailContact(const std::optional<QString> &emailAddress);

    // A phone contact with the same number, or an e-mail contact with the same address, is listed.
    bool contactExists(const Contact &contact) const;

    // All contacts when there are three or fewer; otherwise the first three that are not faxes.
    QList<Contact> displayContacts() const;

    bool isNotEmpty() const { return !m_contactList.isEmpty(); }
    const QList<Contact> &contactList() const { return m_contactList; }

private:
    bool add(const Contact &contact);

    QList<Contact> m_contactList;
};

} // namespace vozurive
