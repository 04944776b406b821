/*
 * Runs a real HTTP server on a loopback port in its own thread and answers GET requests from a
 * table of handlers keyed by path. Each request is recorded before its handler is looked up, so
 * unanswered ones are recorded too. The handlers and the record are shared between the test's
 * thread and the server's workers, under one mutex. The server can go down and come back on the
 * same port, with handlers and records kept.
 */
#include "ScriptedHttpServer.h"

#include <httplib.h>

#include <cctype>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vozurive::test {
namespace {

std::string lowerCase(std::string text)
{
    // tolower is undefined for negative values, which a plain char above 127 may have, hence the
    // cast.
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::string ScriptedHttpServer::RecordedRequest::header(const std::string &name) const
{
    // Names are stored in lower case, so "Accept" and "ACCEPT" find the same entry. A missing
    // header gives an empty string, like an empty one.
    const auto found = headers.find(lowerCase(name));
    return found == headers.end() ? std::string() : found->second;
}

ScriptedHttpServer::ScriptedHttpServer()
    : m_server(std::make_unique<httplib::Server>())
{
    m_server->Get(R"(/.*)", [this](const httplib::Request &request, httplib::Response &reply) {
        RecordedRequest recorded { request.path, request.target, {} };
        for (const auto &[key, value] : request.headers)
            recorded.headers.emplace(lowerCase(key), value);
        Handler handler;
        {
            // Held only to record the request and copy the handler. The handler runs after the
            // lock is released, so it may be slow or call on() without blocking other requests or
            // itself.
            std::lock_guard lock(m_mutex);
            m_requests.push_back(recorded);
            // The path has no query, so a handler for "/a" also answers "/a?x=1"; the query stays
            // in the recorded target.
            const auto found = m_handlers.find(request.path);
            if (found != m_handlers.end())
                handler = found->second;
        }
        if (!handler) {
            reply.status = 404;
            reply.set_content(R"({"error":"not found"})", "application/json");
            return;
        }
        const Response response = handler(recorded);
        // Delays only this worker, for example to make a client reach its timeout.
        if (response.delay.count() > 0)
            std::this_thread::sleep_for(response.delay);
        reply.status = response.status;
        for (const auto &[name, value] : response.headers)
            reply.set_header(name, value);
        reply.set_content(response.body, response.contentType.c_str());
    });
    // One request per connection: a client that keeps its connection open would otherwise hold a
    // worker for the keep-alive timeout and delay stop() by seconds.
    m_server->set_keep_alive_max_count(1);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("ScriptedHttpServer: cannot bind to 127.0.0.1");
    serve();
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    shutDown();
}

void ScriptedHttpServer::serve()
{
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() before the accept loop runs would be lost and the destructor would wait forever.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The socket already listens after binding, so early requests wait in its backlog.
}

void ScriptedHttpServer::shutDown()
{
    // May run twice, as when the destructor follows goDown(); the thread is then no longer
    // joinable and the join is skipped.
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

void ScriptedHttpServer::goDown()
{
    shutDown();
}

void ScriptedHttpServer::comeBack()
{
    // A joinable thread means the server is still up, so there is nothing to do.
    if (m_thread.joinable())
        return;
    // The same port again, so that a base URL handed out earlier stays valid.
    if (!m_server->bind_to_port("127.0.0.1", m_port))
        throw std::runtime_error("ScriptedHttpServer: cannot listen on its port again");
    serve();
}

void ScriptedHttpServer::on(const std::string &path, Response response)
{
    on(path, [response](const RecordedRequest &) { return response; });
}

void ScriptedHttpServer::on(const std::string &path, Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_handlers[path] = std::move(handler);
}

QString ScriptedHttpServer::baseUrl() const
{
    return u"http://127.0.0.1:%1"_s.arg(m_port);
}

std::vector<ScriptedHttpServer::RecordedRequest> ScriptedHttpServer::requests() const
{
    // Returns a copy made under the lock, so the caller can go through it while new requests
    // arrive.
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<ScriptedHttpServer::RecordedRequest> ScriptedHttpServer::requestsTo(const std::string &path) const
{
    std::vector<RecordedRequest> matching;
    for (const RecordedRequest &request : requests()) {
        if (request.path == path)
            matching.push_back(request);
    }
    return matching;
}

void ScriptedHttpServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

} // namespace vozurive::test
