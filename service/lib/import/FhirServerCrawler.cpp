/*
 * Walks a FHIR server one resource type after another, page by page, and hands each Bundle to the
 * sink through FhirDocument::deliver. crawl() checks and trims the base URL, sets one deadline for
 * the whole run and calls crawlType() for the types in order. crawlType() has fetch() get a page,
 * judges the answer and follows the next link until there is none. What a bad answer means depends
 * on where it comes: at the first type it can refuse the address as no FHIR server, later it is a
 * failure or, for an optional type, a skip in the report.
 */
#include "import/FhirServerCrawler.h"

#include "data/StopRequested.h"
#include "http/BoundedGet.h"

#include <algorithm>
#include <stdexcept>

namespace vozurive::service {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// The types a directory is made of, in the order they are read. A server that does not offer one
// of the last four still gives a directory.
constexpr const char *directoryTypes[] = { "Practitioner",           "PractitionerRole",  "Location",
                                           "Organization",           "HealthcareService", "InsurancePlan",
                                           "OrganizationAffiliation" };
// Counts from the front of directoryTypes, so Practitioner, PractitionerRole and Location are the
// required ones. Reordering that array changes which types a server may lack.
constexpr size_t requiredTypes = 3;

// A URL shortened for a message or a report.
std::string shown(std::string_view url)
{
    return BoundedGet::shown(url);
}

// The "next" link of a searchset Bundle; empty when it has none.
std::string nextLink(const json &bundle)
{
    const auto links = bundle.find("link");
    if (links == bundle.end() || !links->is_array())
        return {};
    for (const json &link : *links) {
        // The default iterators given for a link that is no object are not compared, because the
        // condition below tests is_object() first.
        const auto relation = link.is_object() ? link.find("relation") : json::const_iterator();
        const auto url = link.is_object() ? link.find("url") : json::const_iterator();
        if (link.is_object() && relation != link.end() && *relation == "next" && url != link.end()
            && url->is_string())
            return url->get<std::string>();
    }
    return {};
}

} // namespace

FhirServerCrawler::FhirServerCrawler(ImportReport &report, FhirDocument::Sink sink,
                                     std::function<void(std::string_view status)> progress,
                                     std::stop_token stop, Limits limits)
    : m_report(report)
    , m_sink(std::move(sink))
    , m_progress(std::move(progress))
    , m_stop(std::move(stop))
    , m_limits(limits)
{ }

