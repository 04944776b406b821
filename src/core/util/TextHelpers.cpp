#include "core/util/TextHelpers.h"

#include <QUrl>
#include <array>
#include <charconv>
#include <cmath>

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
    if (!std::isfinite(value))
        return std::isnan(value) ? u"nan"_s : (value > 0 ? u"inf"_s : u"-inf"_s);
    // The shortest plain decimal that reads back to the value, never in exponent form; the largest
    // doubles take 309 digits before the point and the smallest 324 places after it.
    std::array<char, 400> buffer {};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    if (!text.contains(u'.'))
        text += u".0"_s;
    return text;
}

} // namespace vozurive
