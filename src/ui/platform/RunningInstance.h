#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace vozurive {

using namespace Qt::StringLiterals;

// One running window per user: the first start listens on a local socket in the user's runtime
// folder, and a later start (opened with a link) hands its link to that window and exits.
//
// On the wire a later start sends one message, a 4-byte big-endian length followed by that many
// bytes of UTF-8, and the listener answers one acknowledging byte once it has taken the message.
// The listener reads every peer asynchronously and drops, without a signal, a peer that sends more
// than maxMessageBytes, bytes after its message, invalid UTF-8, or no complete message within
// peerTimeout; at most maxPeers are served at once and any further peer is dropped on arrival.
class RunningInstance : public QObject
{
    Q_OBJECT

public:
    // Longest message in bytes (a link is at most about a hundred characters).
    static constexpr qsizetype maxMessageBytes = 4096;
    // Peers served at the same time; one more is dropped as it connects.
    static constexpr qsizetype maxPeers = 4;
    // Time a peer has, from connecting, to send its whole message.
    static constexpr std::chrono::milliseconds peerTimeout { 2000 };

    // `name` identifies the program for this user: 1 to 64 ASCII letters, digits, '-', '_' or '.'
    // (tests pass their own unique name). Nothing is opened until handOff() or listen().
    explicit RunningInstance(QString name = u"vozurive"_s, QObject *parent = nullptr);
    ~RunningInstance() override;

    // Sends `message` (a link's text; the empty text asks the window only to come forward) to a
    // window of this user that is already listening. True when one took it (it answered that it
    // received it) within `timeoutMs`; false when none listens, it did not answer in time, or the
    // message is longer than maxMessageBytes in UTF-8. Blocks for up to `timeoutMs`: call it at
    // start-up before any window exists, never from an event loop (and never on the thread of a
    // listening instance, which could not answer while it waits).
    bool handOff(const QString &message, int timeoutMs = 2000);

    // Starts listening for later starts' messages; false (with errorString()) when another instance
    // already listens or the socket cannot be created. Removes a stale socket file left by a
    // crashed instance (one that refuses connections) before listening; asking whether a socket
    // file left behind still takes connections may block for half a second, so call it at start-up.
    bool listen();
    bool isListening() const;

    // Why the last handOff() or listen() failed.
    QString errorString() const { return m_error; }

    // The server's full socket path, for the log and tests.
    QString serverName() const { return m_path; }

signals:
    // One message of a later start, as text. Emitted on the thread of this object (the UI thread).
    void messageReceived(const QString &message);

private:
    void acceptPeers();
    void readPeer(QLocalSocket *peer);
    void dropPeer(QLocalSocket *peer, const QString &reason);
    bool fail(const QString &error);

    QString m_name;
    QString m_path;
    QString m_error;
    std::unique_ptr<QLockFile> m_lock;
    // What each peer has sent so far.
    QHash<QLocalSocket *, QByteArray> m_received;
    // Declared last: the server (and its peers) go before the lock and the buffers.
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace vozurive
