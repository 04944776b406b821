#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
} // namespace httplib

namespace vozurive::test {

// A real HTTP server on 127.0.0.1 (a free port) that answers GET requests as a test scripts them,
// and records every request it receives. Paths without a script answer 404.
class ScriptedHttpServer
{
public:
    struct Response
    {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        std::chrono::milliseconds delay { 0 };
        std::vector<std::pair<std::string, std::string>> headers {}; // extra headers, such as Location
    };

    struct RecordedRequest
    {
        std::string path;
        std::string target; // path and raw query string as sent
        std::multimap<std::string, std::string> headers; // names in lower case

        std::string header(const std::string &name) const;
    };

    using Handler = std::function<Response(const RecordedRequest &)>;

    ScriptedHttpServer();
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer &) = delete;
    ScriptedHttpServer &operator=(const ScriptedHttpServer &) = delete;

    void on(const std::string &path, Response response);
    void on(const std::string &path, Handler handler);

    // "http://127.0.0.1:PORT", without a trailing slash.
    QString baseUrl() const;
    int port() const { return m_port; }

    // Stops listening, so that connections are refused as if the service were down, and listens on
    // the same port again. The scripts and the recorded requests are kept.
    void goDown();
    void comeBack();

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsTo(const std::string &path) const;
    void clearRequests();

private:
    void serve();
    void shutDown();

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, Handler> m_handlers;
    std::vector<RecordedRequest> m_requests;
};

} // namespace vozurive::test
