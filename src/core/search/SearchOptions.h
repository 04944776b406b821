#pragma once

#include "core/search/SearchOptionsForType.h"

#include <QString>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace vozurive {

// The options of both kinds of search, loaded once and shared read-only.
class SearchOptions
{
public:
    SearchOptions(SearchOptionsForType doctorOptions, SearchOptionsForType locationOptions);

    // Loads the doctor options, then the location options. A failure of either is logged as
    // "Failed to load search options " followed by its text and thrown again; the location options
    // are not requested when the doctor options fail.
    static QCoro::Task<SearchOptions> getSearchOptions(QString hostName, QNetworkAccessManager &http);

    const SearchOptionsForType &doctorOptions() const { return m_doctorOptions; }
    const SearchOptionsForType &locationOptions() const { return m_locationOptions; }

private:
    SearchOptionsForType m_doctorOptions;
    SearchOptionsForType m_locationOptions;
};

} // namespace vozurive
