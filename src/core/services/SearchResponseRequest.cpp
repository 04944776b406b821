/*
 * Holds the step that doctor and location searches share: it fetches the answer and makes it a
 * SearchResponse of the given kind. Failed requests and answers without matches become responses
 * that carry the failure.
 */
#include "core/services/SearchResponseRequest.h"

#include "core/json/JsonReader.h"
#include "core/services/JsonRequest.h"

namespace vozurive {

QCoro::Task<SearchResponse> getSearchResponse(QNetworkAccessManager &http, QString url,
                                              std::optional<QString> keyword, SearchResponseType type)
{
    // The reader owns the keyword and the type, since it may run after the caller has gone.
    return getJson(http, std::move(url), [keyword = std::move(keyword), type](JsonAnswer answer) {
        if (answer.failure)
            return SearchResponse(type, std::move(answer.failure));
        if (!hasKey(*answer.body, "matches"))
            return SearchResponse(type, unreadableAnswer(answer.body, "matches"));
        return SearchResponse::fromJson(keyword, type, *answer.body);
    });
}

std::optional<QString> keywordOf(const Json &keyword)
{
    if (!keyword.is_string())
        return std::nullopt;
    return json::toQString(keyword.get_ref<const std::string &>());
}

} // namespace vozurive
