#pragma once

#include "ServiceFixture.h"

#include "support/ParsedJson.h"

#include "core/json/Json.h"
#include "core/options/SearchOptionsForType.h"
#include "core/search/SearchDoctorsParameters.h"
#include "core/search/SearchLocationsParameters.h"
#include "core/search/SearchResponse.h"
#include "core/search/SearchResponseFilters.h"

#include <QDebug>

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

// The search the parameters describe, asked at the service by the URL the client builds and read as
// the client reads it (the keyword, when there is one, orders the specialties).
inline SearchResponse searchAnswer(const ServiceFixture &service, SearchParameters &parameters,
                                   SearchResponseType type, const SearchOptionsForType &options)
{
    const QString url = type == SearchResponseType::doctors
        ? static_cast<SearchDoctorsParameters &>(parameters)
              .searchDoctorsURL(service.baseUrl(), options.filterMapping())
        : static_cast<SearchLocationsParameters &>(parameters)
              .searchLocationsURL(service.baseUrl(), options.filterMapping());
    const auto reply = service.get(url);
    if (reply.status != 200)
        qWarning() << "search answered" << reply.status << QString::fromStdString(reply.body);
    const Json keyword = parameters[QStringLiteral("keyword")];
    return SearchResponse::fromJson(keyword.is_string()
                                        ? std::optional(QString::fromStdString(keyword.get<std::string>()))
                                        : std::nullopt,
                                    type, parsed(parsed(reply)));
}

} // namespace vozurive::test
