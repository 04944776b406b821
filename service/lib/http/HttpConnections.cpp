#include "http/HttpConnections.h"

#include "text/ServiceJson.h"
#include "text/TextFolding.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace vozurive::service {

using Clock = std::chrono::steady_clock;

struct HttpConnections::Connection
{
    int socket = -1;
    std::string remoteIp;
    int remotePort = 0;
    std::string localIp;
    int localPort = 0;
    std::string buffer; // received bytes that no request has read yet
    size_t scanned = 0; // how much of the buffer was searched for the end of the head
    std::optional<size_t> headEnd; // once the head has arrived: where it ends
    size_t bodyLength = 0; // body bytes to wait for after the head
    bool bodyDeclared = false; // the head announces a body, waited for or not
    bool receiving = false; // the next request has begun to arrive
    bool draining = false; // answered and closing: what still arrives is dropped
    size_t drained = 0;
    bool peerClosed = false; // the client sent its last byte
    Clock::time_point deadline;
    size_t answered = 0;

    // Forgets the request that was answered; the buffer starts with the next one.
    void nextRequest()
    {
        scanned = 0;
        headEnd.reset();
        bodyLength = 0;
        bodyDeclared = false;
        receiving = !buffer.empty();
    }
};

enum class HttpConnections::Arrival : uint8_t { partial, whole, headTooLarge, bareLineFeed };

