#pragma once

#include "core/json/Json.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace vozurive {

// Sends one GET request with "accept: application/json" and decodes the answer's body.
// An HTTP failure is logged at error level (error type, a blank, the error's text, with an HttpError
// attached) and gives none. A body that is not JSON gives a discarded value.
QCoro::Task<std::optional<Json>> getJson(QNetworkAccessManager &http, QString url);

// Whether a decoded answer is a JSON object that holds the key.
bool hasKey(const std::optional<Json> &body, const char *key);

} // namespace vozurive
