#pragma once

#include "core/json/Json.h"

#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vozurive::json {

// A read-only view of one value of a parsed answer (see Document). It points into the document's
// memory, so it must not outlive the document. Two words; the parser's types stay in JsonValue.cpp,
// out of the headers every record includes.
class Value
{
public:
    // How a value was written. integer is a number without fraction or exponent that fits in a
    // signed 64-bit integer, bigInteger one that fits in 64 bits unsigned only, floating a number
    // written with a fraction or exponent. unreadable is the root of text that is not JSON.
    enum class Type : std::uint8_t {
        unreadable,
        null,
        boolean,
        integer,
        bigInteger,
        floating,
        text,
        list,
        object
    };

    // The value of text that is not JSON.
    Value() = default;

    Type type() const;
    bool isNull() const { return type() == Type::null; }
    bool isBool() const { return type() == Type::boolean; }
    bool isText() const { return type() == Type::text; }
    bool isList() const { return type() == Type::list; }
    bool isObject() const { return type() == Type::object; }
    bool isNumber() const;
    // A number written with a fraction or exponent.
    bool isFloating() const { return type() == Type::floating; }

    // The value of a boolean, number or text; only valid for a value of that type.
    bool boolean() const;
    // Any number as a double.
    double number() const;
    // An integer that fits in 64 bits signed; none for any other value.
    std::optional<qint64> int64() const;
    // The text, unescaped, as UTF-8.
    std::string_view text() const;

    // The number of items of a list or fields of an object as written (a repeated key counts each
    // time); 0 for any other value.
    std::size_t size() const;

    // The value under the key of an object, null included; none when missing or when this is not an
    // object. With a key that appears more than once, the last one counts, as everywhere else an
    // answer is read (fields(), toJson(), the JSON viewer).
    std::optional<Value> find(std::string_view key) const;

    // The value as an ordered nlohmann value, for what is kept as JSON. Numbers keep their kind as
    // nlohmann reads them (a non-negative integer is unsigned).
    Json toJson() const;

    // The items of a list, in order.
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Value;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Value;

        Iterator() = default;
        Value operator*() const { return Value(m_document, m_index); }
        Iterator &operator++()
        {
            m_index = Value(m_document, m_index).after();
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator &other) const { return m_index == other.m_index; }

    private:
        friend class Value;
        Iterator(const void *document, std::size_t index)
            : m_document(document)
            , m_index(index)
        { }
        const void *m_document = nullptr;
        std::size_t m_index = 0;
    };
    // Empty ranges for any value that is not a list.
    Iterator begin() const;
    Iterator end() const;

    // One field of an object, and the fields of an object in order.
    struct Field;
    class FieldIterator;
    struct Fields;
    // Each key once, in the place it first appears, with the value it last has (as find() and
    // nlohmann's parser read a repeated key). Empty for any value that is not an object.
    Fields fields() const;

private:
    friend class Document;
    Value(const void *document, std::size_t index)
        : m_document(document)
        , m_index(index)
    { }
    // The position of whatever follows this value.
    std::size_t after() const;

    // The parsed document (simdjson::dom::document) and the value's place in it.
    const void *m_document = nullptr;
    std::size_t m_index = 0;
};

struct Value::Field
{
    std::string_view key;
    Value value;
};

class Value::FieldIterator
{
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Field;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Field;

    FieldIterator() = default;
    Field operator*() const;
    FieldIterator &operator++()
    {
        if (m_unique)
            ++m_index;
        else
            m_index = Value(m_document, m_index + 1).after();
        return *this;
    }
    bool operator==(const FieldIterator &other) const { return m_index == other.m_index; }

private:
    friend class Value;
    FieldIterator(const void *document, std::size_t index, const std::size_t *unique = nullptr)
        : m_document(document)
        , m_index(index)
        , m_unique(unique)
    { }
    const void *m_document = nullptr;
    // The key's place in the document; with m_unique, the field's place in that list instead.
    std::size_t m_index = 0;
    // The fields of an object with a repeated key, as pairs of the key's and the value's place.
    const std::size_t *m_unique = nullptr;
};

// The iterators of an object with a repeated key point into `unique`: they must not outlive the
// Fields they came from (a range-for keeps it alive).
struct Value::Fields
{
    FieldIterator first;
    FieldIterator last;
    // Only for an object with a repeated key: each key once (see fields()), as pairs of places.
    std::shared_ptr<const std::vector<std::size_t>> unique;
    FieldIterator begin() const { return first; }
    FieldIterator end() const { return last; }
};

} // namespace vozurive::json
