/*
 * Decides whether a service URL may be contacted and normalises it. parse trims the text, has
 * refusal check it, bans a query or fragment on top and returns the base; refusal can also be
 * called alone, and then a query is allowed. The first rule broken gives the reason, and an empty
 * reason means acceptance.
 */
#include "core/services/ServiceUrl.h"

#include <QHostAddress>

namespace vozurive {

using namespace Qt::StringLiterals;

bool ServiceUrl::isLoopbackHost(const QString &host)
{
    if (host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        return true;
    // Only literal addresses are parsed and no name is looked up, so a name that resolves to a
    // loopback address does not count as one.
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

QString ServiceUrl::refusal(const QUrl &url)
{
    if (!url.isValid())
        return u"not a valid URL"_s;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"https"_s && scheme != u"http"_s)
        return u"the scheme must be https"_s;
    if (url.host().isEmpty())
        return u"the URL has no host"_s;
    if (scheme == u"http"_s && !isLoopbackHost(url.host()))
        return u"plain http is only allowed for a loopback host (127.0.0.1, ::1, localhost); use https"_s;
    if (!url.userInfo().isEmpty())
        return u"user names and passwords are not allowed in the URL"_s;
    return QString();
}

ServiceUrl::Result ServiceUrl::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    auto refuse = [&](const QString &reason) {
        return Result { std::nullopt, u"Invalid service URL \""_s + text + u"\": "_s + reason };
    };
    if (trimmed.isEmpty())
        return refuse(u"not a valid URL"_s);
    if (const QString reason = refusal(url); !reason.isEmpty())
        return refuse(reason);
    if (url.hasQuery() || url.hasFragment())
        return refuse(u"the URL must not have a query or fragment"_s);
    QString base = url.toString(QUrl::FullyEncoded);
    // A loop, because a path of "/api//" has to lose both slashes to end as "/api".
    while (base.endsWith(u'/'))
        base.chop(1);
    return Result { base, QString() };
}

} // namespace vozurive
