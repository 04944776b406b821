#include "core/services/SearchLocationsService.h"

#include "core/services/SearchResponseRequest.h"

namespace vozurive {

using namespace Qt::StringLiterals;

SearchLocationsService::SearchLocationsService(QString hostName, QNetworkAccessManager &http)
    : m_hostName(std::move(hostName))
    , m_http(http)
{ }

QCoro::Task<SearchResponse> SearchLocationsService::getMatches(const SearchLocationsParameters &parameters,
                                                               const SearchOptionsForType &options)
{
    // Everything the request needs is taken before the first suspension; a URL that cannot be built
    // fails the task like any other error.
    QString url = parameters.searchLocationsURL(m_hostName, options.filterMapping());
    std::optional<QString> keyword = keywordOf(parameters[u"keyword"_s]);
    co_return co_await getSearchResponse(m_http, std::move(url), std::move(keyword),
                                         SearchResponseType::locations);
}

} // namespace vozurive
