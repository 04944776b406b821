/*
 * Asks the service for a record's detail and, depending on how the call ended, refreshes or falls
 * back on the copy kept with a saved record. An outage leads to keptCopy(); if that yields
 * nothing, the failed response itself is returned, so the caller still sees the failure. The
 * coroutines use members after they resume, so the DetailLookup and its network manager must
 * outlive the tasks. The store may vanish during a wait, which is why its QPointer is tested again
 * before use.
 */
#include "core/services/DetailLookup.h"

#include "core/json/JsonParse.h"
#include "core/log/CustomLogger.h"
#include "core/log/VozuriveError.h"
#include "core/saved/SavedItemStore.h"
#include "core/search/SearchDetailServiceParameters.h"
#include "core/services/SearchDetailService.h"
#include "core/util/WorkerThread.h"

namespace vozurive {

using namespace Qt::StringLiterals;

DetailLookup::DetailLookup(QString hostName, QNetworkAccessManager &http, QPointer<SavedItemStore> saved)
    : m_hostName(std::move(hostName))
    , m_http(http)
    , m_saved(std::move(saved))
{ }

bool DetailLookup::isOutage(const ServiceFailure &failure)
{
    // Status 500 counts as an outage and 404 does not. Nor do a refused redirect, an oversized or
    // unreadable answer, or a cancelled request.
    return failure.kind == ServiceFailure::Kind::unreachable || failure.kind == ServiceFailure::Kind::timeout
        || (failure.kind == ServiceFailure::Kind::httpStatus && !failure.isNotFound());
}

namespace {

// Guards both directions: an answer without a record of the requested kind is neither stored over
// a kept copy nor shown as one.
bool holdsKind(const SearchDetailServiceResponse &response, RecordKind kind)
{
    return kind == RecordKind::doctor ? response.doctor().has_value() : response.location().has_value();
}

} // namespace

QCoro::Task<DetailLookupResult> DetailLookup::lookUp(RecordKind kind, QString id, SearchOrigin origin)
{
    SearchDetailService service(m_hostName, m_http);
    SearchDetailServiceResponse response =
        co_await service.getSearchDetail(SearchDetailServiceParameters(id, origin));
    // Refers into the response, so it must not be read once the response is moved into the result.
    const std::optional<ServiceFailure> &failure = response.failure();
    if (failure && isOutage(*failure)) {
        if (std::optional<DetailLookupResult> kept = co_await keptCopy(kind, id))
            co_return std::move(*kept);
    } else if (!failure && holdsKind(response, kind) && m_saved && m_saved->contains(kind, id)) {
        // Kept while the page shows: nothing waits for the write, which logs its own failure.
        m_saved->updateAnswer(kind, id, response.rawAnswer().text(), QDateTime::currentDateTimeUtc());
    }
    co_return DetailLookupResult { std::move(response), std::nullopt };
}

QCoro::Task<std::optional<DetailLookupResult>> DetailLookup::keptCopy(RecordKind kind, QString id)
{
    // Tested here because the store may have gone while lookUp() waited for the service.
    if (!m_saved)
        co_return std::nullopt;
    QCoro::Task<std::optional<SavedItem>> reading = m_saved->item(kind, id);
    // The store is not touched after this wait; the rest works on the item it handed over.
    const std::optional<SavedItem> item = co_await std::move(reading);
    if (!item || item->answer.isEmpty())
        co_return std::nullopt;
    const QByteArray answer = item->answer;
    // Read like a fresh answer, off the UI thread; a kept copy that cannot be read is no copy.
    auto read = [answer]() -> std::optional<SearchDetailServiceResponse> {
        // An exception ends here as an empty result, so a damaged copy is logged and the caller
        // falls back on the service's failure instead of getting a parse error.
        try {
            const json::Document document = json::parseAnswer(answer);
            if (!document.isJson())
                return std::nullopt;
            return SearchDetailServiceResponse::fromJson(document);
        } catch (const std::exception &error) {
            clog().error(u"Error reading a kept detail answer: "_s + QString::fromUtf8(error.what()), error);
            return std::nullopt;
        }
    };
    std::optional<SearchDetailServiceResponse> response = co_await onWorkerThread(read);
    if (!response || !holdsKind(*response, kind)) {
        const QString why =
            u"The kept copy of saved "_s + toString(kind) + u' ' + id + u" could not be read"_s;
        clog().error(why, VozuriveError(why));
        co_return std::nullopt;
    }
    clog().info(u"Showing the kept copy of saved "_s + toString(kind) + u' ' + id + u" from "_s
                + item->answeredAt.toString(Qt::ISODate));
    // The time is what tells a kept copy from a fresh answer, for which lookUp() passes none.
    co_return DetailLookupResult { std::move(*response), item->answeredAt };
}

} // namespace vozurive
