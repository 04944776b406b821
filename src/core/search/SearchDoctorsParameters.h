#pragma once

#include "core/search/SearchParameters.h"

namespace vozurive {

// The parameters of a doctor search: the common properties, then the doctor filters.
class SearchDoctorsParameters : public SearchParameters
{
public:
    explicit SearchDoctorsParameters(const SearchOrigin &origin = SearchOrigin());

    // Also true for a gender, affiliation or appointment type, or any yes/no doctor filter that is set.
    bool hasData() const override;
    // Also gives every mapped property that has a default value its default, in mapping order.
    void initDefaults(const SearchOptionsForType &options) override;

    QString searchDoctorsURL(const QString &hostName, const SearchFieldMappings &fieldMappings) const;

    static constexpr const char *kPath = "/api/v1/vozurive/doctors";
};

} // namespace vozurive
