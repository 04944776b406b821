#include "records/Contact.h"

#include "log/VozuriveError.h"

namespace vozurive {

QString toString(ContactType type)
{
    switch (type) {
    case ContactType::phone:
        return QStringLiteral("ContactType.phone");
    case ContactType::email:
        return QStringLiteral("ContactType.email");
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
    if (!m_phoneNumber && !m_emailAddress)
        throw VozuriveError(QStringLiteral("Invalid contact"));
}

} // namespace vozurive
