#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace vozurive {

// The service base URL given on the command line, checked before anything is sent to it: https
// is required; plain http is accepted only for a loopback host (127.0.0.0/8, ::1, localhost),
// where nothing travels over a network. No user name, password, query or fragment.
class ServiceUrl
{
public:
    // Where the run command starts the reference service by default.
    static constexpr const char *defaultUrl = "http://127.0.0.1:8787";

    struct Result
    {
        std::optional<QString> url; // the base URL without a trailing slash, when valid
        QString error; // why it was refused, otherwise
    };

    // A refusal names the text without the user name and password it may hold (see shownText).
    static Result parse(const QString &text);
    static bool isLoopbackHost(const QString &host);

    // Why the client may not send a request to the URL (the target of a redirect, for example), or
    // an empty text when it may: https to any host, or plain http to a loopback host, without a
    // user name or password.
    static QString refusal(const QUrl &url);

    // The text of a URL as a log line or a message may show it: without the user name and password
    // before the host, also when the text is no valid URL (or has no scheme).
    static QString shownText(const QString &text);
};

} // namespace vozurive
