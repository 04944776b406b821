#pragma once

#include "Dataset.h"
#include "GeoPoint.h"
#include "JsonWriter.h"
#include "QueryParameters.h"
#include "SearchOptionsCatalog.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vozurive::service {

// The settings every doctor or location search shares, read from its validated query.
struct SearchRequest
{
    SearchKind kind = SearchKind::doctors;
    GeoPoint origin = searchOrigin;
    int radiusMiles = SearchOptionsCatalog::defaultRadius;
    size_t maxRows = SearchOptionsCatalog::defaultMaxRows;
    std::string sortCode;
    std::optional<std::string> keyword;
    std::vector<std::string> keywordWords;
    std::vector<std::string> nameWords; // name_match
    std::vector<std::string> locationNameWords; // location_name

    static SearchRequest from(SearchKind kind, const QueryValues &query);

    // Writes the "criteria" object of the answer.
    void writeCriteria(JsonWriter &out, size_t totalMatches) const;
};

// The ids of a list parameter's values (unknown values have none); none when the parameter is absent.
std::optional<std::vector<TermId>> selectedTerms(const Dataset &dataset, TermKind kind,
                                                 const QueryValues &query, const std::string &wireName);

// Whether the record's values hold any of the wanted ones; an absent filter passes everything.
bool matchesAny(const std::vector<TermId> &values, const std::optional<std::vector<TermId>> &wanted);

// "1.234 ms" since the given start.
std::string durationText(std::chrono::steady_clock::time_point started);

} // namespace vozurive::service
