#include "JsonWriter.h"

#include "ServiceJson.h"

#include <charconv>
#include <cstring>

namespace vozurive::service {

void JsonWriter::separate()
{
    if (m_needsComma)
        m_out += ',';
    m_needsComma = true;
}

void JsonWriter::beginObject()
{
    separate();
    m_out += '{';
    m_needsComma = false;
}

void JsonWriter::endObject()
{
    m_out += '}';
    m_needsComma = true;
}

void JsonWriter::beginArray()
{
    separate();
    m_out += '[';
    m_needsComma = false;
}

void JsonWriter::endArray()
{
    m_out += ']';
    m_needsComma = true;
}

JsonWriter &JsonWriter::key(std::string_view name)
{
    separate();
    m_out += '"';
    m_out += name;
    m_out += "\":";
    m_needsComma = false;
    return *this;
}

JsonWriter &JsonWriter::textKey(std::string_view text)
{
    separate();
    m_out += '"';
    appendEscaped(text);
    m_out += "\":";
    m_needsComma = false;
    return *this;
}

namespace {

// Whether any of the eight bytes may need escaping: a control character, a quote or a backslash.
// It may answer true for a word that needs none (a borrow between bytes), never false for one that
// does.
bool mayNeedEscape(uint64_t bytes)
{
    constexpr uint64_t ones = 0x0101010101010101;
    constexpr uint64_t highBits = 0x8080808080808080;
    const auto below = [&](uint64_t word, uint64_t limit) {
        return (word - ones * limit) & ~word & highBits;
    };
    return (below(bytes, 0x20) | below(bytes ^ (ones * '"'), 1) | below(bytes ^ (ones * '\\'), 1)) != 0;
}

} // namespace

void JsonWriter::appendEscaped(std::string_view text)
{
    static const char *hex = "0123456789abcdef";
    size_t plain = 0; // start of the run of characters copied as they are
    size_t i = 0;
    while (i < text.size()) {
        // Eight characters at a time while none of them needs escaping.
        if (i + 8 <= text.size()) {
            uint64_t bytes;
            std::memcpy(&bytes, text.data() + i, 8);
            if (!mayNeedEscape(bytes)) {
                i += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(text[i++]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        m_out.append(text, plain, i - 1 - plain);
        plain = i;
        switch (c) {
        case '"':
            m_out += "\\\"";
            break;
        case '\\':
            m_out += "\\\\";
            break;
        case '\b':
            m_out += "\\b";
            break;
        case '\f':
            m_out += "\\f";
            break;
        case '\n':
            m_out += "\\n";
            break;
        case '\r':
            m_out += "\\r";
            break;
        case '\t':
            m_out += "\\t";
            break;
        default:
            m_out += "\\u00";
            m_out += hex[c >> 4];
            m_out += hex[c & 15];
        }
    }
    m_out.append(text, plain, text.size() - plain);
}

void JsonWriter::value(std::string_view text)
{
    separate();
    m_out += '"';
    appendEscaped(text);
    m_out += '"';
}

void JsonWriter::value(bool flag)
{
    separate();
    m_out += flag ? "true" : "false";
}

void JsonWriter::value(int64_t number)
{
    separate();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    m_out.append(digits, end);
}

void JsonWriter::value(size_t number)
{
    separate();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    m_out.append(digits, end);
}

void JsonWriter::value(double number)
{
    separate();
    // Written by Json itself ("2.0" for whole numbers): for some doubles its digits differ from the
    // shortest form (std::to_chars), and the answers keep the form they always had.
    m_out += Json(number).dump();
}

void JsonWriter::value(std::nullptr_t)
{
    separate();
    m_out += "null";
}

void JsonWriter::raw(std::string_view json)
{
    separate();
    m_out += json;
}

void JsonWriter::textOrNull(std::string_view name, std::string_view text)
{
    key(name);
    if (text.empty())
        value(nullptr);
    else
        value(text);
}

std::string JsonWriter::take()
{
    std::string text = std::move(m_out);
    m_out.clear();
    m_needsComma = false;
    return text;
}

} // namespace vozurive::service