namespace {

using Arrival = HttpConnections::Arrival;

// What a closing connection still reads and drops, at most.
constexpr size_t maxDrainedBytes = 1024 * 1024;

// Reads the header fields of a head that has arrived whole: removes its Range fields, offers the
// library gzip as the only compression, and tells how many body bytes to wait for. A body of
// unknown or refused length is not waited for: the request is answered (or refused) by the library
// as it is.
void readHead(HttpConnections::Connection &c, size_t maxBodyBytes)
{
    size_t end = *c.headEnd;
    size_t line = c.buffer.find("\r\n") + 2; // after the request line
    bool waitForBody = true;
    bool bodyDeclared = false;
    size_t length = 0;
    while (line + 2 < end) {
        const size_t lineEnd = c.buffer.find("\r\n", line);
        const std::string_view field(c.buffer.data() + line, lineEnd - line);
        const size_t colon = field.find(':');
        const std::string_view name = trimmed(field.substr(0, colon));
        const std::string_view value =
            colon == std::string_view::npos ? std::string_view() : trimmed(field.substr(colon + 1));
        // Puts another field (or none) in the place of this one.
        const auto replaceField = [&](std::string_view replacement) {
            std::string text(replacement);
            if (!text.empty())
                text += "\r\n";
            const size_t removed = lineEnd + 2 - line;
            c.buffer.replace(line, removed, text);
            end = end - removed + text.size();
            line += text.size();
        };
        if (equalsIgnoringAsciiCase(name, "range")) {
            replaceField({});
            continue;
        }
        if (equalsIgnoringAsciiCase(name, "accept-encoding")) {
            // The library would answer "br" with brotli at its highest quality, which takes some
            // hundred times as long as gzip: two seconds for a 1,000-row search. It compresses
            // with gzip when the field names gzip, as it always did.
            replaceField(value.find("gzip") == std::string_view::npos ? "" : "Accept-Encoding: gzip");
            continue;
        }
        if (equalsIgnoringAsciiCase(name, "content-length")) {
            const auto parsed = std::from_chars(value.data(), value.data() + value.size(), length);
            const bool valid = parsed.ec == std::errc() && parsed.ptr == value.data() + value.size();
            if (!valid || length > maxBodyBytes)
                waitForBody = false;
            bodyDeclared = bodyDeclared || !valid || length > 0;
        } else if (equalsIgnoringAsciiCase(name, "transfer-encoding")) {
            waitForBody = false;
            bodyDeclared = true;
        } else if (equalsIgnoringAsciiCase(name, "expect")) {
            waitForBody = false;
        }
        line = lineEnd + 2;
    }
    c.headEnd = end;
    c.bodyLength = waitForBody ? length : 0;
    c.bodyDeclared = bodyDeclared;
}

// Whether the buffer begins with a whole request.
Arrival arrival(HttpConnections::Connection &c, const ConnectionLimits &limits)
{
    if (!c.headEnd) {
        const size_t end = c.buffer.find("\r\n\r\n", c.scanned > 3 ? c.scanned - 3 : 0);
        // Lines end with CR LF; a head with a bare LF would never end for the library either.
        const size_t headBytes = end == std::string::npos ? c.buffer.size() : end + 4;
        for (size_t lf = c.buffer.find('\n', c.scanned); lf < headBytes; lf = c.buffer.find('\n', lf + 1)) {
            if (lf == 0 || c.buffer[lf - 1] != '\r')
                return Arrival::bareLineFeed;
        }
        if (end == std::string::npos) {
            c.scanned = c.buffer.size();
            return c.buffer.size() > limits.maxHeadBytes ? Arrival::headTooLarge : Arrival::partial;
        }
        if (end + 4 > limits.maxHeadBytes)
            return Arrival::headTooLarge;
        c.headEnd = end + 4;
        readHead(c, limits.maxBodyBytes);
    }
    return c.buffer.size() >= *c.headEnd + c.bodyLength ? Arrival::whole : Arrival::partial;
}

// Waits until the socket is ready for the events or the deadline passes. A socket in error counts
// as ready: the next read or write then tells what happened.
bool waitFor(int socket, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd entry { socket, events, 0 };
        const int ready = ::poll(&entry, 1, int(std::min<long long>(left, 1000 * 60)));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// Answers a request that will not be read, with the service's JSON error object, as far as the
// socket takes it at once; the connection is closed next.
void refuse(int socket, int status, const char *reason, const char *error, const char *message)
{
    const std::string body = Json { { "error", error }, { "message", message }, { "status", status } }.dump();
    const std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reason
        + "\r\nContent-Type: application/json\r\nCache-Control: no-store\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    [[maybe_unused]] const ssize_t sent =
        ::send(socket, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// One request's view of its connection: reads come from what has arrived, then from the socket
// until the request's deadline; writes go to the socket until the answer's deadline.
class ConnectionStream final : public httplib::Stream
{
public:
    ConnectionStream(HttpConnections::Connection &connection, const ConnectionLimits &limits)
        : m_connection(connection)
        , m_readDeadline(Clock::now() + limits.requestTimeout)
        , m_writeTimeout(limits.writeTimeout)
    { }

    bool is_readable() const override
    {
        return m_offset < m_connection.buffer.size() || waitFor(m_connection.socket, POLLIN, m_readDeadline);
    }

    bool is_writable() const override
    {
        return waitFor(m_connection.socket, POLLOUT, m_writeDeadline.value_or(Clock::now() + m_writeTimeout));
    }

    ssize_t read(char *ptr, size_t size) override
    {
        if (m_offset == m_connection.buffer.size() && !fill())
            return m_ended ? 0 : -1;
        const size_t count = std::min(size, m_connection.buffer.size() - m_offset);
        std::memcpy(ptr, m_connection.buffer.data() + m_offset, count);
        m_offset += count;
        return ssize_t(count);
    }

    // Small writes are gathered and sent together by the next large write or by flush(): the
    // head and body of a short answer then leave in one packet, with one system call.
    ssize_t write(const char *ptr, size_t size) override
    {
        if (m_failed)
            return -1;
        if (m_pending.size() + size <= gatherLimit) {
            m_pending.append(ptr, size);
            return ssize_t(size);
        }
        if (!flush() || !send(ptr, size))
            return -1;
        return ssize_t(size);
    }

    // Sends what write() gathered; false when the answer could not be sent.
    bool flush()
    {
        if (m_failed)
            return false;
        const bool sent = m_pending.empty() || send(m_pending.data(), m_pending.size());
        m_pending.clear();
        return sent;
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        ip = m_connection.remoteIp;
        port = m_connection.remotePort;
    }

    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        ip = m_connection.localIp;
        port = m_connection.localPort;
    }

    socket_t socket() const override { return m_connection.socket; }

    // Bytes of the buffer this request has read.
    size_t taken() const { return m_offset; }
    // Counts bytes of the buffer as read without copying them.
    void skip(size_t count) { m_offset = std::min(m_offset + count, m_connection.buffer.size()); }
    bool failed() const { return m_failed; }

private:
    static constexpr size_t gatherLimit = 16 * 1024;

    bool send(const char *ptr, size_t size)
    {
        if (!m_writeDeadline)
            m_writeDeadline = Clock::now() + m_writeTimeout;
        size_t sent = 0;
        while (sent < size) {
            const ssize_t count =
                ::send(m_connection.socket, ptr + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (count > 0) {
                sent += size_t(count);
            } else if (count < 0 && errno == EINTR) {
                continue;
            } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)
                       && waitFor(m_connection.socket, POLLOUT, *m_writeDeadline)) {
                continue;
            } else {
                m_failed = true;
                return false;
            }
        }
        return true;
    }

    // Adds bytes from the socket to the buffer; false at the end of the stream, on an error or
    // when the request's time is up.
    bool fill()
    {
        char chunk[16 * 1024];
        for (;;) {
            if (!waitFor(m_connection.socket, POLLIN, m_readDeadline)) {
                m_failed = true;
                return false;
            }
            const ssize_t count = ::recv(m_connection.socket, chunk, sizeof chunk, MSG_DONTWAIT);
            if (count > 0) {
                m_connection.buffer.append(chunk, size_t(count));
                return true;
            }
            if (count == 0) {
                m_ended = true;
                m_connection.peerClosed = true;
                return false;
            }
            if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
                m_failed = true;
                return false;
            }
        }
    }

    HttpConnections::Connection &m_connection;
    size_t m_offset = 0;
    Clock::time_point m_readDeadline;
    std::chrono::milliseconds m_writeTimeout;
    std::optional<Clock::time_point> m_writeDeadline;
    std::string m_pending; // written, not sent yet
    bool m_ended = false;
    bool m_failed = false;
};

// The address and port of one end of a socket, as getpeername() or getsockname() tell them.
template<typename Query> void socketAddress(int socket, Query query, std::string &ip, int &port)
{
    sockaddr_storage address {};
    socklen_t length = sizeof address;
    if (query(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto &ip4 = reinterpret_cast<const sockaddr_in &>(address);
        ::inet_ntop(AF_INET, &ip4.sin_addr, text, sizeof text);
        port = ntohs(ip4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto &ip6 = reinterpret_cast<const sockaddr_in6 &>(address);
        ::inet_ntop(AF_INET6, &ip6.sin6_addr, text, sizeof text);
        port = ntohs(ip6.sin6_port);
    }
    ip = text;
}

constexpr auto scanInterval = std::chrono::milliseconds(100);
// How long a worker with nothing else to do waits for a connection's next request.
constexpr auto nextRequestWait = std::chrono::milliseconds(1);

} // namespace

HttpConnections::HttpConnections(ConnectionLimits limits, Serve serve, QuickServe quickServe)
    : m_limits(limits)
    , m_serve(std::move(serve))
    , m_quickServe(std::move(quickServe))
{
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wakeup = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_epoll < 0 || m_wakeup < 0)
        throw std::system_error(errno, std::generic_category(), "cannot watch connections");
    epoll_event event {};
    event.events = EPOLLIN;
    event.data.ptr = nullptr; // the wake-up counter
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wakeup, &event);
    m_poller = std::thread([this] { pollLoop(); });
    for (size_t i = 0; i < std::max<size_t>(1, m_limits.workers); ++i)
        m_workers.emplace_back([this] { workLoop(); });
}

