#include "ui/platform/RunningInstance.h"

#include "core/log/CustomLogger.h"
#include "core/log/ErrorGuard.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace vozurive {

namespace {

constexpr qsizetype headerBytes = 4;
constexpr qsizetype frameLimit = headerBytes + RunningInstance::maxMessageBytes;
// The listener's answer once it has taken a message (ASCII ACK).
constexpr char acknowledgement = '\x06';
// How long listen() waits to learn whether a socket file left behind still has a listener.
constexpr int probeTimeoutMs = 500;

QString socketPathFor(const QString &name)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime + u"/vozurive-"_s + name + u".socket"_s;
    // Without a runtime folder the socket goes where Qt places a plain server name, the temporary
    // folder. Other users share that folder, so the name carries the user id, the socket is still
    // created user-only (UserAccessOption), and handOff() talks only to a socket this user owns.
    return QDir::tempPath() + u"/vozurive-"_s + name + u'-' + QString::number(::geteuid()) + u".socket"_s;
}

// Whether something exists at the path (not following a symbolic link) and, if so, its status.
bool statPath(const QString &path, struct stat &info)
{
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

int remainingMs(const QDeadlineTimer &deadline)
{
    return int(std::max<qint64>(0, deadline.remainingTime()));
}

} // namespace

RunningInstance::RunningInstance(QString name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
{
    static const QRegularExpression plainName(u"^[A-Za-z0-9._-]{1,64}$"_s);
    if (plainName.match(m_name).hasMatch())
        m_path = socketPathFor(m_name);
    else
        m_error = u"The instance name is not 1 to 64 letters, digits, '-', '_' or '.'"_s;
}

RunningInstance::~RunningInstance()
{
    // The server closes (and removes its socket file) while the lock still keeps the name, so a start
    // that takes the name next never loses its own socket file to this one's clean-up.
    for (QLocalSocket *peer : m_received.keys())
        QObject::disconnect(peer, nullptr, this, nullptr);
    m_received.clear();
    m_server.reset();
    m_lock.reset();
}

bool RunningInstance::fail(const QString &error)
{
    m_error = error;
    return false;
}

bool RunningInstance::isListening() const
{
    return m_server && m_server->isListening();
}

bool RunningInstance::handOff(const QString &message, int timeoutMs)
{
    if (m_path.isEmpty())
        return false;
    const QByteArray bytes = message.toUtf8();
    if (bytes.size() > maxMessageBytes)
        return fail(u"The message is longer than %1 bytes"_s.arg(maxMessageBytes));
    struct stat info;
    if (!statPath(m_path, info))
        return fail(u"No window listens at "_s + m_path);
    if (!S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid())
        return fail(m_path + u" is not a socket of this user"_s);

    const QDeadlineTimer deadline(std::max(0, timeoutMs));
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(remainingMs(deadline)))
        return fail(u"No window listens at "_s + m_path + u": "_s + socket.errorString());

    QByteArray frame(headerBytes, Qt::Uninitialized);
    qToBigEndian(quint32(bytes.size()), frame.data());
    frame += bytes;
    if (socket.write(frame) != frame.size())
        return fail(u"The message was not sent: "_s + socket.errorString());
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remainingMs(deadline)))
            return fail(u"The message was not sent: "_s + socket.errorString());
    }
    while (socket.bytesAvailable() == 0) {
        if (!socket.waitForReadyRead(remainingMs(deadline)))
            return fail(u"The window did not take the message: "_s + socket.errorString());
    }
    char answer = 0;
    if (!socket.getChar(&answer) || answer != acknowledgement)
        return fail(u"The window answered something other than that it took the message"_s);
    socket.disconnectFromServer();
    return true;
}

