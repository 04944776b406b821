/*
 * Checks a booking link and then marks it with the referral parameters. accepted() stops at the
 * first rule a link breaks and reports that reason alone. withReferral() repeats none of these
 * checks, so it belongs after accepted().
 */
#include "core/services/BookingLink.h"

#include "core/services/ServiceUrl.h"

#include <QUrlQuery>
#include <QUuid>

namespace vozurive {

using namespace Qt::StringLiterals;

QUrl BookingLink::accepted(const QString &link, QString *why)
{
    const auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return QUrl();
    };
    // Measured before trimming and parsing, so surrounding blanks count towards the limit.
    if (link.size() > maxLength)
        return refuse(u"the link is longer than "_s + QString::number(maxLength) + u" characters"_s);
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return refuse(u"it is not a valid link"_s);
    const QString scheme = url.scheme().toLower();
    if (url.host().isEmpty())
        return refuse(u"the link names no site"_s);
    if (!url.userInfo().isEmpty())
        return refuse(u"the link holds a user name or password"_s);
    // Tested before the general scheme rule to give plain http its own reason; http that gets past
    // here is on a loopback host.
    if (scheme == u"http"_s && !ServiceUrl::isLoopbackHost(url.host()))
        return refuse(u"the link is not secure (http)"_s);
    if (scheme != u"https"_s && scheme != u"http"_s)
        return refuse(u"links of the kind \""_s + scheme + u":\" are not opened"_s);
    return url;
}

QUrl BookingLink::withReferral(const QUrl &link, const QString &referral)
{
    QUrlQuery query(link);
    // Adding a query item appends it, so old ones go first: "a=1&source=x" becomes
    // "a=1&source=vozurive&booking-referral=…" and not a query with two sources.
    query.removeAllQueryItems(u"source"_s);
    query.removeAllQueryItems(u"booking-referral"_s);
    query.addQueryItem(u"source"_s, QString::fromLatin1(source));
    query.addQueryItem(u"booking-referral"_s, referral);
    QUrl result(link);
    result.setQuery(query);
    return result;
}

QString BookingLink::newReferral()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace vozurive
