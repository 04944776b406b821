/*
 * Fetches typeahead suggestions and turns the JSON answer into a list. getTypeaheadSuggestions
 * wraps getTypeaheadAnswer, which hands getJson a reader; that reader passes on a failure, reports
 * a missing key as one, or calls readSuggestions.
 */
#include "core/services/TypeaheadService.h"

#include "core/json/JsonReader.h"
#include "core/services/JsonRequest.h"

namespace vozurive {
TypeaheadService::TypeaheadService(QString hostName, QNetworkAccessManager &http)
    : m_hostName(std::move(hostName))
    , m_http(http)
{ }

QCoro::Task<std::vector<TypeaheadSuggestion>>
TypeaheadService::getTypeaheadSuggestions(const TypeaheadParameters &parameters)
{
    TypeaheadAnswer answer = co_await getTypeaheadAnswer(parameters);
    co_return std::move(answer.suggestions);
}

QCoro::Task<TypeaheadAnswer> TypeaheadService::getTypeaheadAnswer(const TypeaheadParameters &parameters)
{
    // A keyword of blanks only finds nothing; it is not sent.
    if (parameters.keyword().trimmed().isEmpty())
        co_return TypeaheadAnswer();
    // Captures nothing, so it needs neither this object nor the parameters when it runs. A key
    // that holds something other than a list passes the test below and makes readSuggestions throw
    // instead of setting a failure.
    const auto read = [](JsonAnswer answer) {
        TypeaheadAnswer result;
        if (answer.failure)
            result.failure = std::move(answer.failure);
        else if (!hasKey(*answer.body, "typeahead_results"))
            result.failure = unreadableAnswer(answer.body, "typeahead_results");
        else
            result.suggestions = readSuggestions(answer.body->root());
        return result;
    };
    // The URL is built before the first suspension, and nothing of this object or the parameters
    // is used after it.
    auto request = getJson(m_http, parameters.typeaheadURL(m_hostName), read);
    co_return co_await request;
}

std::vector<TypeaheadSuggestion> TypeaheadService::readSuggestions(json::Value body)
{
    const json::Value results = json::requiredList(body, "typeahead_results");
    std::vector<TypeaheadSuggestion> suggestions;
    suggestions.reserve(results.size());
    for (const json::Value item : results)
        suggestions.push_back(TypeaheadSuggestion::fromJson(item));
    return suggestions;
}

} // namespace vozurive
