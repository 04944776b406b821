/*
 * Parses an http or https URL into a lower-cased scheme and host, a port and a target, and answers
 * questions about where it leads. parse() gives nothing for a text it cannot take and normalises
 * the rest, so that isLoopback(), origin() and sameOrigin() can work by plain comparison of the
 * parts. It accepts plain http for any host, so a caller has to ask allowed() separately before
 * connecting.
 */
#include "http/HttpUrl.h"

#include <algorithm>
#include <charconv>

namespace vozurive::service {
namespace {

// Four decimal parts of at most 255, the first 127.
bool isIpv4Loopback(std::string_view host)
{
    int parts[4] = {};
    for (int i = 0; i < 4; ++i) {
        const size_t dot = std::min(host.find('.'), host.size());
        const std::string_view part = host.substr(0, dot);
        const auto parsed = std::from_chars(part.data(), part.data() + part.size(), parts[i]);
        // A part of at most three characters cannot overflow an int, so the error code is not
        // needed: where no digits are read, parsed.ptr stays at the start and the comparison
        // fails.
        if (part.empty() || part.size() > 3 || parsed.ptr != part.data() + part.size() || parts[i] > 255)
            return false;
        const bool last = i == 3;
        // The fourth part, and no earlier one, must end the host: "127.1" fails at its second part
        // and "127.0.0.1.5" at its fourth.
        if (last != (dot == host.size()))
            return false;
        host.remove_prefix(last ? dot : dot + 1);
    }
    return parts[0] == 127;
}

} // namespace

std::optional<HttpUrl> HttpUrl::parse(std::string_view text)
{
    if (text.size() > maxLength)
        return std::nullopt;
    HttpUrl url;
    const size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos)
        return std::nullopt;
    for (const char c : text.substr(0, schemeEnd))
        url.scheme += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (url.scheme != "http" && url.scheme != "https")
        return std::nullopt;
    std::string_view rest = text.substr(schemeEnd + 3);
    if (const size_t fragment = rest.find('#'); fragment != std::string_view::npos)
        return std::nullopt;
    const size_t authorityEnd = std::min(rest.find_first_of("/?"), rest.size());
    std::string_view authority = rest.substr(0, authorityEnd);
    url.target = std::string(rest.substr(authorityEnd));
    // With "?x=1" straight after the host, the target becomes "/?x=1".
    if (url.target.empty() || url.target.front() == '?')
        url.target.insert(0, "/");
    if (authority.find('@') != std::string_view::npos)
        return std::nullopt;
    std::string_view port;
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        url.host = std::string(authority.substr(1, close - 1));
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':'))
            return std::nullopt;
        port = after.empty() ? after : after.substr(1);
    } else {
        // An IPv6 address must come in brackets: cut at its first colon, "::1" leaves an empty
        // host and "fe80::1" the port ":1", and both are refused below.
        const size_t colon = authority.find(':');
        url.host = std::string(authority.substr(0, colon));
        port = colon == std::string_view::npos ? std::string_view() : authority.substr(colon + 1);
    }
    std::transform(url.host.begin(), url.host.end(), url.host.begin(),
                   [](char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    // A colon in the host can only have come from brackets, which origin() relies on to put them
    // back.
    const bool hostOk = !url.host.empty() && std::all_of(url.host.begin(), url.host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
    });
    if (!hostOk)
        return std::nullopt;
    url.port = url.scheme == "https" ? 443 : 80;
    if (!port.empty()) {
        const auto parsed = std::from_chars(port.data(), port.data() + port.size(), url.port);
        // On overflow from_chars leaves the default port in place, so without the check of ec the
        // port 99999999999 would pass as 80 or 443.
        if (parsed.ec != std::errc() || parsed.ptr != port.data() + port.size() || url.port < 1
            || url.port > 65535)
            return std::nullopt;
    }
    const bool targetOk = std::all_of(url.target.begin(), url.target.end(), [](char c) {
        return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7f;
    });
    if (!targetOk)
        return std::nullopt;
    return url;
}

bool HttpUrl::isLoopback() const
{
    return host == "localhost" || host == "::1" || isIpv4Loopback(host);
}

bool HttpUrl::allowed() const
{
    return scheme == "https" || (scheme == "http" && isLoopback());
}

std::string HttpUrl::origin() const
{
    const bool ipv6 = host.find(':') != std::string::npos;
    return scheme + "://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool HttpUrl::sameOrigin(const HttpUrl &other) const
{
    // An omitted port equals the default one written out, since parse() has filled it in.
    return scheme == other.scheme && host == other.host && port == other.port;
}

} // namespace vozurive::service