bool FhirServerCrawler::isUrl(std::string_view source)
{
    const size_t scheme = source.find("://");
    return scheme != std::string_view::npos && scheme > 0
        && std::all_of(source.begin(), source.begin() + long(scheme),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

void FhirServerCrawler::crawl(const std::string &baseUrl)
{
    auto base = HttpUrl::parse(baseUrl);
    if (!base || !base->allowed())
        throw ImportRefused(shown(baseUrl)
                            + " is refused: a FHIR server is read over https, or plain http on a loopback "
                              "host (127.0.0.0/8, ::1, localhost)");
    // crawlType() appends "?_count=" to this target, so a base with a query of its own would end
    // up with two.
    if (base->target.find('?') != std::string::npos)
        throw ImportRefused(shown(baseUrl) + " is refused: a FHIR base URL has no query");
    // "/fhir//" becomes "/fhir" and a bare "/" becomes empty, so that appending "/Practitioner"
    // gives exactly one slash between them.
    while (base->target.size() > 1 && base->target.back() == '/')
        base->target.pop_back();
    if (base->target == "/")
        base->target.clear();
    // Set once for all types together, before the first fetch() compares the clock with it.
    m_deadline = Clock::now() + m_limits.totalTime;
    for (size_t i = 0; i < std::size(directoryTypes); ++i)
        crawlType(*base, directoryTypes[i], i == 0);
}

void FhirServerCrawler::crawlType(const HttpUrl &base, const std::string &type, bool first)
{
    HttpUrl url = base;
    url.target += "/" + type + "?_count=" + std::to_string(m_limits.pageSize);
    const bool required =
        std::find(directoryTypes, directoryTypes + requiredTypes, type) != directoryTypes + requiredTypes;
    for (size_t page = 1;; ++page) {
        // Tested before the fetch, so exactly maxPagesPerType pages can be read. It also ends a
        // crawl whose next links run in a circle.
        if (page > m_limits.maxPagesPerType)
            throw std::runtime_error(shown(base.text()) + ": more than "
                                     + std::to_string(m_limits.maxPagesPerType) + " pages of " + type);
        if (m_progress)
            m_progress("reading " + type + " page " + std::to_string(page) + " from " + shown(base.origin()));
        const Page answer = fetch(url);
        if (answer.status != 200) {
            const std::string what = shown(url.text()) + " answered HTTP " + std::to_string(answer.status);
            // A 404 on page 1 refuses the address for Practitioner, fails the import for Location
            // and is a reported skip for InsurancePlan. A 503, or any status but 200 on a later
            // page, fails the import whatever the type, since the data would be incomplete.
            if (answer.status >= 500 || page > 1)
                throw std::runtime_error(what);
            if (first)
                throw ImportRefused(what + ": not a FHIR server's search");
            if (required)
                throw std::runtime_error(what);
            m_report.countSkipped(
                type, "not offered by the server (HTTP " + std::to_string(answer.status) + ")", "");
            return;
        }
        std::string error;
        const auto bundle = FhirDocument::parse(answer.body, error);
        // The json() default makes a missing resourceType compare unequal to "Bundle" instead of
        // throwing.
        const bool isBundle =
            bundle && bundle->is_object() && bundle->value("resourceType", json()) == "Bundle";
        if (!isBundle) {
            const std::string what = shown(url.text()) + " did not answer a FHIR Bundle"
                + (error.empty() ? std::string() : " (" + error + ")");
            if (first && page == 1)
                throw ImportRefused(what);
            throw std::runtime_error(what);
        }
        // Resources reach the sink page by page, so those of earlier pages are already with it
        // when a later page throws.
        FhirDocument::deliver(*bundle, m_sink, m_report, url.text(), 1);
        const std::string next = nextLink(*bundle);
        if (next.empty())
            return;
        // A link such as "/fhir?page=2" is resolved against the origin and not the base path,
        // which it already contains.
        auto nextUrl = next.starts_with('/') ? HttpUrl::parse(base.origin() + next) : HttpUrl::parse(next);
        if (!nextUrl || !nextUrl->allowed() || !nextUrl->sameOrigin(base)) {
            // Pages delivered so far stay in use; only the rest of this type is given up.
            m_report.countSkipped(type, "next page at another address, not followed", shown(next));
            return;
        }
        url = *nextUrl;
    }
}

FhirServerCrawler::Page FhirServerCrawler::fetch(const HttpUrl &url)
{
    throwIfStopRequested(m_stop);
    // Catches a deadline that passed between requests; the same deadline goes to BoundedGet::get
    // for the request itself.
    if (Clock::now() >= m_deadline)
        throw std::runtime_error("the FHIR server took longer than "
                                 + std::to_string(m_limits.totalTime.count()) + " s in all");
    BoundedGet::Limits limits;
    limits.maxAnswerBytes = m_limits.maxAnswerBytes;
    limits.connectTimeout = m_limits.connectTimeout;
    limits.readTimeout = m_limits.readTimeout;
    limits.requestTime = m_limits.requestTime;
    // A redirect is followed only to the same scheme, host and port.
    BoundedGet::Answer answer =
        BoundedGet::get(url, { { "Accept", "application/fhir+json" } }, limits, m_deadline, m_stop,
                        [&](const HttpUrl &, const HttpUrl &to) { return to.sameOrigin(url); });
    // Asked again so that a stop made during the request ends the crawl here, before its answer is
    // parsed.
    throwIfStopRequested(m_stop);
    return { answer.status, std::move(answer.body) };
}

} // namespace vozurive::service
