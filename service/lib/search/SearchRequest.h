#pragma once

#include "data/Dataset.h"
#include "geo/GeoPoint.h"
#include "query/QueryParameters.h"
#include "query/SearchOptionsCatalog.h"
#include "text/JsonWriter.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vozurive::service {

class FacetCounts;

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

    // Ends the answer object whose "matches" list has just been written: the duration since
    // `started`, the search type, the "criteria" object and the filter counts.
    void writeAnswerEnd(JsonWriter &out, size_t totalMatches, const FacetCounts &facets,
                        std::chrono::steady_clock::time_point started) const;
};

// Keeps the first `keep` matches in the order `before` gives; the rest are dropped unsorted. They
// are selected first and only they are sorted: a partial sort of them all costs more when most
// matches would pass by a few places.
template<typename Match, typename Before>
void keepFirst(std::vector<Match> &matches, size_t keep, Before before)
{
    keep = std::min(keep, matches.size());
    std::nth_element(matches.begin(), matches.begin() + long(keep), matches.end(), before);
    matches.resize(keep);
    std::sort(matches.begin(), matches.end(), before);
}

// The ids of a list parameter's values (unknown values have none); none when the parameter is absent.
std::optional<std::vector<TermId>> selectedTerms(const Dataset &dataset, TermKind kind,
                                                 const QueryValues &query, const std::string &wireName);

// Whether the record's values hold any of the wanted ones; an absent filter passes everything.
bool matchesAny(std::span<const TermId> values, const std::optional<std::vector<TermId>> &wanted);

// "1.234 ms" since the given start.
std::string durationText(std::chrono::steady_clock::time_point started);

} // namespace vozurive::service
