#include "core/json/JsonValue.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <simdjson.h>
#include <unordered_map>

namespace vozurive::json {
namespace {

using simdjson::internal::tape_ref;
using simdjson::internal::tape_type;

tape_ref tapeAt(const void *document, std::size_t index)
{
    return tape_ref(static_cast<const simdjson::dom::document *>(document), index);
}

std::string_view keyAt(const void *document, std::size_t index)
{
    return tapeAt(document, index).get_string_view();
}

// The place of the key after the field whose key is at `index`.
std::size_t nextKey(const void *document, std::size_t index)
{
    return tapeAt(document, index + 1).after_element();
}

// Objects with at most this many keys are checked for a repeat pair by pair, without allocating.
constexpr std::size_t fewKeys = 16;

// Whether a key appears more than once among the fields from `first` up to `end`.
bool hasRepeatedKey(const void *document, std::size_t first, std::size_t end)
{
    std::array<std::string_view, fewKeys> few;
    std::size_t count = 0;
    std::size_t index = first;
    for (; index < end && count < fewKeys; index = nextKey(document, index)) {
        const std::string_view key = keyAt(document, index);
        if (std::find(few.begin(), few.begin() + std::ptrdiff_t(count), key)
            != few.begin() + std::ptrdiff_t(count))
            return true;
        few[count++] = key;
    }
    if (index >= end)
        return false;
    // A larger object: its keys sorted, so that equal ones sit side by side.
    std::vector<std::string_view> keys(few.begin(), few.end());
    for (; index < end; index = nextKey(document, index))
        keys.push_back(keyAt(document, index));
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

// Each key once, in its first place, with its last value: pairs of the key's and the value's place.
std::vector<std::size_t> uniqueFields(const void *document, std::size_t first, std::size_t end)
{
    std::vector<std::size_t> places;
    std::unordered_map<std::string_view, std::size_t> placeOfKey;
    for (std::size_t index = first; index < end; index = nextKey(document, index)) {
        const auto [known, added] = placeOfKey.try_emplace(keyAt(document, index), places.size());
        if (added) {
            places.push_back(index);
            places.push_back(index + 1);
        } else {
            places[known->second + 1] = index + 1;
        }
    }
    return places;
}

} // namespace

Value::Type Value::type() const
{
    if (!m_document)
        return Type::unreadable;
    switch (tapeAt(m_document, m_index).tape_ref_type()) {
    case tape_type::START_OBJECT:
        return Type::object;
    case tape_type::START_ARRAY:
        return Type::list;
    case tape_type::STRING:
        return Type::text;
    case tape_type::INT64:
        return Type::integer;
    case tape_type::UINT64:
        return Type::bigInteger;
    case tape_type::DOUBLE:
        return Type::floating;
    case tape_type::TRUE_VALUE:
    case tape_type::FALSE_VALUE:
        return Type::boolean;
    case tape_type::NULL_VALUE:
        return Type::null;
    default:
        return Type::unreadable;
    }
}

bool Value::isNumber() const
{
    const Type kind = type();
    return kind == Type::integer || kind == Type::bigInteger || kind == Type::floating;
}

bool Value::boolean() const
{
    return tapeAt(m_document, m_index).is_true();
}

double Value::number() const
{
    const tape_ref tape = tapeAt(m_document, m_index);
    switch (tape.tape_ref_type()) {
    case tape_type::INT64:
        return double(tape.next_tape_value<std::int64_t>());
    case tape_type::UINT64:
        return double(tape.next_tape_value<std::uint64_t>());
    default:
        return tape.next_tape_value<double>();
    }
}

std::optional<qint64> Value::int64() const
{
    // Non-negative integers are kept unsigned only when they do not fit in 63 bits.
    if (type() != Type::integer)
        return std::nullopt;
    return qint64(tapeAt(m_document, m_index).next_tape_value<std::int64_t>());
}

std::string_view Value::text() const
{
    return tapeAt(m_document, m_index).get_string_view();
}

std::size_t Value::size() const
{
    const Type kind = type();
    if (kind != Type::list && kind != Type::object)
        return 0;
    const std::uint32_t count = tapeAt(m_document, m_index).scope_count();
    if (count < simdjson::internal::JSON_COUNT_MASK)
        return count;
    // The count saturates; a list or object that large is counted one by one.
    std::size_t counted = 0;
    if (kind == Type::list) {
        for (auto item = begin(); item != end(); ++item)
            ++counted;
    } else {
        const std::size_t last = tapeAt(m_document, m_index).matching_brace_index() - 1;
        for (std::size_t index = m_index + 1; index < last; index = nextKey(m_document, index))
            ++counted;
    }
    return counted;
}

std::optional<Value> Value::find(std::string_view key) const
{
    if (!m_document)
        return std::nullopt;
    const tape_ref object = tapeAt(m_document, m_index);
    if (object.tape_ref_type() != tape_type::START_OBJECT)
        return std::nullopt;
    // Every key is looked at: a key that appears again later takes the later value.
    const std::size_t end = object.matching_brace_index() - 1;
    std::optional<Value> found;
    for (std::size_t index = m_index + 1; index < end;) {
        const tape_ref name = tapeAt(m_document, index);
        // Most keys differ in length or in their first byte; memcmp only runs for the rest.
        if (name.get_string_length() == key.size()
            && (key.empty()
                || (name.get_c_str()[0] == key[0]
                    && std::memcmp(name.get_c_str(), key.data(), key.size()) == 0)))
            found = Value(m_document, index + 1);
        index = tapeAt(m_document, index + 1).after_element();
    }
    return found;
}

Json Value::toJson() const
{
    switch (type()) {
    case Type::unreadable:
        return Json(Json::value_t::discarded);
    case Type::null:
        return nullptr;
    case Type::boolean:
        return boolean();
    case Type::integer: {
        // As nlohmann reads them: a non-negative integer is unsigned.
        const qint64 value = *int64();
        return value >= 0 ? Json(std::uint64_t(value)) : Json(std::int64_t(value));
    }
    case Type::bigInteger:
        return Json(tapeAt(m_document, m_index).next_tape_value<std::uint64_t>());
    case Type::floating:
        return Json(number());
    case Type::text:
        return Json(std::string(text()));
    case Type::list: {
        Json list = Json::array();
        for (const Value item : *this)
            list.push_back(item.toJson());
        return list;
    }
    case Type::object: {
        // fields() gives a repeated key once, in its first place with its last value, as
        // nlohmann's parser reads it.
        Json object = Json::object();
        for (const Field field : fields())
            object[std::string(field.key)] = field.value.toJson();
        return object;
    }
    }
    return Json(Json::value_t::discarded);
}

Value::Iterator Value::begin() const
{
    if (type() != Type::list)
        return end();
    return Iterator(m_document, m_index + 1);
}

Value::Iterator Value::end() const
{
    if (type() != Type::list)
        return Iterator(m_document, m_index);
    return Iterator(m_document, tapeAt(m_document, m_index).matching_brace_index() - 1);
}

Value::Field Value::FieldIterator::operator*() const
{
    if (m_unique)
        return Field { keyAt(m_document, m_unique[2 * m_index]),
                       Value(m_document, m_unique[2 * m_index + 1]) };
    return Field { keyAt(m_document, m_index), Value(m_document, m_index + 1) };
}

Value::Fields Value::fields() const
{
    if (type() != Type::object)
        return Fields { FieldIterator(m_document, m_index), FieldIterator(m_document, m_index), nullptr };
    const std::size_t first = m_index + 1;
    const std::size_t end = tapeAt(m_document, m_index).matching_brace_index() - 1;
    // The common case, every key once, walks the document itself.
    if (!hasRepeatedKey(m_document, first, end))
        return Fields { FieldIterator(m_document, first), FieldIterator(m_document, end), nullptr };
    auto unique = std::make_shared<const std::vector<std::size_t>>(uniqueFields(m_document, first, end));
    const std::size_t *places = unique->data();
    const std::size_t count = unique->size() / 2;
    return Fields { FieldIterator(m_document, 0, places), FieldIterator(m_document, count, places),
                    std::move(unique) };
}

std::size_t Value::after() const
{
    return tapeAt(m_document, m_index).after_element();
}

} // namespace vozurive::json
