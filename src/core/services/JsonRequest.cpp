#include "core/services/JsonRequest.h"

#include "core/json/JsonParse.h"
#include "core/json/JsonReadError.h"
#include "core/log/CustomLogger.h"
#include "core/services/HttpError.h"
#include "core/services/NetworkManager.h"
#include "core/services/ServiceUrl.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// Deletes the reply later, after cutting its connections to the transfer's state.
struct DeleteLater
{
    void operator()(QNetworkReply *reply) const
    {
        reply->disconnect();
        reply->deleteLater();
    }
};

// What the watchers of one transfer collect: the body read so far, and why they stopped it.
struct Transfer
{
    std::chrono::milliseconds timeout;
    QByteArray body;
    std::optional<std::pair<HttpError, ServiceFailure::Kind>> stopped;
};

HttpError timeoutError(std::chrono::milliseconds timeout)
{
    return HttpError(QNetworkReply::TimeoutError,
                     u"No complete answer within "_s + QString::number(timeout.count()) + u" ms"_s);
}

QString megabytes(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024)) + u" MB"_s;
}

// Stops the transfer for a reason of ours; the reply then finishes with OperationCanceledError.
void stop(QNetworkReply *reply, Transfer &transfer, ServiceFailure::Kind kind, HttpError error)
{
    if (transfer.stopped)
        return;
    transfer.stopped.emplace(std::move(error), kind);
    reply->abort();
}

// Watches the transfer: refuses redirects that the base-URL rule does not allow, answers over the
// size limit (by their announced length and by what arrives) and transfers over the time limit.
void watch(QNetworkReply *reply, const std::shared_ptr<Transfer> &transfer, std::chrono::milliseconds timeout)
{
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, transfer](const QUrl &target) {
        // Whatever the redirecting answer carried is not part of the answer.
        transfer->body.clear();
        const QUrl resolved = reply->url().resolved(target);
        const QString refusal = ServiceUrl::refusal(resolved);
        if (refusal.isEmpty()) {
            Q_EMIT reply->redirectAllowed();
            return;
        }
        stop(reply, *transfer, ServiceFailure::Kind::refusedRedirect,
             HttpError(QNetworkReply::InsecureRedirectError,
                       u"Redirect to "_s + resolved.toDisplayString(QUrl::RemoveUserInfo) + u" refused: "_s
                           + refusal));
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, transfer] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxAnswerBytes)
            stop(reply, *transfer, ServiceFailure::Kind::tooLarge,
                 HttpError(QNetworkReply::UnknownContentError,
                           u"The answer is larger than "_s + megabytes(maxAnswerBytes)));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, transfer] {
        if (transfer->stopped)
            return;
        transfer->body += reply->readAll();
        if (transfer->body.size() > maxAnswerBytes) {
            transfer->body.clear();
            stop(reply, *transfer, ServiceFailure::Kind::tooLarge,
                 HttpError(QNetworkReply::UnknownContentError,
                           u"The answer is larger than "_s + megabytes(maxAnswerBytes)));
        }
    });
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, transfer, timeout] {
        stop(reply, *transfer, ServiceFailure::Kind::timeout, timeoutError(timeout));
    });
    timer->start(timeout);
}

