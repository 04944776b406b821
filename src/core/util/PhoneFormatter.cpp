#include "util/PhoneFormatter.h"

namespace vozurive {

QString PhoneFormatter::formatPhoneNumber(const QString &phoneNumber)
{
    QString digits;
    const QString withoutCountryCode = QString(phoneNumber).remove(QStringLiteral("+1"));
    for (const QChar c : withoutCountryCode) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    if (digits.size() < 6)
        return digits;
    return digits.left(3) + u'-' + digits.mid(3, 3) + u'-' + digits.mid(6);
}

} // namespace vozurive
