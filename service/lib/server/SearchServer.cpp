#include "server/SearchServer.h"

#include "answers/ProfilePhoto.h"
#include "http/GzipAnswerCache.h"
#include "http/PlainGet.h"
#include "query/SearchOptionsCatalog.h"
#include "search/SearchRequest.h"
#include "slots/DemoSlots.h"
#include "time/HttpDate.h"

#include <httplib.h>

#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace vozurive::service {
namespace {

thread_local std::chrono::steady_clock::time_point requestStarted;
thread_local bool requestTimed = false;

Json errorJson(int status, const std::string &error, const std::string &message)
{
    return Json { { "error", error }, { "message", message }, { "status", status } };
}

// Sends JSON text (moved into the answer: a search answer can be a megabyte or more).
void sendText(httplib::Response &response, int status, std::string text)
{
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.body = std::move(text);
    response.set_header("Content-Type", "application/json");
}

void sendJson(httplib::Response &response, int status, const Json &body)
{
    sendText(response, status, body.dump());
}

// The text of an answer, whether it was written as text or built as Json.
std::string jsonText(std::string text)
{
    return text;
}
std::string jsonText(const Json &json)
{
    return json.dump();
}

// Runs one JSON endpoint: its answer, or the 400 or 404 error object.
template<typename Produce> void answer(httplib::Response &response, Produce &&produce)
{
    try {
        sendText(response, 200, jsonText(produce()));
    } catch (const BadRequest &error) {
        sendJson(response, 400, errorJson(400, "bad_request", error.what()));
    } catch (const NotFound &error) {
        sendJson(response, 404, errorJson(404, "not_found", error.what()));
    }
}

// A path as it may appear in the log: printable ASCII only, at most 200 characters.
std::string loggablePath(const std::string &path)
{
    std::string text;
    for (char c : path.substr(0, 200))
        text += (c >= 0x20 && c < 0x7F) ? c : '?';
    return text;
}

// The error object of an answer that the HTTP library refused or could not route.
Json libraryErrorJson(int status)
{
    switch (status) {
    case 404:
        return errorJson(status, "not_found", "no such endpoint");
    case 405:
        return errorJson(status, "method_not_allowed", "only GET requests are answered");
    case 413:
        return errorJson(status, "payload_too_large", "the request's body is too large");
    case 414:
        return errorJson(status, "uri_too_long", "the request's address is too long");
    default:
        if (status >= 500)
            return errorJson(status, "internal_error", "the request could not be answered");
        return errorJson(status, "bad_request", "the request could not be read");
    }
}

// An address as it is written in a URL: IPv6 addresses in brackets.
std::string urlHost(const std::string &host)
{
    return host.find(':') != std::string::npos && host.front() != '[' ? "[" + host + "]" : host;
}

// Whether a conditional request already holds the answer whose validators are given: a matching
// If-None-Match, or else an If-Modified-Since no earlier than the last change.
bool unchangedFor(const httplib::Request &request, const std::string &etag,
                  std::chrono::sys_seconds lastModified)
{
    if (request.has_header("If-None-Match")) {
        const std::string field = request.get_header_value("If-None-Match");
        for (size_t start = 0; start < field.size();) {
            const size_t end = std::min(field.find(',', start), field.size());
            std::string_view tag(field.data() + start, end - start);
            while (!tag.empty() && (tag.front() == ' ' || tag.front() == '\t'))
                tag.remove_prefix(1);
            while (!tag.empty() && (tag.back() == ' ' || tag.back() == '\t'))
                tag.remove_suffix(1);
            if (tag.starts_with("W/"))
                tag.remove_prefix(2);
            if (tag == "*" || tag == etag)
                return true;
            start = end + 1;
        }
        return false;
    }
    const auto since = parseHttpDate(request.get_header_value("If-Modified-Since"));
    return since && *since >= lastModified;
}

// The search origin a request names, the default one for what it leaves out.
GeoPoint requestOrigin(const QueryValues &query)
{
    return { query.number("longitude").value_or(searchOrigin.longitude),
             query.number("latitude").value_or(searchOrigin.latitude) };
}

} // namespace

