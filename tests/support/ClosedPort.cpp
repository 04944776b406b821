/*
 * Reserves a loopback port by binding a TCP socket without ever calling listen, and holds it until
 * destruction.
 */
#include "ClosedPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vozurive::test {

ClosedPort::ClosedPort()
    : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
{
    // The port stays 0, so bind lets the system choose a free one and getsockname then tells
    // which.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
        || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        // The destructor does not run when the constructor throws, so the socket is closed here.
        if (m_socket >= 0)
            ::close(m_socket);
        throw std::runtime_error("ClosedPort: cannot bind a loopback port");
    }
    m_port = ntohs(address.sin_port);
}

ClosedPort::~ClosedPort()
{
    ::close(m_socket);
}

QString ClosedPort::baseUrl() const
{
    return u"http://127.0.0.1:%1"_s.arg(m_port);
}

} // namespace vozurive::test
