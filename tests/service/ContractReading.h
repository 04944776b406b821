#pragma once

#include "ServiceFixture.h"

#include "core/json/Json.h"
#include "core/search/SearchResponse.h"
#include "core/search/SearchResponseFilters.h"

#include <QString>
#include <optional>
#include <vector>

namespace vozurive::test {

// Reads the service's answers as the contract tests check them.

inline Json parsed(const ServiceFixture::Reply &reply)
{
    return Json::parse(reply.body);
}

// The count that a search's filter groups give for one client property and value: a list or
// pick-one option's count, or a yes/no child's "true" count.
inline std::optional<qint64> filterCount(const SearchResponse &response, const QString &property,
                                         const QString &value)
{
    for (const SearchResponseFilters &filter : response.filters()) {
        if (filter.filterType() == SearchResultFilterType::group) {
            for (const SearchResponseFilters &child :
                 filter.groupChildren().value_or(std::vector<SearchResponseFilters> {})) {
                if (child.clientProperty() == property)
                    return child.trueCount();
            }
        } else if (filter.clientProperty() == property) {
            for (const SearchFilterOption &option : filter.options()) {
                if (option.value == value)
                    return option.count;
            }
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace vozurive::test
