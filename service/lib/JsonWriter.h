#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vozurive::service {

// Writes compact JSON text straight into a string, in the form Json::dump() gives: answers with
// many records are written this way instead of being built as Json trees first. Doubles keep a
// fraction (2.0) and non-finite ones become null; texts are taken as UTF-8 (the service checks
// texts where they come in) and only quotes, backslashes and control characters are escaped.
class JsonWriter
{
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // Names the member whose value comes next: one of the program's own names, written as it is.
    JsonWriter &key(std::string_view name);
    // The same for a name taken from the data, escaped like any text.
    JsonWriter &textKey(std::string_view text);

    void value(std::string_view text);
    void value(const char *text) { value(std::string_view(text)); }
    void value(const std::string &text) { value(std::string_view(text)); }
    void value(bool flag);
    void value(int number) { value(int64_t(number)); }
    void value(int64_t number);
    void value(size_t number);
    void value(double number);
    void value(std::nullptr_t);
    // A value already written as JSON text (by another writer).
    void raw(std::string_view json);
    template<typename T> void value(const std::optional<T> &maybe)
    {
        if (maybe)
            value(*maybe);
        else
            value(nullptr);
    }
    // One text made of the given parts, without building it first.
    template<typename... Parts> void text(const Parts &...parts)
    {
        separate();
        m_out += '"';
        (appendEscaped(std::string_view(parts)), ...);
        m_out += '"';
    }

    template<typename T> void member(std::string_view name, const T &v)
    {
        key(name);
        value(v);
    }
    // A member whose value is a text, or null when the text is empty.
    void textOrNull(std::string_view name, std::string_view text);

    // The text written so far; the writer is left empty.
    std::string take();

private:
    void separate();
    void appendEscaped(std::string_view text);

    std::string m_out;
    bool m_needsComma = false;
};

} // namespace vozurive::service
