#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace httplib {
class Stream;
}

namespace vozurive::service {

// What one connection may take from the service.
struct ConnectionLimits
{
    size_t workers = 16; // threads that answer requests that have arrived whole
    std::chrono::milliseconds idleTimeout { 5000 }; // a connection waiting for its next request
    std::chrono::milliseconds requestTimeout { 5000 }; // a request, from its first byte to its last
    std::chrono::milliseconds writeTimeout { 10000 }; // an answer, from its first byte to its last
    size_t maxRequestsPerConnection = 1000;
    size_t maxConnections = 2048;
    size_t maxHeadBytes = 16 * 1024;
    size_t maxBodyBytes = 64 * 1024;
    // A connection closed while its client may still be sending: how long what it sends is read
    // and dropped before the connection is closed.
    std::chrono::milliseconds lingerTimeout { 2000 };
};

// The connections of an HTTP server. A connection waits for its request in one poll thread, where
// an idle or slow client costs no worker: only a request that has arrived whole (head and body) is
// handed to a worker thread, and a connection that then stays open goes back to waiting. Idle
// connections are closed after `idleTimeout`, requests that do not arrive whole within
// `requestTimeout` after their first byte are dropped with their connection, and writing an answer
// stops after `writeTimeout`.
//
// A request whose head has a line ending in a bare LF is refused with 400 and the JSON error object:
// the HTTP library reads no such request. A body that a request does not read (a GET with a body)
// is dropped when it has arrived whole; a larger or chunked one ends the connection after the
// answer. A connection closed while the client may still be sending is shut for writing first and
// what still arrives is dropped for a moment: closing it with unread bytes would reset it, which can
// destroy the answer before the client has read it.
//
// The service answers whole bodies only: Range headers are removed from a request before it is
// read, so a small request can never ask for a large answer made of many ranges. It compresses
// answers with gzip only (when the client accepts it): the library's brotli is far too slow.
class HttpConnections
{
public:
    // Reads one request from the stream and writes its answer. `closeConnection` asks the answer to
    // say "Connection: close"; `clientClosed` is set when the client asked for that. False when the
    // connection cannot be used any more.
    using Serve = std::function<bool(httplib::Stream &stream, bool closeConnection, bool &clientClosed)>;
    // An answer's status line and header fields, and its body.
    struct Answer
    {
        std::string head;
        std::string body;
    };
    // Answers a request that has no body from its head alone, when it can: fills `answer` and
    // returns true. False leaves the request to `Serve`.
    using QuickServe =
        std::function<bool(std::string_view head, bool closeConnection, Answer &answer, bool &clientClosed)>;

    HttpConnections(ConnectionLimits limits, Serve serve, QuickServe quickServe = {});
    ~HttpConnections();
    HttpConnections(const HttpConnections &) = delete;
    HttpConnections &operator=(const HttpConnections &) = delete;

    // Takes over an accepted socket.
    void add(int socket);

    // Stops: closes every connection that waits for a request at once, answers the requests that
    // have arrived (with "Connection: close"), closes their connections and ends the threads.
    // Returns when all of that is done.
    void shutdown();

    size_t openConnections() const { return m_open.load(); }

    struct Connection;
    enum class Arrival : uint8_t;

private:
    void pollLoop();
    void workLoop();
    bool readArrived(Connection &connection);
    void receive(std::unique_ptr<Connection> &connection);
    // Answers a request whose head cannot be read (431 when it is too large, 400 when a line ends in
    // a bare LF) and closes its connection.
    void refuseHead(std::unique_ptr<Connection> connection, Arrival arrival);
    // Closes a connection whose answer has been sent; `inputLeft`: the client may still be sending.
    void closeAnswered(std::unique_ptr<Connection> connection, bool inputLeft);
    // Reads and drops what a closing connection still receives; false when it is done.
    bool drain(Connection &connection);
    // Whether a request waits for a worker, or the service stops.
    bool othersWaiting();
    void watch(std::unique_ptr<Connection> connection);
    void dispatch(std::unique_ptr<Connection> connection);
    void answer(std::unique_ptr<Connection> connection);
    void close(std::unique_ptr<Connection> connection);
    void wake();

    const ConnectionLimits m_limits;
    const Serve m_serve;
    const QuickServe m_quickServe;
    int m_epoll = -1;
    int m_wakeup = -1;
    std::atomic<size_t> m_open { 0 };
    std::atomic<bool> m_stopping { false };

    std::mutex m_mutex;
    std::condition_variable m_readyChanged;
    std::deque<std::unique_ptr<Connection>> m_ready; // requests that have arrived whole
    std::vector<std::unique_ptr<Connection>> m_toWatch; // new and kept-alive connections
    bool m_pollEnded = false;
    bool m_workEnded = false;

    // Owned by the poll thread.
    std::unordered_map<Connection *, std::unique_ptr<Connection>> m_waiting;

    std::thread m_poller;
    std::vector<std::thread> m_workers;
    bool m_shutDown = false;
};

} // namespace vozurive::service
