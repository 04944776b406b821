#pragma once

#include "core/search/SearchParameters.h"

namespace vozurive {

// The parameters of a location search: the common properties, then the location filters.
class SearchLocationsParameters : public SearchParameters
{
public:
    explicit SearchLocationsParameters(const SearchOrigin &origin = SearchOrigin());

    QString searchLocationsURL(const QString &hostName, const SearchFieldMappings &fieldMappings) const;

    static constexpr const char *kPath = "/api/v1/vozurive/locations";
};

} // namespace vozurive
