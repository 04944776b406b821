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
    const auto read = [id](JsonAnswer answer) {
        if (answer.failure)
            return SearchDetailServiceResponse(id, Json::object(), std::move(answer.failure));
        // A JSON object without "detail" is the service's answer for an identifier it does not know.
        if (!answer.body->root().isObject())
            return SearchDetailServiceResponse(id, Json::object(), unreadableAnswer(answer.body, "detail"));
        if (!hasKey(*answer.body, "detail"))
            return SearchDetailServiceResponse(id, Json::object());
        return SearchDetailServiceResponse::fromJson(*answer.body);
    };
    auto request = getJson(m_http, parameters.searchDetailURL(m_hostName), read);
    co_return co_await request;
}

} // namespace vozurive
