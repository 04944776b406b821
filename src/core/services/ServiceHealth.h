#pragma once

#include "core/json/JsonValue.h"
#include "core/search/ServiceFailure.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace vozurive {

// What a service said when asked whether it is up ("/healthz").
struct ServiceHealth
{
    // Set when the service could not be reached or its answer could not be read.
    std::optional<ServiceFailure> failure;
    // The service's own word for its state; "ok" when it serves.
    QString status;
    std::optional<qint64> doctors;
    std::optional<qint64> locations;

    bool isOk() const { return !failure && status == u"ok"; }
    // One or two sentences for the user: what the service answered, or what went wrong.
    QString summary(ServiceFailure::ShownOn page = ServiceFailure::ShownOn::anyPage) const;

    static constexpr const char *kPath = "/healthz";

    // Reads {"status": text, "doctors": integer, "locations": integer}; the counts may be missing.
    // Throws JsonReadError for any other shape.
    static ServiceHealth fromJson(json::Value body);

    // Asks the service at `hostName` (a base URL already checked by ServiceUrl) whether it is up.
    // Never throws for what the service sends: every failure is in the result.
    static QCoro::Task<ServiceHealth> check(QNetworkAccessManager &http, QString hostName);
};

} // namespace vozurive
