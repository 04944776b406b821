#pragma once

#include "core/options/SearchOptionsForType.h"
#include "core/search/SearchDoctorsParameters.h"
#include "core/search/SearchLocationsParameters.h"
#include "core/search/SearchResponse.h"

#include <QString>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace vozurive {

// Sends the searches of one kind, doctors or locations, as its parameters say. The service keeps
// no state: the request is sent before the first suspension, so the object, the parameters and the
// options may go away while it runs.
template<typename Parameters> class SearchService
{
public:
    SearchService(QString hostName, QNetworkAccessManager &http);

    // The answer of a search with the parameters, sent through the options' field mappings. An HTTP
    // failure (logged) or an answer without "matches" gives the empty response of the kind; a URL
    // that cannot be built or a malformed match throws.
    QCoro::Task<SearchResponse> getMatches(const Parameters &parameters, const SearchOptionsForType &options);

private:
    QString m_hostName;
    QNetworkAccessManager &m_http;
};

using SearchDoctorsService = SearchService<SearchDoctorsParameters>;
using SearchLocationsService = SearchService<SearchLocationsParameters>;

extern template class SearchService<SearchDoctorsParameters>;
extern template class SearchService<SearchLocationsParameters>;

} // namespace vozurive
