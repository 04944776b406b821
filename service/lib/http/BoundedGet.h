#pragma once

#include "http/HttpUrl.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vozurive::service {

// One GET of an outside address, as the service reads FHIR servers and slot feeds: certificates
// verified, the answer's size and time bounded, each redirect followed only where the caller's rule
// allows. Every failure is a std::runtime_error whose message names the address.
class BoundedGet
{
public:
    struct Limits
    {
        size_t maxAnswerBytes = size_t(32) << 20;
        std::chrono::seconds connectTimeout { 10 };
        std::chrono::seconds readTimeout { 30 }; // the longest wait for more bytes
        std::chrono::seconds requestTime { 120 }; // the longest a whole answer may take
        int maxRedirects = 5;
    };

    struct Answer
    {
        int status = 0;
        std::string body;
        std::multimap<std::string, std::string> headers; // names in lower case
        HttpUrl url; // where the answer came from, after redirects

        // The first value of a header field; empty when there is none.
        std::string header(std::string_view lowerCaseName) const;
    };

    using Headers = std::vector<std::pair<std::string, std::string>>;
    // Whether a redirect from one address to another is followed.
    using RedirectRule = std::function<bool(const HttpUrl &from, const HttpUrl &to)>;

    // Reads the answer, ending by `deadline` at the latest. When the stop is requested it returns
    // early with whatever it had: the caller checks the token.
    static Answer get(const HttpUrl &url, const Headers &headers, const Limits &limits,
                      std::chrono::steady_clock::time_point deadline, const std::stop_token &stop,
                      const RedirectRule &followed);

    // An address for messages: cut to 120 characters, its query (which may hold a key) left out.
    static std::string shown(std::string_view url);
};

} // namespace vozurive::service
