/*
 * Performs one bounded HTTP GET and follows redirects itself, one loop turn per address. Each turn
 * uses a new client whose callbacks fill the answer and return false to cut it off, leaving the
 * reason in a shared string. After the call the outcomes are checked in a fixed order: stop
 * request, cut-off, transport error, then redirect. The time for one request starts anew at each
 * redirect, while the caller's deadline spans them all.
 */
#include "http/BoundedGet.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace vozurive::service {
namespace {

using Clock = std::chrono::steady_clock;

// Whole MiB are rounded down: 32 << 20 bytes give "32 MiB", and one and a half MiB give "1 MiB".
std::string sizeText(size_t bytes)
{
    return bytes >= (size_t(1) << 20) ? std::to_string(bytes >> 20) + " MiB"
                                      : std::to_string(bytes) + " bytes";
}

// Changes only A to Z, whatever the locale, so header names match however the server writes them.
std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

} // namespace

// The name is not lowered here: "Location" would find nothing, because get stores the names in
// lower case.
std::string BoundedGet::Answer::header(std::string_view lowerCaseName) const
{
    const auto found = headers.find(std::string(lowerCaseName));
    return found == headers.end() ? std::string() : found->second;
}

std::string BoundedGet::shown(std::string_view url)
{
    const size_t query = url.find('?');
    std::string text(url.substr(0, std::min<size_t>(120, query)));
    // The ending tells what was left out: "/a?k=1" becomes "/a?…", while a text cut before its
    // query, or without one, ends in "…" alone.
    if (url.size() > text.size())
        text.append(query < url.size() && text.size() == query ? "?…" : "…");
    return text;
}

BoundedGet::Answer BoundedGet::get(const HttpUrl &start, const Headers &headers, const Limits &limits,
                                   Clock::time_point deadline, const std::stop_token &stop,
                                   const RedirectRule &followed)
{
    // The same headers go with each redirected request, so the redirect rule also decides which
    // addresses receive them.
    httplib::Headers requestHeaders(headers.begin(), headers.end());
    HttpUrl url = start;
    for (int redirects = 0;; ++redirects) {
        const auto now = Clock::now();
        const auto requestDeadline = std::min(deadline, now + limits.requestTime);
        // Checked before connecting, so a redirect that arrives as the deadline passes starts no
        // further request.
        if (now >= requestDeadline)
            throw std::runtime_error(shown(url.text()) + ": no time left to ask");
        httplib::Client client(url.origin());
        client.set_connection_timeout(limits.connectTimeout);
        client.set_read_timeout(limits.readTimeout);
        client.set_write_timeout(limits.readTimeout);
        // The client must not follow redirects itself, or the caller's rule and the redirect limit
        // would be bypassed.
        client.set_follow_location(false);
        client.enable_server_certificate_verification(true);
        client.set_keep_alive(false);
        // Made anew each turn, so a redirect's headers and body do not mix with the final
        // answer's.
        Answer answer;
        answer.url = url;
        std::string stopped; // why the answer was cut off
        const auto result = client.Get(
            url.target, requestHeaders,
            [&](const httplib::Response &response) {
                answer.status = response.status;
                for (const auto &[name, value] : response.headers)
                    answer.headers.emplace(lowerCase(name), value);
                const std::string length = response.get_header_value("Content-Length");
                uint64_t announced = 0;
                // A missing length fails to parse and is let through; the count in the body
                // callback then sets the limit. A number too large for 64 bits counts as too large
                // an answer.
                const auto parsed = std::from_chars(length.data(), length.data() + length.size(), announced);
                if (parsed.ec == std::errc::result_out_of_range
                    || (parsed.ec == std::errc() && announced > limits.maxAnswerBytes)) {
                    stopped = "an answer larger than " + sizeText(limits.maxAnswerBytes);
                    return false;
                }
                return true;
            },
            [&](const char *data, size_t size) {
                // This text never reaches a message, since the stop check after the call returns
                // first.
                if (stop.stop_requested()) {
                    stopped = "stop";
                    return false;
                }
                // Tested before appending, so the body never exceeds the limit.
                if (answer.body.size() + size > limits.maxAnswerBytes) {
                    stopped = "an answer larger than " + sizeText(limits.maxAnswerBytes);
                    return false;
                }
                // Catches a server that keeps sending small pieces, each within the read timeout,
                // for longer than the whole request may take.
                if (Clock::now() > requestDeadline) {
                    stopped =
                        "an answer that took longer than "
                        + std::to_string(
                            std::chrono::duration_cast<std::chrono::seconds>(requestDeadline - now).count())
                        + " s";
                    return false;
                }
                answer.body.append(data, size);
                return true;
            });
        // Comes before the error checks because a cut-off also makes the result a failure, and a
        // requested stop is to return normally.
        if (stop.stop_requested())
            return answer;
        // Comes before the result check, which would report only the client's general error in
        // place of the reason.
        if (!stopped.empty())
            throw std::runtime_error(shown(url.text()) + ": " + stopped);
        if (!result)
            throw std::runtime_error("cannot read " + shown(url.text()) + ": "
                                     + (result.error() == httplib::Error::SSLServerVerification
                                            ? std::string("the server's certificate could not be verified")
                                            : httplib::to_string(result.error())));
        // A 304 is no redirect, and a 3xx status without a location leads nowhere; both are
        // returned as the answer.
        const std::string location = answer.header("location");
        if (answer.status < 300 || answer.status >= 400 || answer.status == 304 || location.empty())
            return answer;
        // A location starting with a slash is a path on the same server and needs the origin in
        // front to parse as an address.
        auto target =
            location.starts_with('/') ? HttpUrl::parse(url.origin() + location) : HttpUrl::parse(location);
        if (!target || !target->allowed() || !followed(url, *target))
            throw std::runtime_error(shown(url.text()) + " redirects to " + shown(location)
                                     + ", which is not followed");
        // The count is of redirects already followed: with a limit of 5 the sixth throws, so at
        // most six requests are made.
        if (redirects == limits.maxRedirects)
            throw std::runtime_error(shown(start.text()) + ": more than "
                                     + std::to_string(limits.maxRedirects) + " redirects");
        url = *target;
    }
}

} // namespace vozurive::service
