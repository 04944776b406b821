#pragma once

#include "core/options/SearchOptions.h"
#include "core/options/SearchOptionsForType.h"
#include "core/options/SearchOptionsType.h"

#include <QString>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace vozurive {

// Loads the search options the service publishes. Keeps no state; the object may go away while a
// request runs.
class SearchOptionsService
{
public:
    SearchOptionsService(QString hostName, QNetworkAccessManager &http);

    // Loads the options of one kind from hostName + "/api/v1/vozurive/<kind>/options". Every failure
    // is logged as "Failed to load search options " followed by its text and thrown again; an HTTP
    // failure is logged first by itself and fails with "Failed to load search options".
    QCoro::Task<SearchOptionsForType> getSearchOptions(SearchOptionsType type);

    // Loads the doctor options, then the location options. A failure of either is logged as
    // "Failed to load search options " followed by its text and thrown again; the location options
    // are not requested when the doctor options fail.
    QCoro::Task<SearchOptions> getSearchOptions();

private:
    QString m_hostName;
    QNetworkAccessManager &m_http;
};

} // namespace vozurive