// The reply's failure, or none. Statuses outside 200 to 299 that the network layer lets pass (an
// unfollowed redirect) count as failures too.
std::optional<std::pair<HttpError, ServiceFailure>> failureOf(const QNetworkReply &reply, Transfer &transfer)
{
    const QVariant statusAttribute = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const std::optional<int> status =
        statusAttribute.isValid() ? std::optional(statusAttribute.toInt()) : std::nullopt;
    auto failure = [&](HttpError error, ServiceFailure::Kind kind) {
        ServiceFailure described { kind, error.message(), status };
        if (error.code() == QNetworkReply::ConnectionRefusedError
            && ServiceUrl::isLoopbackHost(reply.url().host()))
            described.refusedLoopbackAddress = reply.url()
                                                   .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath
                                                             | QUrl::RemoveQuery | QUrl::RemoveFragment)
                                                   .toString();
        return std::optional(std::pair(std::move(error), std::move(described)));
    };
    if (transfer.stopped)
        return failure(transfer.stopped->first, transfer.stopped->second);
    // Apart from the stops above, a reply is cancelled by its network manager: as it goes, or when
    // the manager's own transfer timeout runs out.
    if (reply.error() == QNetworkReply::OperationCanceledError) {
        const auto *manager = qobject_cast<const NetworkManager *>(reply.manager());
        if (manager && manager->isClosing())
            return failure(HttpError(QNetworkReply::OperationCanceledError,
                                     u"Cancelled: the network manager closed before the answer came"_s),
                           ServiceFailure::Kind::cancelled);
        return failure(timeoutError(transfer.timeout), ServiceFailure::Kind::timeout);
    }
    if (reply.error() != QNetworkReply::NoError)
        return failure(HttpError(reply.error(), reply.errorString()),
                       status ? ServiceFailure::Kind::httpStatus : ServiceFailure::Kind::unreachable);
    if (status && (*status < 200 || *status > 299))
        return failure(HttpError(QNetworkReply::ProtocolUnknownError,
                                 u"Unexpected HTTP status "_s + QString::number(*status)),
                       ServiceFailure::Kind::httpStatus);
    return std::nullopt;
}

} // namespace

QCoro::Task<AnswerBytes> getAnswerBytes(QNetworkAccessManager &http, QString url)
{
    QNetworkRequest request { QUrl(url) };
    request.setRawHeader(QByteArrayLiteral("accept"), QByteArrayLiteral("application/json"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    // The size limit below counts the decompressed bytes, so Qt's own compression-ratio guard,
    // which would end a large compressed answer as an unnamed content error, is not needed.
    request.setDecompressedSafetyCheckThreshold(-1);
    const std::chrono::milliseconds timeout = http.transferTimeout() > 0
        ? std::chrono::milliseconds(http.transferTimeout())
        : defaultRequestTimeout;
    auto transfer = std::make_shared<Transfer>(Transfer { timeout, {}, std::nullopt });
    std::unique_ptr<QNetworkReply, DeleteLater> reply(http.get(request));
    watch(reply.get(), transfer, timeout);
    co_await reply.get();
    if (auto failure = failureOf(*reply, *transfer)) {
        // A request cancelled as its window closed failed nobody: whoever asked is gone.
        if (failure->second.kind == ServiceFailure::Kind::cancelled)
            clog().info(failure->first.message());
        else
            clog().error(failure->first.message(), failure->first);
        co_return AnswerBytes { {}, std::move(failure->second) };
    }
    transfer->body += reply->readAll();
    if (transfer->body.size() > maxAnswerBytes) {
        const HttpError error(QNetworkReply::UnknownContentError,
                              u"The answer is larger than "_s + megabytes(maxAnswerBytes));
        clog().error(error.message(), error);
        co_return AnswerBytes { {},
                                ServiceFailure {
                                    ServiceFailure::Kind::tooLarge, error.message(),
                                    reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() } };
    }
    co_return AnswerBytes { std::exchange(transfer->body, {}), std::nullopt };
}

JsonAnswer decodeAnswer(QByteArray bytes, const SourceLocation &where)
{
    return JsonAnswer { json::parseAnswer(std::move(bytes), where), std::nullopt };
}

QCoro::Task<JsonAnswer> getJson(QNetworkAccessManager &http, QString url)
{
    return getJson(http, std::move(url), [](JsonAnswer answer) { return answer; });
}

bool hasKey(const json::Document &body, const char *key)
{
    return body.root().find(key).has_value();
}

ServiceFailure unreadableAnswer(const std::optional<json::Document> &body, const char *key,
                                SourceLocation where)
{
    QString why;
    if (!body)
        why = u"The answer is not JSON"_s;
    else if (!body->isJson())
        why = u"The answer is not JSON: "_s + body->whyNotJson();
    else if (!body->root().isObject())
        why = u"The answer is not a JSON object"_s;
    else
        why = u"The answer has no \""_s + QString::fromLatin1(key) + u'"';
    clog().error(why, JsonReadError(why, where));
    return ServiceFailure { ServiceFailure::Kind::unreadableAnswer, why, std::nullopt };
}

} // namespace vozurive
