#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace vozurive::service {

// Writes compact JSON text straight into a string, in the form Json::dump() gives: answers with
// many records are written this way instead of being built as Json trees first. Doubles keep a
// fraction (2.0) and non-finite ones become null; texts are taken as UTF-8 (the service checks
// texts where they come in) and only quotes, backslashes and control characters are escaped.
//
// An answer of a thousand records is some hundred thousand small writes, so each one is a bounds
// check and a copy into room made ahead; a text is copied as it is once a check of eight bytes at a
// time has found nothing to escape in it.
class JsonWriter
{
public:
    // Makes room for about this many bytes of text ahead.
    void reserve(size_t bytes)
    {
        if (bytes > m_out.size())
            m_out.resize(bytes);
    }

    void beginObject()
    {
        separate();
        put('{');
        m_needsComma = false;
    }
    void endObject()
    {
        put('}');
        m_needsComma = true;
    }
    void beginArray()
    {
        separate();
        put('[');
        m_needsComma = false;
    }
    void endArray()
    {
        put(']');
        m_needsComma = true;
    }

    // Names the member whose value comes next: one of the program's own names, written as it is.
    JsonWriter &key(std::string_view name)
    {
        separate();
        char *at = room(name.size() + 3);
        *at++ = '"';
        std::memcpy(at, name.data(), name.size());
        at += name.size();
        *at++ = '"';
        *at = ':';
        m_length += name.size() + 3;
        m_needsComma = false;
        return *this;
    }
    // The same for a name taken from the data, escaped like any text.
    JsonWriter &textKey(std::string_view text)
    {
        separate();
        quoted(text);
        put(':');
        m_needsComma = false;
        return *this;
    }

    void value(std::string_view text)
    {
        separate();
        quoted(text);
    }
    void value(const char *text) { value(std::string_view(text)); }
    void value(const std::string &text) { value(std::string_view(text)); }
    void value(bool flag)
    {
        separate();
        if (flag)
            putBytes("true", 4);
        else
            putBytes("false", 5);
    }
    void value(int number) { value(int64_t(number)); }
    void value(int64_t number);
    void value(size_t number);
    void value(double number);
    void value(std::nullptr_t)
    {
        separate();
        putBytes("null", 4);
    }
    // JSON text already written (by another writer): a value, or members of the object being
    // written.
    void raw(std::string_view json)
    {
        separate();
        putBytes(json.data(), json.size());
    }
    template<typename T> void value(const std::optional<T> &maybe)
    {
        if (maybe)
            value(*maybe);
        else
            value(nullptr);
    }
    // One text made of the given parts, without building it first. String literals among the
    // parts are the program's own texts and are written as they are; the other parts are escaped.
    template<typename... Parts> void text(const Parts &...parts)
    {
        separate();
        put('"');
        (textPart(parts), ...);
        put('"');
    }

    template<typename T> void member(std::string_view name, const T &v)
    {
        key(name);
        value(v);
    }
    // A member whose value is a text, or null when the text is empty.
    void textOrNull(std::string_view name, std::string_view text)
    {
        key(name);
        if (text.empty())
            value(nullptr);
        else
            value(text);
    }

    // The text written so far; the writer is left empty.
    std::string take();

private:
    // Whether any byte of the text may need escaping: a control character, a quote or a backslash.
    // It may answer true for a text that needs none, never false for one that does.
    static bool mayNeedEscape(std::string_view text)
    {
        size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            uint64_t bytes;
            std::memcpy(&bytes, text.data() + i, 8);
            if (mayNeedEscape(bytes))
                return true;
        }
        if (i == text.size())
            return false;
        uint64_t rest = 0x2020202020202020; // spaces, which need no escaping
        std::memcpy(&rest, text.data() + i, text.size() - i);
        return mayNeedEscape(rest);
    }

    // Eight bytes at once; a borrow between bytes may make it answer true for bytes that need no
    // escaping.
    static bool mayNeedEscape(uint64_t bytes)
    {
        constexpr uint64_t ones = 0x0101010101010101;
        constexpr uint64_t highBits = 0x8080808080808080;
        const auto below = [](uint64_t word, uint64_t limit) {
            return (word - ones * limit) & ~word & highBits;
        };
        return (below(bytes, 0x20) | below(bytes ^ (ones * '"'), 1) | below(bytes ^ (ones * '\\'), 1)) != 0;
    }

    // Room for `count` more bytes at the end of the text; the caller writes them and counts them.
    char *room(size_t count)
    {
        if (m_out.size() - m_length < count)
            grow(count);
        return m_out.data() + m_length;
    }
    void grow(size_t count);
    void put(char c)
    {
        *room(1) = c;
        ++m_length;
    }
    void putBytes(const char *bytes, size_t count)
    {
        std::memcpy(room(count), bytes, count);
        m_length += count;
    }
    void separate()
    {
        if (m_needsComma)
            put(',');
        m_needsComma = true;
    }
    void quoted(std::string_view text)
    {
        if (mayNeedEscape(text)) {
            put('"');
            appendEscapedSlowly(text);
            put('"');
            return;
        }
        char *at = room(text.size() + 2);
        *at = '"';
        std::memcpy(at + 1, text.data(), text.size());
        at[text.size() + 1] = '"';
        m_length += text.size() + 2;
    }
    void appendEscaped(std::string_view text)
    {
        if (mayNeedEscape(text))
            appendEscapedSlowly(text);
        else
            putBytes(text.data(), text.size());
    }
    void appendEscapedSlowly(std::string_view text);
    template<size_t N> void textPart(const char (&literal)[N]) { putBytes(literal, N - 1); }
    void textPart(std::string_view part) { appendEscaped(part); }

    std::string m_out; // the text is its first m_length bytes; the rest is room ahead
    size_t m_length = 0;
    bool m_needsComma = false;
};

} // namespace vozurive::service
