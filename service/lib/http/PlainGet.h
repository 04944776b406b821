#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
struct Response;
}

namespace vozurive::service {

// A request that the service can answer without the HTTP library reading it: "GET <target>
// HTTP/1.1" with single spaces, an address of printable characters whose path needs no decoding,
// and header fields of the plain "name: value" form, none of which asks for more than a plain or
// gzip-compressed answer (a body, ranges, an expectation). Anything else is left to the library,
// which answers it as it always has.
struct PlainGet
{
    std::string_view target; // the path and query, as sent
    std::string_view path;
    std::string_view query; // what follows the '?', still encoded
    bool closeAsked = false; // "Connection: close"
    bool gzipAccepted = false; // the (first) Accept-Encoding field names gzip

    // The request whose head (up to and with its empty line) this is, when it is a plain GET.
    static std::optional<PlainGet> read(std::string_view head);

    // The query's parameters, decoded, as the HTTP library reads them.
    std::multimap<std::string, std::string> parameters() const;
};

// The status line and header fields of an answer to a GET, as the HTTP library writes them: the
// answer's own fields, "Connection: close" or the Keep-Alive field, and the body's length, in the
// library's order. Adds those fields to the response.
std::string plainAnswerHead(httplib::Response &response, bool closeConnection, const std::string &keepAlive);

} // namespace vozurive::service
