#pragma once

#include "core/search/SearchResponse.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace vozurive {

// Sends one doctor or location search and reads the answer on a worker thread. An HTTP failure
// (logged) or an answer without "matches" gives the empty response of the kind; errors reading a
// match reach the caller.
QCoro::Task<SearchResponse> getSearchResponse(QNetworkAccessManager &http, QString url,
                                              std::optional<QString> keyword, SearchResponseType type);

// The keyword parameter of a search as text, none when it is absent.
std::optional<QString> keywordOf(const Json &keyword);

} // namespace vozurive