// The HTTP library's server, whose accepted connections go to HttpConnections: the library accepts
// connections, reads each request and writes its answer; waiting for requests, time limits and
// stopping are HttpConnections' part.
class HttpServer final : public httplib::Server
{
public:
    HttpServer()
    {
        new_task_queue = [this] { return new Queue(*this); };
    }

    ConnectionLimits limits;
    // Answers plain requests without the library reading them.
    HttpConnections::QuickServe quickServe;
    // Called on the listening thread once the server counts as running, before the first accept.
    std::function<void()> started;

    // A longer queue of connections waiting to be accepted than the library's five.
    void widenBacklog() { ::listen(svr_sock_, 1024); }

private:
    // The library hands each accepted socket to its task queue; this queue runs the task at once,
    // which passes the socket on to the connections. Shutting the queue down (when listening ends)
    // stops the connections.
    class Queue final : public httplib::TaskQueue
    {
    public:
        explicit Queue(HttpServer &server)
            : m_server(server)
        {
            m_server.m_connections = std::make_unique<HttpConnections>(
                server.limits,
                [&server](httplib::Stream &stream, bool closeConnection, bool &clientClosed) {
                    return server.process_request(stream, closeConnection, clientClosed, nullptr);
                },
                server.quickServe);
            if (m_server.started)
                m_server.started();
        }
        void enqueue(std::function<void()> task) override { task(); }
        void shutdown() override { m_server.m_connections->shutdown(); }

    private:
        HttpServer &m_server;
    };

    bool process_and_close_socket(socket_t socket) override
    {
        m_connections->add(socket);
        return true;
    }

    std::unique_ptr<HttpConnections> m_connections;
};

SearchServer::SearchServer(Dataset dataset, LogSink log)
    : m_dataset(std::move(dataset))
    , m_distances(m_dataset.locations)
    , m_doctors(m_dataset, m_distances)
    , m_locations(m_dataset, m_distances)
    , m_typeahead(m_dataset, m_distances)
    , m_detail(m_dataset)
    , m_places(m_dataset)
    , m_slotsLookup(m_dataset, m_slots)
    , m_log(std::move(log))
    , m_server(std::make_unique<HttpServer>())
    , m_started(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()))
    , m_demo(m_dataset.generated ? std::make_shared<const DemoSlots>(
                 m_dataset, std::chrono::sys_days(toPacific(m_started).date))
                                 : nullptr)
    , m_slotFeed(m_dataset, m_demo)
{
    if (m_demo)
        m_slots.setDemo([demo = m_demo](const std::string &id) { return demo->of(id); });
    addRoutes();
}

SearchServer::~SearchServer()
{
    stop();
}

void SearchServer::log(const std::string &line) const
{
    if (m_log) {
        m_log(line);
    } else {
        const std::string text = line + "\n";
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
}

int SearchServer::bind(const std::string &host, int port, const ServerSettings &settings)
{
    const ConnectionLimits &limits = settings.connections;
    m_server->limits = limits;
    m_server->started = [this] { closeListenerIfStopped(); };
    // Only the Keep-Alive header of answers tells these two; HttpConnections applies them.
    const time_t keepAliveSeconds =
        std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(limits.idleTimeout).count());
    m_server->set_keep_alive_max_count(limits.maxRequestsPerConnection);
    m_server->set_keep_alive_timeout(keepAliveSeconds);
    m_keepAlive = "timeout=" + std::to_string(keepAliveSeconds)
        + ", max=" + std::to_string(limits.maxRequestsPerConnection);
    m_server->quickServe = [this](std::string_view head, bool closeConnection,
                                  HttpConnections::Answer &answer, bool &clientClosed) {
        return quickAnswer(head, closeConnection, answer, clientClosed);
    };
    m_server->set_tcp_nodelay(true);
    m_server->set_payload_max_length(limits.maxBodyBytes);
    const int bound =
        port == 0 ? m_server->bind_to_any_port(host) : (m_server->bind_to_port(host, port) ? port : -1);
    if (bound <= 0)
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    m_server->widenBacklog();
    m_host = host;
    m_port = bound;
    m_slotFeeds = settings.slotFeeds;
    m_publicUrl = settings.publicUrl.empty() ? "http://" + urlHost(host) + ":" + std::to_string(bound)
                                             : settings.publicUrl;
    while (m_publicUrl.size() > 1 && m_publicUrl.back() == '/')
        m_publicUrl.pop_back();
    return bound;
}

