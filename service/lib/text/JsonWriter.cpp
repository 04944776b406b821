#include "text/JsonWriter.h"

#include "text/ServiceJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vozurive::service {

void JsonWriter::grow(size_t count)
{
    m_out.resize(std::max(m_out.size() * 2, m_length + count + 1024));
}

// The escaping Json::dump() does, byte by byte, for a text in which some byte may need it.
void JsonWriter::appendEscapedSlowly(std::string_view text)
{
    static const char *hex = "0123456789abcdef";
    size_t plain = 0; // start of the run of characters copied as they are
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i++]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        putBytes(text.data() + plain, i - 1 - plain);
        plain = i;
        switch (c) {
        case '"':
            putBytes("\\\"", 2);
            break;
        case '\\':
            putBytes("\\\\", 2);
            break;
        case '\b':
            putBytes("\\b", 2);
            break;
        case '\f':
            putBytes("\\f", 2);
            break;
        case '\n':
            putBytes("\\n", 2);
            break;
        case '\r':
            putBytes("\\r", 2);
            break;
        case '\t':
            putBytes("\\t", 2);
            break;
        default: {
            const char escaped[6] = { '\\', 'u', '0', '0', hex[c >> 4], hex[c & 15] };
            putBytes(escaped, 6);
        }
        }
    }
    putBytes(text.data() + plain, text.size() - plain);
}

void JsonWriter::value(int64_t number)
{
    separate();
    char *at = room(24);
    m_length += size_t(std::to_chars(at, at + 24, number).ptr - at);
}

void JsonWriter::value(size_t number)
{
    separate();
    char *at = room(24);
    m_length += size_t(std::to_chars(at, at + 24, number).ptr - at);
}

void JsonWriter::value(double number)
{
    separate();
    if (!std::isfinite(number)) {
        putBytes("null", 4);
        return;
    }
    // The digits Json::dump() writes ("2.0" for whole numbers), from the same routine: for some
    // doubles they differ from the shortest form (std::to_chars), and the answers keep the form
    // they always had.
    char *at = room(64);
    m_length += size_t(nlohmann::detail::to_chars(at, at + 64, number) - at);
}

std::string JsonWriter::take()
{
    m_out.resize(m_length);
    std::string text = std::move(m_out);
    m_out = std::string();
    m_length = 0;
    m_needsComma = false;
    return text;
}

} // namespace vozurive::service
