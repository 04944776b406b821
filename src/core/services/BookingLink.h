#pragma once

#include <QString>
#include <QUrl>

namespace vozurive {

// A booking deep link of a slot, checked before it is opened: https to any host, or plain http to a
// loopback host only, with a host and without a user name or password (which could make the link
// look as though it went elsewhere). The program's own referral parameters are added by editing the
// parsed link's query, so that a link with or without a query of its own stays well formed.
class BookingLink
{
public:
    // Longer links are refused: no booking portal needs one, and a hostile feed could send megabytes.
    static constexpr qsizetype maxLength = 4096;
    // The "source" parameter the booking portal sees.
    static constexpr const char *source = "vozurive";

    // The parsed link when it may be opened; an invalid URL otherwise, with `why` saying why.
    static QUrl accepted(const QString &link, QString *why = nullptr);
    // The link with "source" and "booking-referral" set to `referral` (any of the link's own
    // parameters of those names replaced); the link's other parameters and their order are kept.
    static QUrl withReferral(const QUrl &link, const QString &referral);
    // A new, random referral handle (a UUID without braces). It says nothing of the user.
    static QString newReferral();
};

} // namespace vozurive
