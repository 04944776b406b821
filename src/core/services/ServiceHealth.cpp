/*
 * Asks a service whether it is up and puts the result into words for the user. check() sends the
 * request and turns the answer into a ServiceHealth: a failed transfer or an answer lacking the
 * status key fills the failure, and fromJson() reads the rest. summary() works from that value
 * alone and needs no network.
 */
#include "core/services/ServiceHealth.h"

#include "core/json/JsonReader.h"
#include "core/log/CustomLogger.h"
#include "core/services/JsonRequest.h"

#include <QLocale>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// A status word longer than this is not shown whole.
constexpr qsizetype maxStatusLength = 40;

} // namespace

QString ServiceHealth::summary(ServiceFailure::ShownOn page) const
{
    // Looked at first: when check() has set a failure, the status is still empty and would read as
    // a service that is not ready.
    if (failure)
        return failure->userMessage(page);
    if (status != u"ok")
        return u"The service answered, but says it is not ready (status \""_s + status + u"\")."_s;
    if (!doctors || !locations)
        return u"The service answered and is ready."_s;
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return u"The service answered and is ready: "_s + locale.toString(*doctors) + u" doctors and "_s
        + locale.toString(*locations) + u" locations."_s;
}

ServiceHealth ServiceHealth::fromJson(json::Value body)
{
    json::requireObject(body, "health answer");
    ServiceHealth health;
    health.status = json::requiredText(body, "status");
    // A word of 40 characters stays whole; one of 41 keeps its first 39 and gains the ellipsis, 40
    // in all.
    if (health.status.size() > maxStatusLength)
        health.status = health.status.left(maxStatusLength - 1) + u'…';
    health.doctors = json::optionalInt(body, "doctors");
    health.locations = json::optionalInt(body, "locations");
    return health;
}

QCoro::Task<ServiceHealth> ServiceHealth::check(QNetworkAccessManager &http, QString hostName)
{
    // Captures nothing, as it may run on a worker thread after the caller has gone.
    const auto read = [](JsonAnswer answer) {
        ServiceHealth health;
        if (answer.failure) {
            health.failure = std::move(answer.failure);
        } else if (!hasKey(*answer.body, "status")) {
            health.failure = unreadableAnswer(answer.body, "status");
        } else {
            try {
                // A throw leaves `health` untouched, so the handler adds the failure to an empty
                // result.
                health = fromJson(answer.body->root());
            } catch (const JsonReadError &error) {
                clog().error(u"The health answer could not be read: "_s + QString::fromUtf8(error.what()),
                             error);
                health.failure = ServiceFailure { ServiceFailure::Kind::unreadableAnswer,
                                                  QString::fromUtf8(error.what()), std::nullopt };
            }
        }
        return health;
    };
    auto request = getJson(http, hostName + QString::fromLatin1(kPath), read);
    co_return co_await request;
}

} // namespace vozurive
