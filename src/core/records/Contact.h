#pragma once

#include <QString>
#include <optional>

namespace vozurive {

using namespace Qt::StringLiterals;

enum class ContactType { phone, email };

// "ContactType." followed by the value's name.
QString toString(ContactType type);

// One entry of a contact list: a phone number with its label (a fax is a phone number labelled
// "Fax"), or an e-mail address with its label.
class Contact
{
public:
    // A phone entry when a number is given, otherwise an e-mail entry when an address is given;
    // throws VozuriveError "Invalid contact" when neither is.
    Contact(std::optional<QString> phoneNumber, std::optional<QString> numberType,
            std::optional<QString> emailAddress = std::nullopt,
            std::optional<QString> emailType = std::nullopt);

    ContactType type() const { return m_type; }
    // The number as received, unformatted.
    const std::optional<QString> &phoneNumber() const { return m_phoneNumber; }
    const std::optional<QString> &numberType() const { return m_numberType; }
    const std::optional<QString> &emailAddress() const { return m_emailAddress; }
    const std::optional<QString> &emailType() const { return m_emailType; }

    bool isFax() const { return m_type == ContactType::phone && m_numberType == u"Fax"_s; }

private:
    ContactType m_type;
    std::optional<QString> m_phoneNumber;
    std::optional<QString> m_numberType;
    std::optional<QString> m_emailAddress;
    std::optional<QString> m_emailType;
};

} // namespace vozurive