bool SearchServer::run()
{
    {
        std::lock_guard lock(m_stopMutex);
        if (m_stopRequested)
            return true;
    }
    return m_server->listen_after_bind();
}

// The library closes its listening socket only while it runs: a stop that comes before run(), or
// while run() is starting, is kept and carried out as soon as the server runs.
void SearchServer::stop()
{
    std::lock_guard lock(m_stopMutex);
    m_stopRequested = true;
    if (!m_listenerClosed && m_server->is_running()) {
        m_server->stop();
        m_listenerClosed = true;
    }
}

void SearchServer::closeListenerIfStopped()
{
    std::lock_guard lock(m_stopMutex);
    if (m_stopRequested && !m_listenerClosed) {
        m_server->stop();
        m_listenerClosed = true;
    }
}

std::chrono::sys_seconds SearchServer::now() const
{
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())
        + std::chrono::seconds(m_clockShift.load(std::memory_order_relaxed));
}

AnswerContext SearchServer::context(const GeoPoint &origin) const
{
    const auto now = this->now();
    return { m_publicUrl,
             std::chrono::sys_days(toPacific(m_started).date),
             toPacific(now),
             origin,
             requestTimed ? requestStarted : std::chrono::steady_clock::now(),
             &m_slots,
             now.time_since_epoch().count() };
}

void SearchServer::photo(const httplib::Request &request, httplib::Response &response) const
{
    const std::string kind = request.matches[1];
    const std::string id = request.matches[2];
    std::optional<std::string> name;
    if (kind == "doctors") {
        if (const auto doctor = m_dataset.findDoctor(id);
            doctor && m_dataset.doctors[*doctor].has(DoctorFlag::hasPhoto))
            name = m_dataset.doctors[*doctor].wholeName;
    } else if (const auto location = m_dataset.findLocation(id);
               location && m_dataset.locations[*location].has(LocationFlag::hasPhoto)) {
        const std::string full(m_dataset.locations[*location].name);
        const auto dash = full.find(" - ");
        name = dash == std::string::npos ? full : full.substr(dash + 3);
    }
    if (!name) {
        sendJson(response, 404, errorJson(404, "not_found", "no such photo"));
        return;
    }
    response.set_header("Cache-Control", "max-age=86400");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_content(ProfilePhoto::svg(*name, id), "image/svg+xml");
}

void SearchServer::publishSlots(const httplib::Request &request, httplib::Response &response) const
{
    // The published slots are made from the dataset and the start day alone: they change when the
    // service starts again, and only then.
    const std::string etag = "\"slots-" + std::to_string(m_started.time_since_epoch().count()) + "-"
        + std::to_string(m_dataset.doctors.size()) + "-" + std::to_string(m_dataset.locations.size()) + "\"";
    response.set_header("Cache-Control", "max-age=60");
    response.set_header("ETag", etag);
    response.set_header("Last-Modified", httpDate(m_started));
    response.set_header("X-Content-Type-Options", "nosniff");
    if (unchangedFor(request, etag, m_started)) {
        response.status = 304;
        return;
    }
    const std::string manifestUrl = m_publicUrl + "/api/v1/vozurive/$bulk-publish";
    if (request.matches[1].length() == 0) {
        response.set_content(m_slotFeed.manifest(manifestUrl, m_started), "application/json");
        return;
    }
    const auto output = SlotFeedPublisher::outputOf(request.matches[1].str());
    const std::size_t file = std::stoul(request.matches[2].str());
    if (!output || file >= m_slotFeed.files(*output)) {
        sendJson(response, 404, errorJson(404, "not_found", "the feed has no such file"));
        return;
    }
    // Streamed a few records at a time: a file of slots is made from the records as it is sent.
    response.set_chunked_content_provider("application/fhir+ndjson",
                                          [this, output = *output, range = m_slotFeed.records(*output, file)](
                                              size_t, httplib::DataSink &sink) mutable {
                                              std::string chunk;
                                              while (range.first < range.second && chunk.size() < 64 * 1024)
                                                  m_slotFeed.appendLines(chunk, output, range.first++);
                                              if (!chunk.empty() && !sink.write(chunk.data(), chunk.size()))
                                                  return false;
                                              if (range.first == range.second)
                                                  sink.done();
                                              return true;
                                          });
}

