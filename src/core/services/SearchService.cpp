/*
 * Sends doctor and location searches through one template. Overloads chosen by the parameters'
 * type supply what differs between the kinds: the URL builder and the response type. getMatches
 * gathers the URL, the keyword and the kind, then leaves the request and the reading of the answer
 * to getSearchResponse.
 */
#include "core/services/SearchService.h"

#include "core/services/SearchResponseRequest.h"

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

QString searchURL(const SearchDoctorsParameters &parameters, const QString &hostName,
                  const SearchFieldMappings &mappings)
{
    return parameters.searchDoctorsURL(hostName, mappings);
}

QString searchURL(const SearchLocationsParameters &parameters, const QString &hostName,
                  const SearchFieldMappings &mappings)
{
    return parameters.searchLocationsURL(hostName, mappings);
}

// Only the argument's type matters, so the kind of the response cannot disagree with the
// parameters that built the URL.
constexpr SearchResponseType responseType(const SearchDoctorsParameters &)
{
    return SearchResponseType::doctors;
}

constexpr SearchResponseType responseType(const SearchLocationsParameters &)
{
    return SearchResponseType::locations;
}

} // namespace

template<typename Parameters>
SearchService<Parameters>::SearchService(QString hostName, QNetworkAccessManager &http)
    : m_hostName(std::move(hostName))
    , m_http(http)
{ }

template<typename Parameters>
QCoro::Task<SearchResponse> SearchService<Parameters>::getMatches(const Parameters &parameters,
                                                                  const SearchOptionsForType &options)
{
    // Everything the request needs is taken before the first suspension; a URL that cannot be built
    // fails the task like any other error.
    QString url = searchURL(parameters, m_hostName, options.filterMapping());
    std::optional<QString> keyword = keywordOf(parameters[u"keyword"_s]);
    co_return co_await getSearchResponse(m_http, std::move(url), std::move(keyword),
                                         responseType(parameters));
}

// The member definitions and the overloads they call are visible only in this source file, so each
// kind of parameters needs its instantiation here.
template class SearchService<SearchDoctorsParameters>;
template class SearchService<SearchLocationsParameters>;

} // namespace vozurive
