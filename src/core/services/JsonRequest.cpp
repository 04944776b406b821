#include "core/services/JsonRequest.h"

#include "core/log/CustomLogger.h"
#include "core/services/HttpError.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

namespace vozurive {
namespace {

struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

// The reply's failure, or none. Statuses outside 200 to 299 that the network layer lets pass (an
// unfollowed redirect) count as failures too.
std::optional<HttpError> failureOf(const QNetworkReply &reply)
{
    if (reply.error() != QNetworkReply::NoError)
        return HttpError(reply.error(), reply.errorString());
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        return HttpError(QNetworkReply::ProtocolUnknownError,
                         u"Unexpected HTTP status "_qs + QString::number(status.toInt()));
    return std::nullopt;
}

} // namespace

QCoro::Task<std::optional<Json>> getJson(QNetworkAccessManager &http, QString url)
{
    QNetworkRequest request { QUrl(url) };
    request.setRawHeader(QByteArrayLiteral("accept"), QByteArrayLiteral("application/json"));
    std::unique_ptr<QNetworkReply, DeleteLater> reply(http.get(request));
    co_await reply.get();
    if (const auto failure = failureOf(*reply)) {
        clog().error(failure->message(), *failure);
        co_return std::nullopt;
    }
    const QByteArray bytes = reply->readAll();
    co_return Json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
}

bool hasKey(const std::optional<Json> &body, const char *key)
{
    return body && body->is_object() && body->contains(key);
}

} // namespace vozurive
