#include "core/settings/IniText.h"

#include <QList>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

bool isHexDigit(uint c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Escapes a value for QSettings' reader between quotes, code by code: a quote and a backslash are escaped,
// control characters (and, for bytes, everything outside printable ASCII) written as "\x" escapes. The reader
// takes every hex digit after "\x" into the escape, so a hex digit that follows one is escaped too. Other
// characters are written as UTF-8.
template<typename IsPlain> QByteArray escaped(const QList<uint> &codes, IsPlain isPlain)
{
    QByteArray text;
    bool afterEscape = false;
    for (const uint code : codes) {
        if (code == '"' || code == '\\') {
            text += '\\';
            text += char(code);
            afterEscape = false;
        } else if (!isPlain(code) || (afterEscape && isHexDigit(code))) {
            text += "\\x" + QByteArray::number(uint(code), 16);
            afterEscape = true;
        } else {
            const char32_t character = code;
            text += QString::fromUcs4(&character, 1).toUtf8();
            afterEscape = false;
        }
    }
    return text;
}

} // namespace

void IniText::addKey(const QString &key)
{
    const qsizetype slash = key.indexOf(u'/');
    const QString section = key.left(slash);
    if (section != m_section) {
        if (!m_bytes.isEmpty())
            m_bytes += '\n';
        m_bytes += '[' + section.toLatin1() + "]\n";
        m_section = section;
    }
    m_bytes += key.mid(slash + 1).toLatin1() + '=';
}

void IniText::addText(const QString &key, const QString &value)
{
    addKey(key);
    // A text that starts with "@" would read as a typed value ("@ByteArray(…)"): the reader takes
    // "@@" for a plain "@".
    const QString text = value.startsWith(u'@') ? u'@' + value : value;
    m_bytes += '"' + escaped(text.toUcs4(), [](uint code) { return code >= 0x20 && code != 0x7f; }) + "\"\n";
}

void IniText::addBytes(const QString &key, const QByteArray &value)
{
    addKey(key);
    QList<uint> codes;
    codes.reserve(value.size());
    for (const char byte : value)
        codes.append(uchar(byte));
    m_bytes +=
        "\"@ByteArray(" + escaped(codes, [](uint code) { return code >= 0x20 && code < 0x7f; }) + ")\"\n";
}

} // namespace vozurive
