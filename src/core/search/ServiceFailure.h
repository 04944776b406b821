#pragma once

#include <QString>
#include <optional>

namespace vozurive {

// Why a service call gave no answer. A failed call still gives the service's empty result (and
// logs what it logged before); the result carries one of these so that a screen can tell "the
// service could not be reached" from "nothing found" and offer to try again.
struct ServiceFailure
{
    enum class Kind {
        unreachable, // no connection, or the transfer broke off
        timeout, // no complete answer within the transfer time limit
        httpStatus, // an answer with a status outside 200 to 299
        tooLarge, // an answer over the size limit
        refusedRedirect, // a redirect to a URL that the base-URL rule does not allow
        unreadableAnswer, // not JSON, not an object, or without the key the request needs
        cancelled, // the network manager went (its window closed) before the answer came
    };

    Kind kind = Kind::unreachable;
    // What went wrong, as logged (for example "ConnectionRefusedError Connection refused").
    QString message;
    // The answer's status, when the service answered at all.
    std::optional<int> httpStatus;
    // The service's address (scheme, host and port, without a user name or password) when the
    // connection was refused by a loopback host: nothing listens there, which no network explains.
    QString refusedLoopbackAddress {};

    // Whether the service answered that it has no such thing (HTTP status 404): an answer, not an
    // outage.
    bool isNotFound() const { return kind == Kind::httpStatus && httpStatus == 404; }

    // "ServiceFailure.Kind." and the kind's name.
    static QString kindName(Kind kind);
    // Where the message is read: on the settings page itself it does not send the user there.
    enum class ShownOn { anyPage, settingsPage };

    // What the user is told, in a sentence or two that say what to do next.
    QString userMessage(ShownOn page = ShownOn::anyPage) const;
};

} // namespace vozurive
