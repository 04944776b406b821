#pragma once

#include "core/search/TypeaheadParameters.h"
#include "core/search/TypeaheadSuggestion.h"

#include <QString>
#include <qcoro/qcorotask.h>
#include <vector>

class QNetworkAccessManager;

namespace vozurive {

// Asks for typeahead suggestions. Keeps no state; the object may go away while a request runs.
class TypeaheadService
{
public:
    TypeaheadService(QString hostName, QNetworkAccessManager &http);

    // The suggestions of "typeahead_results", in order. An HTTP failure (logged) or an answer without
    // that key gives no suggestions; a malformed suggestion throws.
    QCoro::Task<std::vector<TypeaheadSuggestion>>
    getTypeaheadSuggestions(const TypeaheadParameters &parameters);

private:
    QString m_hostName;
    QNetworkAccessManager &m_http;
};

} // namespace vozurive
