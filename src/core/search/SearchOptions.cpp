/*
 * Loads the options of both searches one after the other and joins them, so a caller gets both or
 * an exception.
 */
#include "core/search/SearchOptions.h"

#include "core/log/CustomLogger.h"

namespace vozurive {

SearchOptions::SearchOptions(SearchOptionsForType doctorOptions, SearchOptionsForType locationOptions)
    : m_doctorOptions(std::move(doctorOptions))
    , m_locationOptions(std::move(locationOptions))
{ }

// hostName is taken by value so that the coroutine keeps its own copy while suspended; http is
// only referenced and must outlive the task.
QCoro::Task<SearchOptions> SearchOptions::getSearchOptions(QString hostName, QNetworkAccessManager &http)
{
    try {
        SearchOptionsForType doctorOptions =
            co_await SearchOptionsForType::getSearchOptions(SearchOptionsType::doctors, hostName, http);
        SearchOptionsForType locationOptions =
            co_await SearchOptionsForType::getSearchOptions(SearchOptionsType::locations, hostName, http);
        co_return SearchOptions(std::move(doctorOptions), std::move(locationOptions));
    } catch (const std::exception &error) {
        clog().error(u"Failed to load search options "_qs + QString::fromUtf8(error.what()), error);
        throw;
    }
}

} // namespace vozurive
