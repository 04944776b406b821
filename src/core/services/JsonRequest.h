#pragma once

#include "core/json/Json.h"
#include "core/search/ServiceFailure.h"

#include <QString>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace vozurive {

// Answers larger than this are refused as failed requests; no screen needs more.
inline constexpr qint64 maxAnswerBytes = 16 * 1024 * 1024;
// A request that has not finished after this long is aborted as a failure. A transfer timeout set
// on the network manager (`setTransferTimeout`) replaces it.
inline constexpr std::chrono::milliseconds defaultRequestTimeout { 30'000 };

// One answer: the decoded body, or the reason there is none.
struct JsonAnswer
{
    // The decoded body; a discarded value when the body is not JSON; none when the request failed.
    std::optional<Json> body;
    // Why the request failed; none when an answer arrived.
    std::optional<ServiceFailure> failure;
};

// Sends one GET request with "accept: application/json" and decodes the answer's body. An HTTP
// failure (no connection, a status outside 200 to 299, a transfer over the time limit, an answer
// over maxAnswerBytes, a redirect that the base-URL rule refuses) is logged at error level (error
// type, a blank, the error's text, with an HttpError attached) and gives no body and the failure.
// A body nested deeper than json::maxDepth throws JsonReadError.
QCoro::Task<JsonAnswer> getJson(QNetworkAccessManager &http, QString url);

// Whether a decoded answer is a JSON object that holds the key.
bool hasKey(const std::optional<Json> &body, const char *key);

// The failure of an answer that arrived but is not a JSON object holding the key.
ServiceFailure unreadableAnswer(const std::optional<Json> &body, const char *key);

} // namespace vozurive