HttpConnections::~HttpConnections()
{
    shutdown();
}

void HttpConnections::add(int socket)
{
    if (m_stopping || m_open >= m_limits.maxConnections) {
        refuse(socket, 503, "Service Unavailable", "unavailable",
               "the service takes no more connections now");
        ::close(socket);
        return;
    }
    ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
    const int yes = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
    socketAddress(socket, ::getpeername, connection->remoteIp, connection->remotePort);
    socketAddress(socket, ::getsockname, connection->localIp, connection->localPort);
    ++m_open;
    watch(std::move(connection));
}

void HttpConnections::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    wake();
    m_poller.join();
    {
        std::lock_guard lock(m_mutex);
        m_workEnded = true;
    }
    m_readyChanged.notify_all();
    for (std::thread &worker : m_workers)
        worker.join();
    ::close(m_epoll);
    ::close(m_wakeup);
}

void HttpConnections::wake()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeup, &one, sizeof one);
}

// Hands a connection to the poll thread, which waits for its next request.
void HttpConnections::watch(std::unique_ptr<Connection> connection)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_pollEnded) {
            m_toWatch.push_back(std::move(connection));
            connection = nullptr;
        }
    }
    if (connection)
        close(std::move(connection));
    else
        wake();
}

void HttpConnections::dispatch(std::unique_ptr<Connection> connection)
{
    {
        std::lock_guard lock(m_mutex);
        m_ready.push_back(std::move(connection));
    }
    m_readyChanged.notify_one();
}

