#include "core/services/SearchDetailService.h"

#include "core/services/JsonRequest.h"

namespace vozurive {
SearchDetailService::SearchDetailService(QString hostName, QNetworkAccessManager &http)
    : m_hostName(std::move(hostName))
    , m_http(http)
{ }

QCoro::Task<SearchDetailServiceResponse>
SearchDetailService::getSearchDetail(const SearchDetailServiceParameters &parameters)
{
    // The identifier is taken before the first suspension: the parameters may go away meanwhile.
    const QString id = parameters.id();
    const std::optional<Json> body = co_await getJson(m_http, parameters.searchDetailURL(m_hostName));
    if (!hasKey(body, "detail"))
        co_return SearchDetailServiceResponse(id, Json::object());
    co_return SearchDetailServiceResponse::fromJson(*body);
}

} // namespace vozurive
