/*
 * Fetches the free slots of one record and turns the outcome into a SlotsResponse. getSlots()
 * builds the address with slotsURL() and hands getJson() a reader that sorts the answer into
 * unknown record, failure or slots.
 */
#include "core/services/SlotsService.h"

#include "core/json/JsonReadError.h"
#include "core/log/CustomLogger.h"
#include "core/services/JsonRequest.h"
#include "core/util/TextHelpers.h"

namespace vozurive {

using namespace Qt::StringLiterals;

SlotsService::SlotsService(QString hostName, QNetworkAccessManager &http)
    : m_hostName(std::move(hostName))
    , m_http(http)
{ }

QString SlotsService::slotsURL(const QString &hostName, const QString &id, int days)
{
    return hostName + QString::fromLatin1(kPath) + u"?ID="_s + percentEncode(id) + u"&days="_s
        + QString::number(days);
}

QCoro::Task<SlotsResponse> SlotsService::getSlots(QString id, int days)
{
    // Holds its own copy of the identifier, since it may run after the caller has gone.
    const auto read = [id](JsonAnswer answer) {
        if (answer.failure) {
            // The service's answer for an identifier it does not know: no outage.
            if (answer.failure->kind == ServiceFailure::Kind::httpStatus && answer.failure->httpStatus == 404)
                return SlotsResponse::unknownRecord(id);
            return SlotsResponse::failed(id, std::move(*answer.failure));
        }
        // unreadableAnswer logs its reason itself, while the handler further down has to log its
        // own.
        if (!hasKey(*answer.body, "slots"))
            return SlotsResponse::failed(id, unreadableAnswer(answer.body, "slots"));
        try {
            return SlotsResponse::fromJson(*answer.body);
        } catch (const JsonReadError &error) {
            const QString why = u"The slots answer could not be read: "_s + QString::fromUtf8(error.what());
            clog().error(why, error);
            return SlotsResponse::failed(
                id, ServiceFailure { ServiceFailure::Kind::unreadableAnswer, why, std::nullopt });
        }
    };
    // The URL is built before the first suspension, so m_hostName is not needed once the request
    // is under way.
    auto request = getJson(m_http, slotsURL(m_hostName, id, days), read);
    co_return co_await request;
}

} // namespace vozurive
