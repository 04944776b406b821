#pragma once

#include "query/QueryParameters.h"
#include "text/ServiceJson.h"

#include <string>
#include <vector>

namespace vozurive::service {

enum class SearchKind { doctors, locations };

struct SortOption
{
    std::string code;
    std::string shortDescription;
    std::string longDescription;
    bool isDefault = false;
};

// What the service publishes and accepts for each kind of search: sort orders, radii, output modes
// and one parameter table per request, from which both the published field mappings and the
// validation of incoming queries are made.
class SearchOptionsCatalog
{
public:
    static const std::vector<ParameterSpec> &parameters(SearchKind kind);
    static const std::vector<ParameterSpec> &typeaheadParameters();
    static const std::vector<ParameterSpec> &detailParameters();
    static const std::vector<ParameterSpec> &placeParameters();
    // The slots of one record: its ID and how many days ahead (1 to 60).
    static const std::vector<ParameterSpec> &slotsParameters();
    // The longest keyword of a places request, in characters.
    static constexpr size_t placeKeywordLimit = 64;

    static const std::vector<SortOption> &sortOptions(SearchKind kind);
    static const SortOption &sortOption(SearchKind kind, const std::string &code);
    static const std::vector<int> &radii();
    static constexpr int defaultRadius = 25;
    // Matches an answer holds unless the request asks for fewer: every match of any search a
    // person would make here, so that the list, its count and the filter counts agree.
    static constexpr int defaultMaxRows = 1000;
    static constexpr int maxRowsLimit = 1000; // more is lowered to this

    // The description published for a client property; the property name when it has none.
    static std::string description(SearchKind kind, const std::string &clientProperty);

    // The answer of /api/v1/vozurive/{doctors,locations}/options.
    static Json optionsJson(SearchKind kind);
};

} // namespace vozurive::service
