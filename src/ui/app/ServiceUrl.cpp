/*
 * Checks the text given as the service base URL and normalises it. parse applies its rules in a
 * fixed order and returns at the first one broken: validity, scheme, host, loopback for http, user
 * info, then query and fragment. A Result holds either the URL or an error text.
 */
#include "app/ServiceUrl.h"

#include <QHostAddress>

namespace vozurive {

bool ServiceUrl::isLoopbackHost(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QUrl::host gives an IPv6 host without its brackets, so "::1" can be read here; a host name
    // fails to parse and gives false.
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

ServiceUrl::Result ServiceUrl::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    auto refuse = [&](const QString &reason) {
        return Result{std::nullopt,
                      QStringLiteral("Invalid service URL \"") + text + QStringLiteral("\": ") + reason};
    };
    if (trimmed.isEmpty() || !url.isValid())
        return refuse(QStringLiteral("not a valid URL"));
    const QString scheme = url.scheme().toLower();
    if (scheme != u"https"_qs && scheme != u"http"_qs)
        return refuse(QStringLiteral("the scheme must be https"));
    if (url.host().isEmpty())
        return refuse(QStringLiteral("the URL has no host"));
    if (scheme == u"http"_qs && !isLoopbackHost(url.host()))
        return refuse(
                QStringLiteral("plain http is only allowed for a loopback host (127.0.0.1, ::1, localhost); "
                               "use https"));
    if (!url.userInfo().isEmpty())
        return refuse(QStringLiteral("user names and passwords are not allowed in the URL"));
    // hasQuery is true even for a bare "?" with nothing after it, so that is refused too.
    if (url.hasQuery() || url.hasFragment())
        return refuse(QStringLiteral("the URL must not have a query or fragment"));
    QString base = url.toString(QUrl::FullyEncoded);
    while (base.endsWith(u'/'))
        base.chop(1);
    return Result{base, QString()};
}

} // namespace vozurive