void HttpConnections::close(std::unique_ptr<Connection> connection)
{
    ::close(connection->socket);
    --m_open;
}

void HttpConnections::pollLoop()
{
    std::array<epoll_event, 128> events {};
    auto nextScan = Clock::now() + scanInterval;
    for (;;) {
        const int timeout = m_waiting.empty() ? -1 : int(scanInterval.count());
        const int count = ::epoll_wait(m_epoll, events.data(), int(events.size()), timeout);
        for (int i = 0; i < count; ++i) {
            if (!events[size_t(i)].data.ptr) {
                uint64_t ignored = 0;
                [[maybe_unused]] const ssize_t read = ::read(m_wakeup, &ignored, sizeof ignored);
                continue;
            }
            const auto found = m_waiting.find(static_cast<Connection *>(events[size_t(i)].data.ptr));
            if (found == m_waiting.end())
                continue;
            receive(found->second);
            if (!found->second)
                m_waiting.erase(found);
        }

        std::vector<std::unique_ptr<Connection>> arrived;
        bool stopping = false;
        {
            std::lock_guard lock(m_mutex);
            arrived.swap(m_toWatch);
            stopping = m_stopping;
            m_pollEnded = stopping;
        }
        if (stopping) {
            // Nothing waiting for a request is in flight: close it all at once.
            for (auto &connection : arrived)
                close(std::move(connection));
            for (auto &[key, connection] : m_waiting)
                close(std::move(connection));
            m_waiting.clear();
            return;
        }
        const auto now = Clock::now();
        for (auto &connection : arrived) {
            // Part of the next request may have come with the last one.
            connection->deadline = now
                + (connection->draining        ? m_limits.lingerTimeout
                       : connection->receiving ? m_limits.requestTimeout
                                               : m_limits.idleTimeout);
            epoll_event event {};
            event.events = EPOLLIN | EPOLLRDHUP;
            event.data.ptr = connection.get();
            if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, connection->socket, &event) != 0) {
                close(std::move(connection));
                continue;
            }
            Connection *key = connection.get();
            m_waiting.emplace(key, std::move(connection));
        }
        if (now >= nextScan) {
            nextScan = now + scanInterval;
            for (auto it = m_waiting.begin(); it != m_waiting.end();) {
                if (it->second->deadline <= now) {
                    close(std::move(it->second));
                    it = m_waiting.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
}

// Adds what the client has sent to the connection's buffer, without waiting. False when the
// connection failed.
bool HttpConnections::readArrived(Connection &c)
{
    char chunk[16 * 1024];
    for (;;) {
        const ssize_t count = ::recv(c.socket, chunk, sizeof chunk, MSG_DONTWAIT);
        if (count > 0) {
            if (!c.receiving) {
                c.receiving = true;
                c.deadline = Clock::now() + m_limits.requestTimeout;
            }
            c.buffer.append(chunk, size_t(count));
            // A short read took all there was (more makes the socket readable again), and a
            // buffer this large is enough to decide.
            if (size_t(count) < sizeof chunk
                || c.buffer.size() > m_limits.maxHeadBytes + m_limits.maxBodyBytes)
                return true;
        } else if (count == 0) {
            c.peerClosed = true;
            return true;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

void HttpConnections::refuseHead(std::unique_ptr<Connection> connection, Arrival arrival)
{
    if (arrival == Arrival::headTooLarge)
        refuse(connection->socket, 431, "Request Header Fields Too Large", "header_too_large",
               "the request's header is too large");
    else
        refuse(connection->socket, 400, "Bad Request", "bad_request",
               "the request's lines must end with CR LF");
    closeAnswered(std::move(connection), true);
}

void HttpConnections::closeAnswered(std::unique_ptr<Connection> connection, bool inputLeft)
{
    char byte = 0;
    if (!inputLeft && ::recv(connection->socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) {
        close(std::move(connection));
        return;
    }
    // The answer leaves first, followed by the end of the stream; the poll thread drops what the
    // client still sends until it closes too, the time is up or it has sent too much.
    ::shutdown(connection->socket, SHUT_WR);
    connection->draining = true;
    connection->receiving = false;
    connection->buffer.clear();
    watch(std::move(connection));
}

bool HttpConnections::drain(Connection &c)
{
    char chunk[16 * 1024];
    for (;;) {
        const ssize_t count = ::recv(c.socket, chunk, sizeof chunk, MSG_DONTWAIT);
        if (count > 0) {
            c.drained += size_t(count);
            if (c.drained > maxDrainedBytes)
                return false;
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }
}

// Takes what the client sent. The connection is moved away (and the pointer left empty) when its
// request is whole or when it was closed.
void HttpConnections::receive(std::unique_ptr<Connection> &connection)
{
    Connection &c = *connection;
    if (c.draining) {
        if (!drain(c))
            close(std::move(connection));
        return;
    }
    if (!readArrived(c)) {
        close(std::move(connection));
        return;
    }
    switch (const Arrival arrived = arrival(c, m_limits)) {
    case Arrival::whole:
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, c.socket, nullptr);
        dispatch(std::move(connection));
        return;
    case Arrival::headTooLarge:
    case Arrival::bareLineFeed:
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, c.socket, nullptr);
        refuseHead(std::move(connection), arrived);
        return;
    case Arrival::partial:
        if (c.peerClosed)
            close(std::move(connection));
        return;
    }
}

bool HttpConnections::othersWaiting()
{
    std::lock_guard lock(m_mutex);
    return !m_ready.empty() || m_stopping;
}

void HttpConnections::workLoop()
{
    for (;;) {
        std::unique_ptr<Connection> connection;
        {
            std::unique_lock lock(m_mutex);
            m_readyChanged.wait(lock, [this] { return !m_ready.empty() || m_workEnded; });
            if (m_ready.empty())
                return;
            connection = std::move(m_ready.front());
            m_ready.pop_front();
        }
        answer(std::move(connection));
    }
}

// Answers the request that has arrived, and any further one that has arrived whole behind it;
// then the connection waits for its next request or is closed.
void HttpConnections::answer(std::unique_ptr<Connection> connection)
{
    for (;;) {
        Connection &c = *connection;
        // A body that was not waited for (too large, chunked) may be left unread by the answer, and
        // then nothing tells where the next request starts.
        const bool last = m_stopping || c.peerClosed || c.answered + 1 >= m_limits.maxRequestsPerConnection
            || (c.bodyDeclared && c.bodyLength == 0);
        bool clientClosed = false;
        bool usable = false;
        bool sent = false;
        size_t taken = 0;
        {
            ConnectionStream stream(c, m_limits);
            try {
                Answer quick;
                if (c.bodyLength == 0 && m_quickServe
                    && m_quickServe(std::string_view(c.buffer).substr(0, *c.headEnd), last, quick,
                                    clientClosed)) {
                    stream.write(quick.head.data(), quick.head.size());
                    stream.write(quick.body.data(), quick.body.size());
                    stream.skip(*c.headEnd);
                    usable = true;
                } else {
                    usable = m_serve(stream, last, clientClosed);
                }
                // Whatever the answer wrote leaves, also when the connection ends with it.
                sent = stream.flush();
                usable = sent && usable;
            } catch (...) {
                usable = false;
            }
            sent = sent && !stream.failed();
            usable = usable && sent;
            taken = stream.taken();
        }
        ++c.answered;
        // A body the answer did not read (a GET's): dropped when it has arrived whole.
        bool bodyLeft = c.bodyDeclared && taken <= *c.headEnd;
        if (bodyLeft && c.bodyLength > 0) {
            taken = *c.headEnd + c.bodyLength;
            bodyLeft = false;
        }
        if (!usable || clientClosed || last || m_stopping || bodyLeft) {
            if (sent)
                closeAnswered(std::move(connection), bodyLeft || c.buffer.size() > taken);
            else
                close(std::move(connection));
            return;
        }
        c.buffer.erase(0, taken);
        c.nextRequest();
        Arrival next = arrival(c, m_limits);
        // A worker that no other request waits for gives the client a moment to ask again: a
        // client that does so at once (a typeahead, a list loading page by page) is then answered
        // here, without handing the connection to the poll thread and back.
        if (next == Arrival::partial && !c.receiving && !othersWaiting()
            && waitFor(c.socket, POLLIN, Clock::now() + nextRequestWait)) {
            if (!readArrived(c)) {
                close(std::move(connection));
                return;
            }
            next = arrival(c, m_limits);
        }
        switch (next) {
        case Arrival::whole:
            continue;
        case Arrival::headTooLarge:
        case Arrival::bareLineFeed:
            refuseHead(std::move(connection), next);
            return;
        case Arrival::partial:
            if (c.peerClosed)
                close(std::move(connection));
            else
                watch(std::move(connection));
            return;
        }
    }
}

} // namespace vozurive::service
