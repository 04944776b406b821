#pragma once

#include "core/json/JsonDocument.h"
#include "core/json/JsonParse.h"
#include "core/log/SourceLocation.h"
#include "core/search/ServiceFailure.h"
#include "core/util/WorkerThread.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>

class QNetworkAccessManager;

namespace vozurive {

using json::maxAnswerBytes;
// A request that has not finished after this long is aborted as a failure. A transfer timeout set
// on the network manager (`setTransferTimeout`) replaces it.
inline constexpr std::chrono::milliseconds defaultRequestTimeout { 30'000 };

// One answer: the parsed body, or the reason there is none. The readers' views point into the body,
// which must outlive them.
struct JsonAnswer
{
    // The parsed body; a document that is not JSON when the body is not JSON; none when the request
    // failed.
    std::optional<json::Document> body;
    // Why the request failed; none when an answer arrived.
    std::optional<ServiceFailure> failure;
};

// The body of one answer as it arrived, or the reason there is none.
struct AnswerBytes
{
    QByteArray bytes;
    // Why the request failed; none when an answer arrived.
    std::optional<ServiceFailure> failure;
};

// Sends one GET request with "accept: application/json" and collects the answer's body. An HTTP
// failure (no connection, a status outside 200 to 299, a transfer over the time limit, an answer
// over maxAnswerBytes, a redirect that the base-URL rule refuses) is logged at error level (error
// type, a blank, the error's text, with an HttpError attached) and gives no bytes and the failure.
// A request that a NetworkManager cancels as it goes ends at once as cancelled, logged at info level.
QCoro::Task<AnswerBytes> getAnswerBytes(QNetworkAccessManager &http, QString url);

// Parses an answer's body. A body nested deeper than json::maxDepth throws JsonReadError, raised at
// `where`; a body that is not JSON gives a document that is not JSON.
JsonAnswer decodeAnswer(QByteArray bytes, const SourceLocation &where);

// Sends one GET request (as getAnswerBytes) and gives `read` the decoded answer: the body, or the
// failure when the request failed. The decoding and `read` run on a worker thread, so that a large
// answer does not hold the caller's event loop; `read` runs on the caller's thread only for a failed
// request, which has nothing to decode. Whatever `read` throws, and JsonReadError for a body nested
// too deep, reaches the caller with its type. `read` must own what it uses: the caller may be gone
// by the time the answer arrives.
template<typename Read>
QCoro::Task<std::invoke_result_t<Read &, JsonAnswer>> getJson(QNetworkAccessManager &http, QString url,
                                                              Read read)
{
    // Read errors of the body name the request, as when the body was decoded right here.
    const SourceLocation where = SourceLocation::current();
    AnswerBytes answer = co_await getAnswerBytes(http, std::move(url));
    if (answer.failure)
        co_return read(JsonAnswer { std::nullopt, std::move(answer.failure) });
    // Named, not a temporary of the co_await expression (see onWorkerThread).
    auto decodeAndRead = [bytes = std::move(answer.bytes), where, read = std::move(read)]() mutable {
        return read(decodeAnswer(std::move(bytes), where));
    };
    auto reading = onWorkerThread(std::move(decodeAndRead));
    co_return co_await reading;
}

// The decoded answer of one GET request, as getJson above with a reader that keeps it as it is.
QCoro::Task<JsonAnswer> getJson(QNetworkAccessManager &http, QString url);

// Whether a parsed answer is a JSON object that holds the key.
bool hasKey(const json::Document &body, const char *key);

// The failure of an answer that arrived but is not a JSON object holding the key. Its reason is
// logged at error level, with a JsonReadError raised at `where` attached, as getAnswerBytes logs the
// failures of the transfer: the caller only passes the failure on.
ServiceFailure unreadableAnswer(const std::optional<json::Document> &body, const char *key,
                                SourceLocation where = SourceLocation::current());

} // namespace vozurive
