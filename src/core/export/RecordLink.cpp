#include "core/export/RecordLink.h"

#include "core/util/TextHelpers.h"

#include <QByteArray>
#include <QStringList>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

const QString scheme = u"vozurive"_s;

// Longest text looked at: a fully percent-encoded ID of the longest length, the scheme and the
// longest kind, with room to spare. Anything longer is refused before it is taken apart.
constexpr qsizetype maxLinkLength = 16 + 8 + 1 + RecordLink::maxIdLength * 3;

bool isIdCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
        || c == u'_' || c == u'.';
}

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// A short form of a refused piece for a message; the caller has already refused control characters.
QString quoted(const QString &text)
{
    constexpr qsizetype shown = 24;
    return u'"' + (text.size() > shown ? text.left(shown) + u"…"_s : text) + u'"';
}

RecordLink::Result refused(const QString &why)
{
    return { std::nullopt, u"Not a Vozurive link: "_s + why };
}

} // namespace

RecordLink::RecordLink(RecordKind kind, QString id)
    : m_kind(kind)
    , m_id(std::move(id))
{ }

QString RecordLink::idError(const QString &id)
{
    if (id.isEmpty())
        return u"the ID is empty"_s;
    if (id.size() > maxIdLength)
        return u"the ID is longer than %1 characters"_s.arg(maxIdLength);
    bool onlyDots = true;
    for (const QChar c : id) {
        if (!isIdCharacter(c.unicode()))
            return u"the ID may hold only letters, digits, '-', '_' and '.'"_s;
        onlyDots = onlyDots && c == u'.';
    }
    if (onlyDots)
        return u"the ID is made of dots alone"_s;
    return QString();
}

std::optional<RecordLink> RecordLink::make(RecordKind kind, const QString &id)
{
    if (!idError(id).isEmpty())
        return std::nullopt;
    return RecordLink(kind, id);
}

QString RecordLink::toString() const
{
    // A plain ID needs no escapes; encoding anyway keeps the link whole if the ID rule ever widens.
    return scheme + u':' + vozurive::toString(m_kind) + u'/' + percentEncode(m_id);
}

RecordLink::Result RecordLink::parse(const QString &text)
{
    if (text.isEmpty())
        return refused(u"the text is empty"_s);
    if (text.size() > maxLinkLength)
        return refused(u"the text is longer than %1 characters"_s.arg(maxLinkLength));
    for (const QChar c : text) {
        if (isControl(c.unicode()))
            return refused(u"it holds a control character"_s);
        if (c.isSpace())
            return refused(u"it holds a space"_s);
    }

    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return refused(u"it has no scheme (expected vozurive:doctor/<ID> or vozurive:location/<ID>)"_s);
    if (text.left(colon).compare(scheme, Qt::CaseInsensitive) != 0)
        return refused(u"the scheme %1 is not vozurive"_s.arg(quoted(text.left(colon))));

    const QString rest = text.mid(colon + 1);
    if (rest.contains(u'?'))
        return refused(u"it has a query"_s);
    if (rest.contains(u'#'))
        return refused(u"it has a fragment"_s);
    if (rest.startsWith(u'/'))
        return refused(u"it names a host or an absolute path (expected vozurive:<kind>/<ID>)"_s);

    const QStringList segments = rest.split(u'/');
    const QString &kindText = segments.first();
    const std::optional<RecordKind> kind = recordKindOf(kindText);
    if (!kind && kindText.isEmpty())
        return refused(u"it names no kind (expected doctor or location)"_s);
    if (!kind)
        return refused(u"unknown kind %1 (expected doctor or location)"_s.arg(quoted(kindText)));
    if (segments.size() < 2)
        return refused(u"it names no ID (expected vozurive:%1/<ID>)"_s.arg(kindText));
    if (segments.size() > 2)
        return refused(u"it has more than a kind and an ID"_s);

    // Percent-decoding, strictly: every '%' starts two hex digits. A decoded byte outside the ID
    // characters (a '/', a NUL, a byte of a longer UTF-8 sequence) is refused by the ID rule below.
    const QString &encoded = segments.at(1);
    QString id;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char16_t c = encoded.at(i).unicode();
        if (c != u'%') {
            id.append(QChar(c));
            continue;
        }
        const int high = i + 2 < encoded.size() ? hexValue(encoded.at(i + 1).unicode()) : -1;
        const int low = high >= 0 ? hexValue(encoded.at(i + 2).unicode()) : -1;
        if (low < 0)
            return refused(u"the ID has a '%' that is not followed by two hex digits"_s);
        const int byte = high * 16 + low;
        if (byte >= 0x80 || isControl(char16_t(byte)))
            return refused(u"the ID holds an encoded control character or non-ASCII byte"_s);
        id.append(QChar(char16_t(byte)));
        i += 2;
    }
    if (const QString why = idError(id); !why.isEmpty())
        return refused(why);
    return { RecordLink(*kind, id), QString() };
}

} // namespace vozurive