// A plain GET of one of the service's own paths is read and answered here, byte for byte as the
// library would (the library reads a request a byte at a time and writes each header field through
// printf, which made up most of the cost of a small answer), but for compressed bodies: the library
// compresses each answer anew with zlib, here libdeflate compresses an answer once while it repeats
// (GzipAnswerCache), to the same text once decompressed.
bool SearchServer::quickAnswer(std::string_view head, bool closeConnection, HttpConnections::Answer &answer,
                               bool &clientClosed) const
{
    const auto plain = PlainGet::read(head);
    if (!plain)
        return false;
    httplib::Request request;
    request.path = plain->path;
    const auto route = m_routes.find(request.path);
    if (route == m_routes.end())
        return false;
    startTiming();
    request.method = "GET";
    request.params = plain->parameters();
    httplib::Response response;
    try {
        route->second(request, response);
    } catch (...) {
        answerFailure(response, std::current_exception());
    }
    // The service's own paths answer JSON, which the library compresses when gzip is accepted.
    if (plain->gzipAccepted && response.get_header_value("Content-Type") == "application/json") {
        response.body = m_gzipAnswers.compressed(plain->target, response.body);
        response.set_header("Content-Encoding", "gzip");
    }
    clientClosed = plain->closeAsked;
    answer.head = plainAnswerHead(response, closeConnection || clientClosed, m_keepAlive);
    answer.body = std::move(response.body);
    logAnswer(request, response);
    return true;
}

void SearchServer::startTiming()
{
    requestStarted = std::chrono::steady_clock::now();
    requestTimed = true;
}

void SearchServer::logAnswer(const httplib::Request &request, const httplib::Response &response) const
{
    double millis = 0;
    if (requestTimed) {
        millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStarted)
                     .count();
        requestTimed = false;
    }
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.3f ms", millis);
    log(loggablePath(request.method) + " " + loggablePath(request.path) + " "
        + std::to_string(response.status) + " " + duration);
}

void SearchServer::answerFailure(httplib::Response &response, std::exception_ptr error) const
{
    std::string message = "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        message = e.what();
    } catch (...) { }
    log("error: " + message);
    sendJson(response, 500, errorJson(500, "internal_error", "the request could not be answered"));
}

