#include "http/PlainGet.h"

#include "text/TextFolding.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <set>

namespace vozurive::service {
namespace {

constexpr std::string_view lineEnd = "\r\n";
constexpr size_t maxTargetLength = 2048; // the library's own limit is longer; longer ones go to it
constexpr size_t maxFieldLength = 4096;

bool isPrintable(char c)
{
    return c > 0x20 && c < 0x7F;
}

// The characters of a field name ("token").
bool isNameCharacter(char c)
{
    static constexpr std::string_view others = "!#$%&'*+-.^_`|~";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || others.find(c) != std::string_view::npos;
}

// Fields that change how a request is read or answered.
bool asksForMore(std::string_view name)
{
    static constexpr std::array<std::string_view, 4> fields = { "content-length", "transfer-encoding",
                                                                "expect", "range" };
    return std::any_of(fields.begin(), fields.end(),
                       [name](std::string_view field) { return equalsIgnoringAsciiCase(name, field); });
}

// The parts of a text between separators, without the spaces and tabs around them, leaving out
// the empty ones.
template<typename Take> void forEachPart(std::string_view text, char separator, Take take)
{
    while (!text.empty()) {
        const size_t end = text.find(separator);
        if (const std::string_view part = trimmed(text.substr(0, end)); !part.empty())
            take(part);
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "%" and two hex digits become that byte and "+" a space; a "%" without them stays.
std::string decodedQueryPart(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            decoded += char(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            decoded += c == '+' ? ' ' : c;
        }
    }
    return decoded;
}

const char *reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    default:
        return "Internal Server Error";
    }
}

} // namespace

std::optional<PlainGet> PlainGet::read(std::string_view head)
{
    size_t end = head.find(lineEnd);
    const std::string_view requestLine = head.substr(0, end);
    constexpr std::string_view method = "GET ";
    constexpr std::string_view version = " HTTP/1.1";
    if (end == std::string_view::npos || !requestLine.starts_with(method) || !requestLine.ends_with(version))
        return std::nullopt;
    const std::string_view target =
        requestLine.substr(method.size(), requestLine.size() - method.size() - version.size());
    if (target.empty() || target.size() > maxTargetLength || target.front() != '/'
        || !std::all_of(target.begin(), target.end(), isPrintable))
        return std::nullopt;

    PlainGet request;
    request.target = target;
    const size_t question = target.find('?');
    request.path = target.substr(0, question);
    if (question != std::string_view::npos)
        request.query = target.substr(question + 1);
    if (request.path.find('%') != std::string_view::npos)
        return std::nullopt;

    bool connectionSeen = false;
    bool encodingSeen = false;
    for (size_t start = end + lineEnd.size();; start = end + lineEnd.size()) {
        end = head.find(lineEnd, start);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view line = head.substr(start, end - start);
        if (line.empty())
            return end + lineEnd.size() == head.size() ? std::optional(request) : std::nullopt;
        const size_t colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos || line.size() > maxFieldLength)
            return std::nullopt;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trimmed(line.substr(colon + 1));
        const bool plainValue = std::all_of(value.begin(), value.end(),
                                            [](char c) { return c == ' ' || c == '\t' || isPrintable(c); });
        if (!std::all_of(name.begin(), name.end(), isNameCharacter) || !plainValue || asksForMore(name))
            return std::nullopt;
        if (equalsIgnoringAsciiCase(name, "connection")) {
            // The library decodes field values and reads the first Connection field only.
            if (connectionSeen || value.find('%') != std::string_view::npos)
                return std::nullopt;
            connectionSeen = true;
            request.closeAsked = value == "close";
        } else if (equalsIgnoringAsciiCase(name, "accept-encoding")) {
            // Read as the library reads it: the first field, decoded, compresses with gzip when it
            // names gzip.
            if (value.find('%') != std::string_view::npos)
                return std::nullopt;
            if (!encodingSeen)
                request.gzipAccepted = value.find("gzip") != std::string_view::npos;
            encodingSeen = true;
        }
    }
}

std::multimap<std::string, std::string> PlainGet::parameters() const
{
    std::multimap<std::string, std::string> parameters;
    // The library also reads "%uXXXX" escapes; such rare queries are left to it.
    if (query.find("%u") != std::string_view::npos) {
        httplib::detail::parse_query_text(std::string(query), parameters);
        return parameters;
    }
    // Like the library: parts are trimmed and empty ones skipped, a part that repeats an earlier
    // one letter for letter is dropped, and in "a=b=c" the key is "a" and the value "c".
    std::set<std::string_view> seen;
    forEachPart(query, '&', [&](std::string_view part) {
        if (!seen.insert(part).second)
            return;
        std::string_view key;
        std::string_view value;
        forEachPart(part, '=', [&](std::string_view piece) { (key.empty() ? key : value) = piece; });
        if (!key.empty())
            parameters.emplace(decodedQueryPart(key), decodedQueryPart(value));
    });
    return parameters;
}

std::string plainAnswerHead(httplib::Response &response, bool closeConnection, const std::string &keepAlive)
{
    if (closeConnection)
        response.set_header("Connection", "close");
    else
        response.set_header("Keep-Alive", keepAlive);
    if (!response.body.empty() && !response.has_header("Content-Type"))
        response.set_header("Content-Type", "text/plain");
    response.set_header("Content-Length", std::to_string(response.body.size()));

    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status);
    head += lineEnd;
    for (const auto &[name, value] : response.headers) {
        head += name;
        head += ": ";
        head += value;
        head += lineEnd;
    }
    head += lineEnd;
    return head;
}

} // namespace vozurive::service
