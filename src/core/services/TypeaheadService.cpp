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
    const std::optional<Json> body = co_await getJson(m_http, parameters.typeaheadURL(m_hostName));
    std::vector<TypeaheadSuggestion> suggestions;
    if (!hasKey(body, "typeahead_results"))
        co_return suggestions;
    const Json &results = (*body)["typeahead_results"];
    if (!results.is_array())
        throw JsonReadError(u"\"typeahead_results\": expected a list, got "_qs + json::describe(results));
    suggestions.reserve(results.size());
    for (const Json &item : results)
        suggestions.push_back(TypeaheadSuggestion::fromJson(item));
    co_return suggestions;
}

} // namespace vozurive
