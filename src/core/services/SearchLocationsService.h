#pragma once

#include "core/search/SearchLocationsParameters.h"
#include "core/search/SearchOptionsForType.h"
#include "core/search/SearchResponse.h"

#include <QString>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace vozurive {

// Sends location searches. The service keeps no state: the request is sent before the first
// suspension, so the object, the parameters and the options may go away while it runs.
class SearchLocationsService
{
public:
    SearchLocationsService(QString hostName, QNetworkAccessManager &http);

    // The answer of a search with the parameters, sent through the options' field mappings. An HTTP
    // failure (logged) or an answer without "matches" gives the empty location response; a URL
    // that cannot be built or a malformed match throws.
    QCoro::Task<SearchResponse> getMatches(const SearchLocationsParameters &parameters,
                                           const SearchOptionsForType &options);

private:
    QString m_hostName;
    QNetworkAccessManager &m_http;
};

} // namespace vozurive
