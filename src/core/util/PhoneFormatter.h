#pragma once

#include <QString>

namespace vozurive {

// The display form of phone numbers.
class PhoneFormatter
{
public:
    // Drops every "+1" and every character that is not a digit, then writes the first three digits,
    // "-", the next three, "-" and the rest: "+1 (555) 123-4567" gives "555-123-4567". Fewer than six
    // digits are returned as they are, without hyphens.
    static QString formatPhoneNumber(const QString &phoneNumber);
};

} // namespace vozurive
