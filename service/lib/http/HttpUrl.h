#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vozurive::service {

// An absolute http or https URL taken apart, for the addresses the service reads from (a FHIR
// server, a slot feed): https, or plain http only on a loopback host (127.0.0.0/8, ::1, localhost).
// No user information, no fragment.
struct HttpUrl
{
    std::string scheme; // "http" or "https"
    std::string host; // lower case; an IPv6 address without its brackets
    int port = 0;
    std::string target; // path and query, starting with "/"

    static constexpr size_t maxLength = 4096;

    // None when the text is no such URL.
    static std::optional<HttpUrl> parse(std::string_view text);

    // Whether the service may connect there: https, or http on a loopback host.
    bool allowed() const;
    bool isLoopback() const;
    // "https://host:port", as cpp-httplib's client takes it.
    std::string origin() const;
    bool sameOrigin(const HttpUrl &other) const;
    std::string text() const { return origin() + target; }
};

} // namespace vozurive::service
