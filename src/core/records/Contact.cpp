/*
 * Builds a contact entry and settles its kind from which values are present. The number takes
 * precedence: given both a number and an address, the entry is a phone one, though the address is
 * still stored.
 */
#include "core/records/Contact.h"

#include "core/log/VozuriveError.h"

namespace vozurive {

using namespace Qt::StringLiterals;

QString toString(ContactType type)
{
    switch (type) {
    case ContactType::phone:
        return u"ContactType.phone"_s;
    case ContactType::email:
        return u"ContactType.email"_s;
    }
    return {};
}

Contact::Contact(std::optional<QString> phoneNumber, std::optional<QString> numberType,
                 std::optional<QString> emailAddress, std::optional<QString> emailType)
    : m_type(phoneNumber ? ContactType::phone : ContactType::email)
    , m_phoneNumber(std::move(phoneNumber))
    , m_numberType(std::move(numberType))
    , m_emailAddress(std::move(emailAddress))
    , m_emailType(std::move(emailType))
{
    // Tests the members because the arguments have already been moved from. Only presence counts,
    // so an empty but present text passes.
    if (!m_phoneNumber && !m_emailAddress)
        throw VozuriveError(u"Invalid contact"_s);
}

} // namespace vozurive
