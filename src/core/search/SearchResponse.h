#pragma once

#include "core/json/AnswerJson.h"
#include "core/json/Json.h"
#include "core/json/JsonDocument.h"
#include "core/records/Doctor.h"
#include "core/records/Location.h"
#include "core/search/SearchResponseFilters.h"
#include "core/search/SearchResponseType.h"
#include "core/search/ServiceFailure.h"

#include <QString>
#include <optional>
#include <vector>

namespace vozurive {

// One search's answer: its doctor or location matches, the criteria the service applied, the filter
// groups with their counts, and the whole answer as received.
class SearchResponse
{
public:
    // The empty response of a kind: no matches, empty criteria, no filters, an empty answer; with
    // the failure when it stands for a request that failed.
    explicit SearchResponse(SearchResponseType type, std::optional<ServiceFailure> failure = std::nullopt);

    // Reads a parsed answer; every match is read with the search's keyword. The answer's text is kept
    // for responseJson. Throws JsonReadError (or the
    // records' errors) when "matches", "duration", "search_type", "criteria" or "filter_counts"
    // break the rules; a malformed filter group is logged and read as an empty filter instead.
    static SearchResponse fromJson(const std::optional<QString> &keyword, SearchResponseType type,
                                   const json::Document &answer);

    SearchResponseType type() const { return m_type; }
    // The matches of a doctor search; empty for a location search.
    const std::vector<Doctor> &doctors() const { return m_doctors; }
    // The matches of a location search; empty for a doctor search.
    const std::vector<Location> &locations() const { return m_locations; }
    qsizetype matchCount() const;

    const Json &criteria() const { return m_criteria; }
    const std::vector<SearchResponseFilters> &filters() const { return m_filters; }
    // Filters whose options the filter panel reorders.
    std::vector<SearchResponseFilters> &filters() { return m_filters; }
    // The whole answer as received, built from its text on the first call.
    const Json &responseJson() const { return m_responseJson.tree(); }
    // Why the search failed (no answer, or an unreadable one); none for an answer that was read,
    // with or without matches.
    const std::optional<ServiceFailure> &failure() const { return m_failure; }

    // criteria "sort_description", none when missing.
    std::optional<QString> sortOrder() const;
    // criteria "sort_by_code", none when missing.
    std::optional<QString> sortOrderCode() const;
    // criteria "max_radius_miles", none when missing or not a whole number (the reader refuses a
    // whole number outside 64 bits).
    std::optional<qint64> maxRadiusMiles() const;

private:
    std::optional<QString> criteriaText(const char *key) const;

    SearchResponseType m_type;
    std::vector<Doctor> m_doctors;
    std::vector<Location> m_locations;
    Json m_criteria = Json::object();
    std::vector<SearchResponseFilters> m_filters;
    json::AnswerJson m_responseJson;
    std::optional<ServiceFailure> m_failure;
};

} // namespace vozurive
