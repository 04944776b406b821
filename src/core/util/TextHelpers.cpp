#include "core/util/TextHelpers.h"

#include <QUrl>
#include <array>
#include <charconv>

namespace vozurive {

using namespace Qt::StringLiterals;

QString cleanAddress(QString text)
{
    const QString lineBreak(u'\n');
    text.replace(u" - "_s, lineBreak);
    text.replace(u" \u2013 "_s, lineBreak);
    text.replace(u"/n"_s, lineBreak);
    return text;
}

QString percentEncode(const QString &text)
{
    // QByteArray::toPercentEncoding keeps letters, digits and -._~ by default.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!*'()")));
}

QString numberText(qint64 value)
{
    return QString::number(value);
}

QString numberText(double value)
{
    std::array<char, 32> buffer {};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    const bool hasFractionOrExponent =
        text.contains(u'.') || text.contains(u'e') || text.contains(u'n') || text.contains(u'i');
    if (!hasFractionOrExponent)
        text += u".0"_s;
    return text;
}

} // namespace vozurive
