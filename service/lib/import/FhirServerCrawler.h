#pragma once

#include "http/HttpUrl.h"
#include "import/FhirDocument.h"
#include "import/ImportReport.h"

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

namespace vozurive::service {

// Reads the directory resources of a FHIR server through its search API: for each type, GET
// [base]/Type?_count=N with Accept: application/fhir+json, following each searchset Bundle's "next"
// link while it stays at the base URL's scheme, host and port (a link elsewhere is reported and
// ends that type's crawl). Redirects are followed only to the same address. Every answer, the
// pages of a type and the time are bounded; a bound that is reached ends the import with an
// error that names it.
class FhirServerCrawler
{
public:
    struct Limits
    {
        size_t maxAnswerBytes = size_t(32) << 20;
        size_t maxPagesPerType = 10000;
        int pageSize = 100;
        std::chrono::seconds connectTimeout { 10 };
        std::chrono::seconds readTimeout { 30 }; // the longest wait for more bytes
        std::chrono::seconds requestTime { 120 }; // the longest a whole answer may take
        std::chrono::seconds totalTime { 3600 };
    };

    FhirServerCrawler(ImportReport &report, FhirDocument::Sink sink,
                      std::function<void(std::string_view status)> progress, std::stop_token stop,
                      Limits limits);

    // Whether a source names a URL rather than a file: it starts with a scheme.
    static bool isUrl(std::string_view source);

    // Throws ImportRefused when the address is refused by the rule or does not answer as a FHIR
    // server, std::runtime_error when it cannot be read, StopRequested on a stop.
    void crawl(const std::string &baseUrl);

private:
    struct Page
    {
        int status = 0;
        std::string body;
    };

    void crawlType(const HttpUrl &base, const std::string &type, bool first);
    Page fetch(const HttpUrl &url);

    ImportReport &m_report;
    FhirDocument::Sink m_sink;
    std::function<void(std::string_view status)> m_progress;
    std::stop_token m_stop;
    Limits m_limits;
    std::chrono::steady_clock::time_point m_deadline;
};

} // namespace vozurive::service