bool RunningInstance::listen()
{
    if (isListening())
        return true;
    if (m_path.isEmpty())
        return false;

    // The lock says which start owns the name; QLockFile takes over a lock whose process is gone.
    auto lock = std::make_unique<QLockFile>(m_path + u".lock"_s);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            return fail(u"Another instance listens at "_s + m_path);
        return fail(u"The lock file "_s + m_path + u".lock cannot be created"_s);
    }

    // A socket file that outlived the lock's owner was left by a crashed instance, unless it still
    // takes connections (a live instance that lost its lock file), which is left alone.
    struct stat info;
    if (statPath(m_path, info)) {
        QLocalSocket probe;
        probe.connectToServer(m_path);
        if (probe.waitForConnected(probeTimeoutMs)) {
            probe.abort();
            return fail(u"Another instance listens at "_s + m_path);
        }
        if (!QLocalServer::removeServer(m_path))
            return fail(u"The stale socket file "_s + m_path + u" cannot be removed"_s);
    }

    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->setMaxPendingConnections(int(maxPeers));
    server->setListenBacklogSize(int(maxPeers) * 2);
    if (!server->listen(m_path))
        return fail(u"Cannot listen at "_s + m_path + u": "_s + server->errorString());
    connect(server.get(), &QLocalServer::newConnection, this,
            [this] { guarded(u"Accepting a later start's connection"_s, [this] { acceptPeers(); }); });
    m_server = std::move(server);
    m_lock = std::move(lock);
    m_error.clear();
    return true;
}

void RunningInstance::acceptPeers()
{
    while (QLocalSocket *peer = m_server->nextPendingConnection()) {
        if (m_received.size() >= maxPeers) {
            clog().info(u"A later start's connection was refused: too many connections at once"_s);
            peer->abort();
            peer->deleteLater();
            continue;
        }
        m_received.insert(peer, QByteArray());
        connect(peer, &QLocalSocket::readyRead, this,
                [this, peer] { guarded(u"Reading a later start's message"_s, [&] { readPeer(peer); }); });
        connect(peer, &QLocalSocket::disconnected, this, [this, peer] {
            guarded(u"Closing a later start's connection"_s,
                    [&] { dropPeer(peer, u"it closed the connection before sending a whole message"_s); });
        });
        // The whole message must arrive in time, however slowly it trickles in.
        QTimer::singleShot(peerTimeout, peer, [this, peer] {
            guarded(u"Timing out a later start's connection"_s,
                    [&] { dropPeer(peer, u"no whole message within %1 ms"_s.arg(peerTimeout.count())); });
        });
    }
}

void RunningInstance::readPeer(QLocalSocket *peer)
{
    const auto found = m_received.find(peer);
    if (found == m_received.end())
        return;
    QByteArray &received = *found;
    // Never more than one byte past the largest frame is read: that byte alone says it is too long.
    received += peer->read(frameLimit + 1 - received.size());
    if (received.size() < headerBytes)
        return;
    const quint32 length = qFromBigEndian<quint32>(received.constData());
    if (length > quint32(maxMessageBytes)) {
        dropPeer(peer, u"a message longer than %1 bytes"_s.arg(maxMessageBytes));
        return;
    }
    const qsizetype frame = headerBytes + qsizetype(length);
    if (received.size() < frame)
        return;
    if (received.size() > frame || peer->bytesAvailable() > 0) {
        dropPeer(peer, u"bytes after its message"_s);
        return;
    }
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(QByteArrayView(received).sliced(headerBytes));
    if (decoder.hasError()) {
        dropPeer(peer, u"a message that is not valid UTF-8"_s);
        return;
    }

    m_received.erase(found);
    QObject::disconnect(peer, nullptr, this, nullptr);
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    peer->write(&acknowledgement, 1);
    peer->flush();
    peer->disconnectFromServer();
    // Handed on from the event loop rather than from inside the socket's own signal, so a receiver
    // may do anything, even delete this object.
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            guarded(u"Handing on a later start's message"_s, [&] { emit messageReceived(text); });
        },
        Qt::QueuedConnection);
}

void RunningInstance::dropPeer(QLocalSocket *peer, const QString &reason)
{
    if (m_received.remove(peer))
        clog().info(u"A later start's message was refused: "_s + reason);
    QObject::disconnect(peer, nullptr, this, nullptr);
    peer->abort();
    peer->deleteLater();
}

} // namespace vozurive