void SearchServer::addRoutes()
{
    httplib::Server &server = *m_server;
    server.set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        startTiming();
        // The service's own paths are looked up at once; the library would try the pattern of
        // each route in turn.
        if (request.method == "GET" || request.method == "HEAD") {
            if (const auto route = m_routes.find(request.path); route != m_routes.end()) {
                route->second(request, response);
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_logger([this](const httplib::Request &request, const httplib::Response &response) {
        logAnswer(request, response);
    });
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request &, httplib::Response &response) {
            if (response.body.empty())
                sendJson(response, response.status, libraryErrorJson(response.status));
            return httplib::Server::HandlerResponse::Handled;
        }));
    server.set_exception_handler(
        [this](const httplib::Request &, httplib::Response &response, std::exception_ptr error) {
            answerFailure(response, std::move(error));
        });

    m_routes.emplace("/healthz", [this](const httplib::Request &, httplib::Response &response) {
        Json health { { "status", "ok" },
                      { "doctors", m_dataset.doctors.size() },
                      { "locations", m_dataset.locations.size() } };
        // Said only by a service that reads feeds, so that the answer of one that does not stays as it was.
        if (m_slotFeeds) {
            Json feeds = Json::array();
            for (const SlotFeedStatus &feed : m_slotFeeds())
                feeds.push_back(
                    { { "source", feed.source },
                      { "lastSuccess", feed.lastSuccess ? Json(isoUtc(*feed.lastSuccess)) : Json() },
                      { "lastError", feed.lastError.empty() ? Json() : Json(feed.lastError) } });
            health["slotFeeds"] = std::move(feeds);
        }
        sendJson(response, 200, health);
    });
    for (const auto &[path, kind] :
         { std::pair { "doctors", SearchKind::doctors }, std::pair { "locations", SearchKind::locations } }) {
        const SearchKind searchKind = kind;
        m_routes.emplace(std::string("/api/v1/vozurive/") + path + "/options",
                         [searchKind](const httplib::Request &request, httplib::Response &response) {
                             answer(response, [&] {
                                 QueryValues::parse(request.params, {});
                                 return SearchOptionsCatalog::optionsJson(searchKind);
                             });
                         });
        m_routes.emplace(std::string("/api/v1/vozurive/") + path,
                         [this, searchKind](const httplib::Request &request, httplib::Response &response) {
                             answer(response, [&] {
                                 const auto query = QueryValues::parse(
                                     request.params, SearchOptionsCatalog::parameters(searchKind));
                                 const auto ctx = context(SearchRequest::from(searchKind, query).origin);
                                 return searchKind == SearchKind::doctors ? m_doctors.run(query, ctx)
                                                                          : m_locations.run(query, ctx);
                             });
                         });
    }
    m_routes.emplace(
        "/api/v1/vozurive/typeahead", [this](const httplib::Request &request, httplib::Response &response) {
            answer(response, [&] {
                const auto query =
                    QueryValues::parse(request.params, SearchOptionsCatalog::typeaheadParameters());
                return m_typeahead.run(query, context(requestOrigin(query)));
            });
        });
    m_routes.emplace("/api/v1/vozurive/detail",
                     [this](const httplib::Request &request, httplib::Response &response) {
                         answer(response, [&] {
                             const auto query =
                                 QueryValues::parse(request.params, SearchOptionsCatalog::detailParameters());
                             return m_detail.run(query, context(requestOrigin(query)));
                         });
                     });
    m_routes.emplace("/api/v1/vozurive/slots",
                     [this](const httplib::Request &request, httplib::Response &response) {
                         answer(response, [&] {
                             return m_slotsLookup.run(
                                 QueryValues::parse(request.params, SearchOptionsCatalog::slotsParameters()),
                                 now().time_since_epoch().count());
                         });
                     });
    m_routes.emplace("/api/v1/vozurive/places",
                     [this](const httplib::Request &request, httplib::Response &response) {
                         answer(response, [&] {
                             return m_places.run(
                                 QueryValues::parse(request.params, SearchOptionsCatalog::placeParameters()));
                         });
                     });
    server.Get(
        R"(/api/v1/vozurive/\$bulk-publish(?:/(Location|Practitioner|Schedule|Slot)-([0-9]{1,9})\.ndjson)?)",
        [this](const httplib::Request &request, httplib::Response &response) {
            publishSlots(request, response);
        });
    server.Get(
        R"(/photos/(doctors|locations)/([A-Za-z0-9]{1,16})\.svg)",
        [this](const httplib::Request &request, httplib::Response &response) { photo(request, response); });

    const auto notAllowed = [](const httplib::Request &, httplib::Response &response) {
        response.set_header("Allow", "GET, HEAD");
        sendJson(response, 405, errorJson(405, "method_not_allowed", "only GET requests are answered"));
    };
    server.Post(".*", notAllowed);
    server.Put(".*", notAllowed);
    server.Patch(".*", notAllowed);
    server.Delete(".*", notAllowed);
    server.Options(".*", notAllowed);
}

} // namespace vozurive::service
