/*
 * Turns decoded query parameters into typed values, checked against a table of ParameterSpec.
 * QueryValues::parse walks the parameters name by name, finds the definition, and hands single
 * values to parseScalar and list items to checkText. A refusal at any step is a BadRequest, so
 * parse returns only when the whole query was accepted. The getters then read the stored map by
 * wire name and rely on the variant alternative that parse chose from the definition's type.
 */
#include "query/QueryParameters.h"

#include "text/TextFolding.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vozurive::service {
namespace {

// A parameter name quoted in an error message: only when it is short, clean text.
std::string quotedName(const std::string &name)
{
    // The limit counts bytes: a name of 40 is still quoted, one of 41 is not.
    if (name.size() > 40 || !isCleanUtf8(name))
        return "(unreadable name)";
    return "\"" + name + "\"";
}

// The characters of well-formed UTF-8: its bytes other than continuation bytes.
size_t characterCount(std::string_view text)
{
    // A continuation byte has 10 as its top bits. A two-byte letter such as C3 A9 therefore counts
    // once: C3 is counted, A9 masks to 0x80 and is skipped.
    return size_t(std::count_if(text.begin(), text.end(),
                                [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The order matters: the byte bound limits the work of the later checks, and characterCount needs
// well-formed UTF-8. The closed set is compared with the untrimmed value, so " D" does not match
// "D".
void checkText(const ParameterSpec &definition, const std::string &value)
{
    // A bound in characters lets as many characters of four bytes through.
    const size_t maxBytes = std::max(QueryValues::maxValueLength, 4 * definition.maxCharacters);
    // With maxCharacters 64 the bound is max(200, 256) = 256 bytes; with 0 it stays 200.
    // Surrounding spaces count here, but not in the character bound below.
    if (value.size() > maxBytes)
        throw BadRequest("query parameter \"" + definition.wireName + "\" is longer than "
                         + std::to_string(maxBytes) + " bytes");
    if (!isCleanUtf8(value))
        throw BadRequest("query parameter \"" + definition.wireName + "\" is not valid text");
    if (definition.maxCharacters > 0 && characterCount(trimmed(value)) > definition.maxCharacters)
        throw BadRequest("query parameter \"" + definition.wireName + "\" is longer than "
                         + std::to_string(definition.maxCharacters) + " characters");
    if (!definition.allowed.empty()
        && std::find(definition.allowed.begin(), definition.allowed.end(), value) == definition.allowed.end())
        throw BadRequest("query parameter \"" + definition.wireName + "\" has an unknown value");
}

// The alternative returned must fit the definition's type, because the getters use std::get on it.
// Lists are gathered in parse and do not come through here.
QueryValues::Value parseScalar(const ParameterSpec &definition, const std::string &raw)
{
    const auto malformed = [&](const char *expected) {
        return BadRequest("query parameter \"" + definition.wireName + "\" must be " + expected);
    };
    const auto outOfRange = [&]() {
        return BadRequest("query parameter \"" + definition.wireName + "\" is out of range");
    };
    const char *begin = raw.data();
    const char *end = raw.data() + raw.size();
    switch (definition.type) {
    case ValueType::floating: {
        double value = 0;
        const auto result = std::from_chars(begin, end, value);
        // Stopping short of the end refuses trailing text such as "12abc". from_chars also reads
        // "inf" and "nan", and a NaN would pass both range comparisons below.
        if (raw.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
            throw malformed("a number");
        // Both bounds are inclusive. They default to 0, so a numeric definition that sets none
        // accepts only 0.
        if (value < definition.minimum || value > definition.maximum)
            throw outOfRange();
        return value;
    }
    case ValueType::integer: {
        int64_t value = 0;
        const auto result = std::from_chars(begin, end, value);
        // "1.5" stops at the point and is refused. So is a number too large for int64_t, before
        // the cap can apply.
        if (raw.empty() || result.ec != std::errc() || result.ptr != end)
            throw malformed("a whole number");
        // Capping comes before the range check: with bounds 1 to 1000, 5000 becomes 1000, while 0
        // is still refused.
        if (definition.capAtMaximum && double(value) > definition.maximum)
            value = int64_t(definition.maximum);
        if (double(value) < definition.minimum || double(value) > definition.maximum)
            throw outOfRange();
        return value;
    }
    case ValueType::boolean:
        if (raw == "true")
            return true;
        if (raw == "false")
            return false;
        throw malformed("true or false");
    case ValueType::text:
    case ValueType::textList:
        break;
    }
    checkText(definition, raw);
    return std::string(trimmed(raw));
}

} // namespace

// The multimap keeps equal names together, so each pass of the loop handles one name with all its
// values.
QueryValues QueryValues::parse(const std::multimap<std::string, std::string> &params,
                               const std::vector<ParameterSpec> &specs)
{
    // Repeats count too, so this also bounds the list items gathered below.
    if (params.size() > maxParameters)
        throw BadRequest("too many query parameters");
    QueryValues values;
    for (auto it = params.begin(); it != params.end();) {
        const std::string &name = it->first;
        const auto range = params.equal_range(name);
        // Names match exactly, including case. A definition that is not queryable is treated as
        // unknown.
        const auto definition = std::find_if(specs.begin(), specs.end(), [&](const ParameterSpec &s) {
            return s.queryable && s.wireName == name;
        });
        if (definition == specs.end())
            throw BadRequest("unknown query parameter " + quotedName(name));
        if (definition->type == ValueType::textList) {
            std::vector<std::string> items;
            for (auto item = range.first; item != range.second; ++item) {
                checkText(*definition, item->second);
                const std::string_view value = trimmed(item->second);
                // Blank items are dropped before the list limit is applied; duplicates and the
                // order of equal names are kept.
                if (!value.empty())
                    items.emplace_back(value);
            }
            if (items.size() > maxListItems)
                throw BadRequest("query parameter \"" + definition->wireName + "\" has more than "
                                 + std::to_string(maxListItems) + " values");
            if (!items.empty())
                values.m_values.emplace(name, std::move(items));
        } else {
            if (std::next(range.first) != range.second)
                throw BadRequest("query parameter \"" + definition->wireName + "\" is given more than once");
            Value value = parseScalar(*definition, range.first->second);
            const auto *text = std::get_if<std::string>(&value);
            // Text that is blank after trimming is not stored, so it counts as absent. Numbers and
            // booleans give a null pointer here and are stored.
            if (!text || !text->empty())
                values.m_values.emplace(name, std::move(value));
        }
        it = range.second;
    }
    // Runs after all values are stored, so a required parameter sent blank is refused like a
    // missing one.
    for (const ParameterSpec &definition : specs) {
        if (definition.required && !values.has(definition.wireName))
            throw BadRequest("query parameter \"" + definition.wireName + "\" is required");
    }
    return values;
}

// Absent gives nullopt even where the definition has a defaultValue, since parse fills in no
// defaults. Asking for a parameter of another type makes std::get throw.
std::optional<double> QueryValues::number(const std::string &wireName) const
{
    const auto found = m_values.find(wireName);
    if (found == m_values.end())
        return std::nullopt;
    return std::get<double>(found->second);
}

std::optional<int64_t> QueryValues::integer(const std::string &wireName) const
{
    const auto found = m_values.find(wireName);
    if (found == m_values.end())
        return std::nullopt;
    return std::get<int64_t>(found->second);
}

// A present false is a filled optional, so callers must test the value as well as its presence.
std::optional<bool> QueryValues::flag(const std::string &wireName) const
{
    const auto found = m_values.find(wireName);
    if (found == m_values.end())
        return std::nullopt;
    return std::get<bool>(found->second);
}

std::optional<std::string> QueryValues::text(const std::string &wireName) const
{
    const auto found = m_values.find(wireName);
    if (found == m_values.end())
        return std::nullopt;
    return std::get<std::string>(found->second);
}

std::vector<std::string> QueryValues::list(const std::string &wireName) const
{
    const auto found = m_values.find(wireName);
    if (found == m_values.end())
        return {};
    return std::get<std::vector<std::string>>(found->second);
}

} // namespace vozurive::service
