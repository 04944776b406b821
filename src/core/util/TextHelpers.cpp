#include "util/TextHelpers.h"

#include <QUrl>
#include <array>
#include <charconv>

namespace vozurive {

QString cleanAddress(QString text)
{
    const QString lineBreak(u'\n');
    text.replace(QStringLiteral(" - "), lineBreak);
    text.replace(QStringLiteral(" \u2013 "), lineBreak);
    text.replace(QStringLiteral("/n"), lineBreak);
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
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    const bool hasFractionOrExponent = text.contains(u'.') || text.contains(u'e') || text.contains(u'n')
                                       || text.contains(u'i');
    if (!hasFractionOrExponent)
        text += QStringLiteral(".0");
    return text;
}

} // namespace vozurive
