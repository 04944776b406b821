/*
 * Reduces a phone number to its digits and groups them with hyphens.
 */
#include "core/util/PhoneFormatter.h"

namespace vozurive {

using namespace Qt::StringLiterals;

QString PhoneFormatter::formatPhoneNumber(const QString &phoneNumber)
{
    QString digits;
    // Removed before the digits are picked, or the country code's 1 would stay as a digit.
    const QString withoutCountryCode = QString(phoneNumber).remove(u"+1"_s);
    for (const QChar c : withoutCountryCode) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    if (digits.size() < 6)
        return digits;
    return digits.left(3) + u'-' + digits.mid(3, 3) + u'-' + digits.mid(6);
}

} // namespace vozurive
