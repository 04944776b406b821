#pragma once

#include "core/json/JsonValue.h"
#include "core/search/ServiceFailure.h"
#include "core/search/TypeaheadParameters.h"
#include "core/search/TypeaheadSuggestion.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

class QNetworkAccessManager;

namespace vozurive {

// The suggestions of one request, and why the request failed when it did.
struct TypeaheadAnswer
{
    std::vector<TypeaheadSuggestion> suggestions;
    // Set when the request failed or the answer was unreadable; the suggestions are then empty.
    std::optional<ServiceFailure> failure;
};

// Asks for typeahead suggestions. Keeps no state; the object may go away while a request runs.
class TypeaheadService
{
public:
    TypeaheadService(QString hostName, QNetworkAccessManager &http);

    // The suggestions of "typeahead_results", in order, read on a worker thread. An HTTP failure
    // (logged) or an answer without that key gives no suggestions; a malformed suggestion throws.
    QCoro::Task<std::vector<TypeaheadSuggestion>>
    getTypeaheadSuggestions(const TypeaheadParameters &parameters);

    // The same request, with the failure that an empty list alone cannot tell. A keyword of blanks
    // only is not sent and gives no suggestions and no failure.
    QCoro::Task<TypeaheadAnswer> getTypeaheadAnswer(const TypeaheadParameters &parameters);

    // Reads the suggestions of an answer object; throws JsonReadError when "typeahead_results" is
    // missing, not a list, or holds a malformed suggestion.
    static std::vector<TypeaheadSuggestion> readSuggestions(json::Value body);

private:
    QString m_hostName;
    QNetworkAccessManager &m_http;
};

} // namespace vozurive
