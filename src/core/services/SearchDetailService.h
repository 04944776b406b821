#pragma once

#include "core/search/SearchDetailServiceParameters.h"
#include "core/search/SearchDetailServiceResponse.h"

#include <QString>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace vozurive {

// Fetches the detail of one doctor or location. Keeps no state; the object may go away while a
// request runs.
class SearchDetailService
{
public:
    SearchDetailService(QString hostName, QNetworkAccessManager &http);

    // The detail answer, read on a worker thread. An HTTP failure (logged) or an answer without
    // "detail" gives the empty response of the requested identifier; a malformed record throws.
    QCoro::Task<SearchDetailServiceResponse> getSearchDetail(const SearchDetailServiceParameters &parameters);

private:
    QString m_hostName;
    QNetworkAccessManager &m_http;
};

} // namespace vozurive
