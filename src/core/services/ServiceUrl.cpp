#include "core/services/ServiceUrl.h"

#include <QHostAddress>
#include <QRegularExpression>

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

QString ServiceUrl::shownText(const QString &text)
{
    // The authority runs from after the scheme and its slashes (or from the start, when there is no
    // scheme) to the next slash, '?' or '#'; what comes before its last '@' is the user name and
    // password. Read by hand, as a text that QUrl refuses may hold a password all the same.
    static const QRegularExpression schemeAndSlashes(
        u"^\\s*(?:[A-Za-z][A-Za-z0-9+.-]*:(?=[/\\\\]))?[/\\\\]*"_s);
    const qsizetype start = schemeAndSlashes.match(text).capturedEnd();
    qsizetype end = start;
    while (end < text.size() && !QStringView(u"/\\?#").contains(text[end]))
        ++end;
    const qsizetype at = QStringView(text).sliced(start, end - start).lastIndexOf(u'@');
    if (at < 0)
        return text;
    return text.left(start) + text.mid(start + at + 1);
}

ServiceUrl::Result ServiceUrl::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    auto refuse = [&](const QString &reason) {
        return Result { std::nullopt, u"Invalid service URL \""_s + shownText(text) + u"\": "_s + reason };
    };
    if (trimmed.isEmpty())
        return refuse(u"not a valid URL"_s);
    if (const QString reason = refusal(url); !reason.isEmpty())
        return refuse(reason);
    if (url.hasQuery() || url.hasFragment())
        return refuse(u"the URL must not have a query or fragment"_s);
    QString base = url.toString(QUrl::FullyEncoded);
    while (base.endsWith(u'/'))
        base.chop(1);
    return Result { base, QString() };
}

} // namespace vozurive
