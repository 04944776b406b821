/*
 * Gathers the numbers and e-mail address of a doctor and a location into one list without
 * duplicates. Both public add methods drop absent values, build a Contact and hand it to add(),
 * the one place that appends, so the duplicate check covers every entry. Since the first entry
 * wins, the order of calls decides which label a repeated number keeps.
 */
#include "core/records/Contacts.h"

#include <algorithm>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {
constexpr qsizetype shownContacts = 3;
}

Contacts::Contacts(const std::optional<DoctorContactInfo> &doctorContactInfo,
                   const std::optional<LocationContactInfo> &locationContactInfo)
{
    // If the primary and fax numbers are the same, the number is listed once as "Primary" and
    // isFax() is false for it.
    if (doctorContactInfo) {
        addPhoneContact(doctorContactInfo->phoneNumber(), u"Primary"_s);
        addPhoneContact(doctorContactInfo->phoneNumberAlt(), doctorContactInfo->phoneNumberAltType());
        addPhoneContact(doctorContactInfo->providerPhoneNumber(), u"Doctor Office"_s);
        addPhoneContact(doctorContactInfo->faxNumber(), u"Fax"_s);
    }
    if (locationContactInfo) {
        addPhoneContact(locationContactInfo->phoneNumber(), u"Primary"_s);
        addPhoneContact(locationContactInfo->locationPhoneNumber(), u"Location"_s);
        addPhoneContact(locationContactInfo->officePhoneNumber(), u"Office"_s);
        addPhoneContact(locationContactInfo->faxNumber(), u"Fax"_s);
        addEmailContact(locationContactInfo->emailAddress());
    }
}

bool Contacts::addPhoneContact(const std::optional<QString> &phoneNumber,
                               const std::optional<QString> &numberType)
{
    // Among the constructor's calls only the alternative number can lack a label, as the others
    // pass fixed ones. Returning here also keeps Contact from throwing on a missing number.
    if (!phoneNumber || !numberType)
        return false;
    return add(Contact(phoneNumber, numberType));
}

bool Contacts::addEmailContact(const std::optional<QString> &emailAddress)
{
    if (!emailAddress)
        return false;
    return add(Contact(std::nullopt, std::nullopt, emailAddress, u"E-Mail"_s));
}

bool Contacts::add(const Contact &contact)
{
    if (contactExists(contact))
        return false;
    m_contactList.append(contact);
    return true;
}

bool Contacts::contactExists(const Contact &contact) const
{
    // Labels play no part in the match, and texts are compared exactly, so "555-0100" and
    // "5550100" are two entries.
    return std::any_of(m_contactList.cbegin(), m_contactList.cend(), [&contact](const Contact &listed) {
        if (listed.type() != contact.type())
            return false;
        return contact.type() == ContactType::phone ? listed.phoneNumber() == contact.phoneNumber()
                                                    : listed.emailAddress() == contact.emailAddress();
    });
}

QList<Contact> Contacts::displayContacts() const
{
    // A short list is returned whole, faxes included: Primary, Fax, Office stays as it is.
    if (m_contactList.size() <= shownContacts)
        return m_contactList;
    QList<Contact> shown;
    // Beyond three entries faxes are skipped, so Primary, Fax, Location, Office shows Primary,
    // Location, Office. The result can be shorter than three: two numbers and two faxes show only
    // the two numbers.
    for (const Contact &contact : m_contactList) {
        if (shown.size() == shownContacts)
            break;
        if (!contact.isFax())
            shown.append(contact);
    }
    return shown;
}

} // namespace vozurive
