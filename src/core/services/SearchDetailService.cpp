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
    const JsonAnswer answer = co_await getJson(m_http, parameters.searchDetailURL(m_hostName));
    if (answer.failure)
        co_return SearchDetailServiceResponse(id, Json::object(), answer.failure);
    // A JSON object without "detail" is the service's answer for an identifier it does not know.
    if (!answer.body->is_object())
        co_return SearchDetailServiceResponse(id, Json::object(), unreadableAnswer(answer.body, "detail"));
    if (!hasKey(answer.body, "detail"))
        co_return SearchDetailServiceResponse(id, Json::object());
    co_return SearchDetailServiceResponse::fromJson(*answer.body);
}

} // namespace vozurive
