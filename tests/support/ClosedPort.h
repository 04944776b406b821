#pragma once

#include <QString>

namespace vozurive::test {

// A loopback port on which nothing listens, so a connection to it is refused at once. The port stays
// bound (without listening) while this lives, so the system never hands it out as the source port
// of an outgoing connection, which would make a client connect to itself and wait forever.
class ClosedPort
{
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort &) = delete;
    ClosedPort &operator=(const ClosedPort &) = delete;

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:PORT"
    QString baseUrl() const;

private:
    int m_socket = -1;
    quint16 m_port = 0;
};

} // namespace vozurive::test
