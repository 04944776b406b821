/*
 * Turns a validated query into the settings that a search runs with, and writes the closing part
 * of its answer from those same settings. Absent parameters take their defaults in from(), so
 * later code need not ask the query again. List filters are resolved to term ids by
 * selectedTerms() and tested record by record with matchesAny(); the two share the convention that
 * no list means no filter, while an empty list lets nothing through.
 */
#include "search/SearchRequest.h"

#include "search/FacetCounts.h"
#include "text/TextFolding.h"

#include <algorithm>
#include <cstdio>

namespace vozurive::service {

SearchRequest SearchRequest::from(SearchKind kind, const QueryValues &query)
{
    SearchRequest request;
    request.kind = kind;
    // Longitude and latitude fall back separately, so a query giving just one of them is paired
    // with the default origin's other coordinate.
    request.origin = { query.number("longitude").value_or(searchOrigin.longitude),
                       query.number("latitude").value_or(searchOrigin.latitude) };
    request.radiusMiles =
        int(query.integer("max_radius_miles").value_or(SearchOptionsCatalog::defaultRadius));
    request.maxRows = size_t(query.integer("max_rows").value_or(SearchOptionsCatalog::defaultMaxRows));
    const auto &sorts = SearchOptionsCatalog::sortOptions(kind);
    const auto defaultSort =
        std::find_if(sorts.begin(), sorts.end(), [](const SortOption &o) { return o.isDefault; });
    // The default option is dereferenced even when the query names a code, so each kind's sort
    // list must contain one marked as default.
    request.sortCode = query.text("sort_by_code").value_or(defaultSort->code);
    request.keyword = query.text("keyword");
    if (request.keyword)
        request.keywordWords = foldedWords(*request.keyword);
    if (const auto name = query.text("name_match"))
        request.nameWords = foldedWords(*name);
    if (const auto name = query.text("location_name"))
        request.locationNameWords = foldedWords(*name);
    return request;
}

// Expects the answer object to be still open and closes it, so nothing can be added to the answer
// afterwards.
void SearchRequest::writeAnswerEnd(JsonWriter &out, size_t totalMatches, const FacetCounts &facets,
                                   std::chrono::steady_clock::time_point started) const
{
    out.member("duration", durationText(started));
    out.member("search_type", kind == SearchKind::doctors ? "doctors" : "locations");
    const SortOption &sort = SearchOptionsCatalog::sortOption(kind, sortCode);
    out.key("criteria").beginObject();
    out.member("sort_by_code", sort.code);
    out.member("sort_description", sort.shortDescription);
    out.member("max_radius_miles", radiusMiles);
    out.member("max_rows", maxRows);
    out.member("keyword", keyword);
    out.member("longitude", origin.longitude);
    out.member("latitude", origin.latitude);
    out.member("total_matches", totalMatches);
    out.endObject();
    facets.write(out.key("filter_counts"), maxRows);
    out.endObject();
}

std::optional<std::vector<TermId>> selectedTerms(const Dataset &dataset, TermKind kind,
                                                 const QueryValues &query, const std::string &wireName)
{
    // An absent parameter must stay distinct from one whose values are all unknown: the latter
    // gives an empty list, which matchesAny() lets no record pass.
    if (!query.has(wireName))
        return std::nullopt;
    std::vector<TermId> ids;
    for (const std::string &value : query.list(wireName)) {
        if (const auto id = dataset.terms(kind).findFolded(value))
            ids.push_back(*id);
    }
    return ids;
}

bool matchesAny(std::span<const TermId> values, const std::optional<std::vector<TermId>> &wanted)
{
    if (!wanted)
        return true;
    return std::any_of(values.begin(), values.end(), [&](TermId id) {
        return std::find(wanted->begin(), wanted->end(), id) != wanted->end();
    });
}

std::string durationText(std::chrono::steady_clock::time_point started)
{
    // Whole microseconds are counted first, so 1234 of them print as "1.234 ms".
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
            .count();
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", double(micros) / 1000.0);
    return text;
}

} // namespace vozurive::service
