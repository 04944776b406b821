/*
 * Turns a parsed search answer into records, and later answers questions about the criteria the
 * service applied. fromJson fills either the doctor or the location list, depending on the type it
 * is given, then reads criteria and filter groups and keeps the answer's text last. A throw on the
 * way leaves no half-read response, since the object is local until it is returned. The criteria
 * stay as JSON, and the accessors at the end look their keys up on each call.
 */
#include "core/search/SearchResponse.h"

#include "core/json/JsonReader.h"
#include "core/json/JsonValueText.h"

#include <cmath>

namespace vozurive {

namespace {

// A whole number of miles that fits in 64 bits, none for anything else.
std::optional<qint64> wholeMiles(const Json &value)
{
    // Integers go straight to json::int64Of; the checks below are for numbers stored as doubles,
    // where 25.0 gives 25 and 2.5 gives none.
    if (!value.is_number_float())
        return json::int64Of(value);
    const double miles = value.get<double>();
    // 2^63 is the first double past the largest 64-bit integer.
    constexpr double limit = 9223372036854775808.0;
    // The range is tested before the cast because converting a double outside it is undefined
    // behaviour. The lower bound is allowed, since -2^63 is itself a 64-bit integer, while 2^63 is
    // not.
    if (!std::isfinite(miles) || std::trunc(miles) != miles || miles < -limit || miles >= limit)
        return std::nullopt;
    return qint64(miles);
}

// A JSON number without a fractional part (infinity counts as whole).
bool isWholeNumber(const Json &value)
{
    if (!value.is_number_float())
        return value.is_number();
    const double number = value.get<double>();
    // NaN never equals itself, so it does not count as whole.
    return std::trunc(number) == number;
}

} // namespace

SearchResponse::SearchResponse(SearchResponseType type, std::optional<ServiceFailure> failure)
    : m_type(type)
    , m_failure(std::move(failure))
{ }

SearchResponse SearchResponse::fromJson(const std::optional<QString> &keyword, SearchResponseType type,
                                        const json::Document &answer)
{
    const json::Value body = json::requireObject(answer.root(), "search response");
    SearchResponse response(type);
    const json::Value matches = json::requiredList(body, "matches");
    if (type == SearchResponseType::doctors) {
        response.m_doctors.reserve(matches.size());
        for (const json::Value match : matches)
            response.m_doctors.push_back(Doctor::fromJson(keyword, json::requireObject(match, "matches")));
    } else {
        response.m_locations.reserve(matches.size());
        for (const json::Value match : matches)
            response.m_locations.push_back(
                Location::fromJson(keyword, json::requireObject(match, "matches")));
    }
    // These two texts are required but not stored: the calls are made for the error they throw.
    json::requiredText(body, "duration");
    json::requiredText(body, "search_type");
    response.m_criteria = json::requiredObject(body, "criteria").toJson();
    // A whole radius that no 64-bit integer holds is a read error rather than a wrapped number.
    if (const auto radius = response.m_criteria.find("max_radius_miles");
        radius != response.m_criteria.end() && isWholeNumber(*radius) && !wholeMiles(*radius))
        throw JsonReadError(u"\"max_radius_miles\": out of range, got "_qs + json::describe(*radius));
    // The key may be missing, which leaves the filters empty; a value that is present but not a
    // list fails the whole answer.
    if (const std::optional<json::Value> filterCounts = body.find("filter_counts")) {
        if (!filterCounts->isList())
            throw JsonReadError(u"\"filter_counts\": expected a list, got "_qs
                                + json::describe(*filterCounts));
        response.m_filters.reserve(filterCounts->size());
        for (const json::Value filter : *filterCounts)
            response.m_filters.push_back(SearchResponseFilters::fromJson(filter));
    }
    response.m_responseJson = json::AnswerJson::fromText(answer.text());
    return response;
}

qsizetype SearchResponse::matchCount() const
{
    return qsizetype(m_type == SearchResponseType::doctors ? m_doctors.size() : m_locations.size());
}

std::optional<QString> SearchResponse::criteriaText(const char *key) const
{
    const auto found = m_criteria.find(key);
    if (found == m_criteria.end() || found->is_null())
        return std::nullopt;
    return jsonValueText(*found);
}

std::optional<QString> SearchResponse::sortOrder() const
{
    return criteriaText("sort_description");
}

std::optional<QString> SearchResponse::sortOrderCode() const
{
    return criteriaText("sort_by_code");
}

std::optional<qint64> SearchResponse::maxRadiusMiles() const
{
    const auto found = m_criteria.find("max_radius_miles");
    // A radius given as text, such as "50", yields none rather than being parsed.
    if (found == m_criteria.end() || !found->is_number())
        return std::nullopt;
    return wholeMiles(*found);
}

} // namespace vozurive
