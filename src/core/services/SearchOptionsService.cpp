/*
 * Loads the filter options for doctors and locations, one request per kind. The overload with a
 * type fetches and converts a single answer; the one without awaits it twice and joins the
 * results. Failures travel as exceptions here, not as a failure field: each level logs the error
 * and throws it on.
 */
#include "core/services/SearchOptionsService.h"

#include "core/log/CustomLogger.h"
#include "core/log/VozuriveError.h"
#include "core/services/JsonRequest.h"

namespace vozurive {

using namespace Qt::StringLiterals;

SearchOptionsService::SearchOptionsService(QString hostName, QNetworkAccessManager &http)
    : m_hostName(std::move(hostName))
    , m_http(http)
{ }

QCoro::Task<SearchOptionsForType> SearchOptionsService::getSearchOptions(SearchOptionsType type)
{
    // Everything the request needs is taken before the first suspension.
    const QString url = m_hostName + u"/api/v1/vozurive/"_s + name(type) + u"/options"_s;
    QNetworkAccessManager &http = m_http;
    try {
        const JsonAnswer answer = co_await getJson(http, url);
        // Thrown inside the try, so that the catch below logs it too; the body is empty in this
        // case and must not be read.
        if (answer.failure)
            throw VozuriveError(u"Failed to load search options"_s);
        // Converting inside the try gets a malformed body logged like a failed request.
        co_return SearchOptionsForType::fromJson(answer.body->root());
    } catch (const std::exception &error) {
        clog().error(u"Failed to load search options "_s + QString::fromUtf8(error.what()), error);
        throw;
    }
}

QCoro::Task<SearchOptions> SearchOptionsService::getSearchOptions()
{
    // The loads run on copies of the service's fields: the object may go away meanwhile.
    SearchOptionsService service(m_hostName, m_http);
    try {
        SearchOptionsForType doctorOptions = co_await service.getSearchOptions(SearchOptionsType::doctors);
        SearchOptionsForType locationOptions =
            co_await service.getSearchOptions(SearchOptionsType::locations);
        co_return SearchOptions(std::move(doctorOptions), std::move(locationOptions));
    } catch (const std::exception &error) {
        // The overload above has already logged a failed load, so it appears in the log once more
        // here.
        clog().error(u"Failed to load search options "_s + QString::fromUtf8(error.what()), error);
        throw;
    }
}

} // namespace vozurive
