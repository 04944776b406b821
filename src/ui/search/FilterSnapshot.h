#pragma once

#include "core/search/SearchParameters.h"
#include "core/search/SearchResponseFilters.h"
#include "ui/search/TypeaheadSelection.h"

#include <memory>
#include <vector>

namespace vozurive {

// Whether a group's boolean child is ticked: it has a criteria property and its client property
// holds true.
inline bool boolOptionSelected(const SearchParameters &parameters, const SearchResponseFilters &filter)
{
    return filter.criteriaProperty().has_value() && parameters.isFlagSet(filter.clientProperty());
}

// Whether an option of a pick-several group is ticked: the group's client property holds a list of
// texts with the value.
inline bool multiOptionSelected(const SearchParameters &parameters, const SearchResponseFilters &group,
                                const QString &value)
{
    return parameters.containsListValue(group.clientProperty(), value);
}

// What the filter panel shows, taken when it opens: the filter groups of the last response, the
// parameters as they stood and the typeahead selection. The panel never reaches back into the
// search panel; its choices go out as events.
struct FilterSnapshot
{
    std::vector<SearchResponseFilters> groups;
    std::shared_ptr<const SearchParameters> parameters;
    TypeaheadSelection selection;

    bool boolOptionSelected(const SearchResponseFilters &filter) const
    {
        return vozurive::boolOptionSelected(*parameters, filter);
    }
    bool multiOptionSelected(const SearchResponseFilters &group, const QString &value) const
    {
        return vozurive::multiOptionSelected(*parameters, group, value);
    }
    bool isTypeaheadSelection(const QString &property, const QString &value) const
    {
        return vozurive::isTypeaheadSelection(selection, property, value);
    }
};

} // namespace vozurive
