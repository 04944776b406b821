#pragma once

#include "text/ServiceJson.h"

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace vozurive::service {

// A request that the service refuses with 400 and a JSON error object.
class BadRequest : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class ValueType { floating, integer, boolean, text, textList };

// One query parameter: the client's property name, the name on the wire, its type and bounds, and
// how the options publish it.
struct ParameterSpec
{
    std::string clientProperty;
    std::string wireName;
    ValueType type = ValueType::text;
    std::string description;
    std::string filterType = "hidden";
    Json defaultValue; // null: no default
    std::vector<std::pair<std::string, std::string>> valueMap; // service value → client value
    std::vector<std::string> allowed; // closed set of values; empty: free text
    double minimum = 0;
    double maximum = 0;
    bool capAtMaximum = false; // an integer above the maximum is lowered to it instead of refused
    size_t maxCharacters = 0; // a text's most characters once trimmed; 0: only the byte bound
    bool queryable = true; // false: published for its description only
    bool required = false;
};

// The validated values of one request's query string. Parsing refuses unknown names, repeated
// single values, overlong or malformed values and too many values, with a BadRequest.
class QueryValues
{
public:
    static constexpr size_t maxValueLength = 200;
    static constexpr size_t maxListItems = 50;
    static constexpr size_t maxParameters = 200;

    using Value = std::variant<double, int64_t, bool, std::string, std::vector<std::string>>;

    static QueryValues parse(const std::multimap<std::string, std::string> &params,
                             const std::vector<ParameterSpec> &specs);

    std::optional<double> number(const std::string &wireName) const;
    std::optional<int64_t> integer(const std::string &wireName) const;
    std::optional<bool> flag(const std::string &wireName) const;
    std::optional<std::string> text(const std::string &wireName) const;
    // Empty when absent.
    std::vector<std::string> list(const std::string &wireName) const;
    bool has(const std::string &wireName) const { return m_values.count(wireName) > 0; }

private:
    std::map<std::string, Value> m_values;
};

} // namespace vozurive::service
