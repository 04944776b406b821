/*
 * Tests how a later start of the program hands its message to the window already running, over a
 * local socket. The listening RunningInstance lives in the test's thread and reports through
 * messageReceived, while deliver sends from a worker thread, so that both ends can make progress
 * in one process. Raw sockets send broken frames, leave stale socket files and play a server that
 * never answers; one test runs this same program as a child process and kills it. Sockets lie in a
 * temporary runtime folder, which initTestCase has to set before an instance is made, and
 * uniqueName keeps the tests' sockets apart.
 */
#include "support/LogCapture.h"
#include "ui/platform/RunningInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>
#include <QtEndian>
#include <cstdio>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

// Set in the environment of a copy of this program that plays a running window in its own process.
constexpr char childVariable[] = "VOZURIVE_TEST_LISTEN_AS";

// The process id keeps parallel runs apart and the counter keeps the tests of one run apart. The
// result holds only letters, digits and hyphens, so it passes the rule for names that
// nameIsAPlainWord checks. The counter is not guarded; call this from the test's thread.
QString uniqueName()
{
    static int counter = 0;
    return u"tst-%1-%2"_s.arg(QCoreApplication::applicationPid()).arg(++counter);
}

// Hands a message off from another thread, as a later start does from its own process; the
// listener in the test's thread answers while the test waits here with its event loop running.
bool deliver(const QString &name, const QString &message)
{
    // Name and message are captured by value because the worker may outlive this call when the
    // wait below gives up. The instance is made inside the worker, so its socket belongs to the
    // thread that uses it.
    QFuture<bool> future = QtConcurrent::run([name, message] {
        RunningInstance later(name);
        return later.handOff(message, 5000);
    });
    // The wait is longer than the 5 seconds given to handOff, so a hand-off that times out can
    // still report its own failure. result() would block on an unfinished future, hence the order
    // of the two conditions.
    return QTest::qWaitFor([&] { return future.isFinished(); }, 10000) && future.result();
}

// Builds what goes over the wire: four bytes of length, most significant first, then the body. The
// length is a parameter of its own so that a test can announce more than it sends;
// frame("vozurive:", 20) announces 20 bytes and carries 9.
QByteArray frame(const QByteArray &body, quint32 length)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(length, bytes.data());
    return bytes + body;
}

QByteArray frame(const QByteArray &body)
{
    return frame(body, quint32(body.size()));
}

// A socket file as a crashed listener leaves it: bound, then closed without being removed.
bool leaveCrashedSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // Zeroed, so that the path copied in below is followed by a terminating zero.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    // Equal length is refused as well, since the terminating zero needs the last place. Returning
    // false makes the test fail at its setup and not in a confusing later step.
    if (size_t(encoded.size()) >= sizeof(address.sun_path)) {
        ::close(fd);
        return false;
    }
    std::copy(encoded.begin(), encoded.end(), address.sun_path);
    // The socket has to have been listening, as a real one was. Closing the descriptor leaves the
    // file, and connecting to it is refused from then on.
    const bool bound =
        ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 && ::listen(fd, 1) == 0;
    ::close(fd);
    return bound;
}

// The child's side of instanceOfACrashedProcessIsReplaced. It talks to the parent by lines on
// standard output: first "listening", then one line for each message received.
int runListeningChild(int argc, char *argv[], const QString &name)
{
    QCoreApplication app(argc, argv);
    RunningInstance instance(name);
    if (!instance.listen()) {
        std::fprintf(stderr, "listen failed: %s\n", qPrintable(instance.errorString()));
        return 1;
    }
    // Each line is flushed at once, because output to a pipe is otherwise held back until a buffer
    // fills and the parent would wait in vain.
    QObject::connect(&instance, &RunningInstance::messageReceived, [](const QString &message) {
        const QByteArray line = message.toUtf8() + '\n';
        std::fputs(line.constData(), stdout);
        std::fflush(stdout);
    });
    // Printed only after listen() has succeeded, so a parent that has read this line may connect
    // without a race.
    std::fputs("listening\n", stdout);
    std::fflush(stdout);
    // Nothing here ends the loop; the parent kills the process.
    return app.exec();
}

} // namespace

class tst_RunningInstance : public QObject
{
    Q_OBJECT

private:
    // A member, so that the folder outlasts all the tests and is removed with the test object.
    QTemporaryDir m_runtime;

private slots:
    void initTestCase()
    {
        // A runtime folder of the test's own (QTemporaryDir makes it user-only, like the real one).
        QVERIFY(m_runtime.isValid());
        // QStandardPaths reads this variable when asked for the runtime folder, so it must be set
        // before any instance works out its server name. The child process inherits it too and
        // finds the same folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), m_runtime.path());
    }

    void leftoverSocketFileIsReplaced_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::newRow("nothing at the path") << u"none"_s;
        QTest::newRow("a plain file") << u"file"_s;
        QTest::newRow("the socket of a crashed listener") << u"socket"_s;
    }

    void leftoverSocketFileIsReplaced()
    {
        QFETCH(QString, leftover);
        const QString name = uniqueName();
        RunningInstance later(name);
        // The path is taken from an instance that does not listen, since the leftover must be in
        // place before the first listener starts.
        const QString path = later.serverName();
        QVERIFY(path.startsWith(m_runtime.path() + u'/'));
        if (leftover == u"file") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("left behind");
        } else if (leftover == u"socket") {
            QVERIFY(leaveCrashedSocket(path));
        }

        // With no listener in this process there is nothing for the event loop to serve, so this
        // may be called straight from the test's thread. None of the three leftovers may pass for
        // a running window.
        QVERIFY(!later.handOff(u"vozurive:doctor/1"_s, 30000));
        QVERIFY(!later.errorString().isEmpty());

        RunningInstance first(name);
        // The spy is in place before listening begins, so no message can arrive unseen.
        QSignalSpy received(&first, &RunningInstance::messageReceived);
        QVERIFY2(first.listen(), qPrintable(first.errorString()));
        QVERIFY(deliver(name, u"vozurive:doctor/1"_s));
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), u"vozurive:doctor/1"_s);
    }

    void messageArrivesUnchanged_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("doctor link") << u"vozurive:doctor/d-1042"_s;
        QTest::newRow("location link") << u"vozurive:location/loc_7.b"_s;
        QTest::newRow("non-ASCII") << u"vozurive:doctor/Dvořáková-Šťastná-医生-🩺"_s;
        QTest::newRow("empty (bring the window forward)") << QString();
        // Decoders often swallow a leading byte-order mark; the message must keep it.
        QTest::newRow("byte-order mark first") << u"\uFEFFvozurive:doctor/1"_s;
        QTest::newRow("largest message") << QString(RunningInstance::maxMessageBytes, u'a');
        // 1365 three-byte characters and one ASCII letter: exactly the limit in UTF-8.
        QTest::newRow("largest message, multi-byte") << QString(1365, u'€') + u'a';
    }

    void messageArrivesUnchanged()
    {
        QFETCH(QString, message);
        // The same listener is used for both messages below, which shows that it goes on serving
        // after the first.
        const QString name = uniqueName();
        RunningInstance first(name);
        QSignalSpy received(&first, &RunningInstance::messageReceived);
        QVERIFY2(first.listen(), qPrintable(first.errorString()));

        QVERIFY(deliver(name, message));
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), message);

        // The connection is closed after each message; the next start is served the same way.
        QVERIFY(deliver(name, u"vozurive:location/2"_s));
        QTRY_COMPARE(received.count(), 2);
        QCOMPARE(received.at(1).at(0).toString(), u"vozurive:location/2"_s);
    }

    void messageOverTheLimitIsNotSent()
    {
        const QString name = uniqueName();
        RunningInstance first(name);
        QSignalSpy received(&first, &RunningInstance::messageReceived);
        QVERIFY(first.listen());

        // One byte over the limit in ASCII, then 1366 characters of three bytes each, 4098 bytes
        // in all. The second shows that the limit counts encoded bytes and not characters.
        QVERIFY(!deliver(name, QString(RunningInstance::maxMessageBytes + 1, u'a')));
        QVERIFY(!deliver(name, QString(1366, u'€')));
        QVERIFY(deliver(name, u"vozurive:doctor/3"_s));
        // A count of one, with the third message as its content, shows that neither of the refused
        // ones reached the listener.
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), u"vozurive:doctor/3"_s);
    }

    void secondListenerIsRefusedUntilTheFirstCloses()
    {
        const QString name = uniqueName();
        // Held by pointer so that the test can end the first listener halfway through.
        auto first = std::make_unique<RunningInstance>(name);
        QSignalSpy firstReceived(first.get(), &RunningInstance::messageReceived);
        QVERIFY(first->listen());
        const QString path = first->serverName();

        RunningInstance second(name);
        QSignalSpy secondReceived(&second, &RunningInstance::messageReceived);
        QVERIFY(!second.listen());
        QVERIFY(!second.isListening());
        QVERIFY(second.errorString().contains(path));
        // The refused listener took nothing from the first one.
        QVERIFY(deliver(name, u"vozurive:doctor/4"_s));
        QTRY_COMPARE(firstReceived.count(), 1);
        QCOMPARE(secondReceived.count(), 0);

        // Destroying the listener has to remove its socket file and give up the name, with no
        // other call needed.
        first.reset();
        QVERIFY(!QFileInfo::exists(path));
        // The instance that was refused before is used again: a failed listen() must not leave it
        // unable to try later.
        QVERIFY2(second.listen(), qPrintable(second.errorString()));
        QVERIFY(deliver(name, u"vozurive:doctor/5"_s));
        QTRY_COMPARE(secondReceived.count(), 1);
        QCOMPARE(secondReceived.at(0).at(0).toString(), u"vozurive:doctor/5"_s);
    }

    void nameIsHeldWhileItsSocketFileIsGone()
    {
        const QString name = uniqueName();
        auto first = std::make_unique<RunningInstance>(name);
        QVERIFY(first->listen());
        // With the file gone, nothing at the path shows that a listener exists, and a new socket
        // could be bound there. The refusal below must therefore rest on something else that the
        // first instance holds.
        QVERIFY(QFile::remove(first->serverName()));

        RunningInstance second(name);
        QVERIFY(!second.listen());
        first.reset();
        QVERIFY2(second.listen(), qPrintable(second.errorString()));
        QVERIFY(deliver(name, u"vozurive:doctor/11"_s));
    }

    void socketIsUserOnly()
    {
        const QString name = uniqueName();
        RunningInstance first(name);
        // Even with a umask that lets everyone in, the socket is the user's alone.
        const mode_t previous = ::umask(0);
        // The result is kept and checked only after the umask is back. The umask belongs to the
        // whole process, and a failing QVERIFY here would return with it still at 0.
        const bool listening = first.listen();
        ::umask(previous);
        QVERIFY2(listening, qPrintable(first.errorString()));

        struct stat info;
        // lstat looks at the entry itself, so a symbolic link at the path would fail the socket
        // check and not be followed.
        QCOMPARE(::lstat(QFile::encodeName(first.serverName()).constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        QCOMPARE(info.st_uid, ::geteuid());
        // Masks out all but the group and other bits; a mode of 0700 gives 0, while 0755 would
        // leave 0055.
        QCOMPARE(info.st_mode & (S_IRWXG | S_IRWXO), mode_t(0));

        const QString folder = QFileInfo(first.serverName()).path();
        QCOMPARE(folder, QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        QCOMPARE(info.st_mode & (S_IRWXG | S_IRWXO), mode_t(0));
    }

    void hostilePeerIsDropped_data()
    {
        // Each row gives the raw bytes, whether the peer then hangs up, and a part of the log line
        // that must name the cause.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("thenCloses");
        QTest::addColumn<QString>("reason");
        const QString late = u"no whole message within"_s;
        const QString tooLong = u"longer than %1 bytes"_s.arg(RunningInstance::maxMessageBytes);
        const QString badText = u"not valid UTF-8"_s;
        QTest::newRow("sends nothing") << QByteArray() << false << late;
        // The size is given because a plain literal would end at its first zero byte and send
        // nothing.
        QTest::newRow("half a length") << QByteArray("\0\0", 2) << false << late;
        QTest::newRow("shorter than its length") << frame("vozurive:", 20) << false << late;
        // The same bytes as the row above, but the peer leaves, so the refusal comes from the
        // closed connection and not from the time limit.
        QTest::newRow("closes before the end")
            << frame("vozurive:", 20) << true << u"closed the connection"_s;
        QTest::newRow("length over the limit") << frame(QByteArray(4097, 'a')) << false << tooLong;
        // There is no frame here: the first four letters are read as the length. "aaaa" is
        // 0x61616161, over 1.6 billion, so the peer can be dropped without reading the rest.
        QTest::newRow("endless stream") << QByteArray(256 * 1024, 'a') << false << tooLong;
        // The length says 3 and is met by "abc"; the three bytes after it make the whole message
        // invalid.
        QTest::newRow("bytes after the message")
            << frame("abc") + "def" << false << u"bytes after its message"_s;
        QTest::newRow("invalid byte") << frame("vozurive:doctor/\xff") << false << badText;
        // These two bytes are a longer spelling of "/", which strict UTF-8 forbids because one
        // character would then have two encodings.
        QTest::newRow("overlong encoding") << frame("vozurive:doctor/\xc0\xaf") << false << badText;
        // The three bytes encode U+D800, half of a surrogate pair, which is no character of its
        // own.
        QTest::newRow("encoded surrogate") << frame("vozurive:doctor/\xed\xa0\x80") << false << badText;
        // The first byte announces a sequence of three, and the message ends after two.
        QTest::newRow("cut-off sequence") << frame("vozurive:doctor/\xe2\x82") << false << badText;
    }

    void hostilePeerIsDropped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, thenCloses);
        QFETCH(QString, reason);
        const QString name = uniqueName();
        RunningInstance first(name);
        QSignalSpy received(&first, &RunningInstance::messageReceived);
        QVERIFY(first.listen());
        // Set up before the peer connects, so that the refusal is in the log when it is searched.
        test::LogCapture log;

        QLocalSocket hostile;
        QByteArray answer;
        // Gathers whatever the listener sends back. It has to stay empty, since an answer could be
        // taken for a sign that the message was accepted.
        connect(&hostile, &QLocalSocket::readyRead, this, [&] { answer += hostile.readAll(); });
        hostile.connectToServer(first.serverName());
        QVERIFY(hostile.waitForConnected(5000));
        hostile.write(bytes);
        if (thenCloses) {
            // The partial message must be on its way before the peer hangs up, or the row would
            // test a peer that sent nothing.
            QVERIFY(hostile.waitForBytesWritten(5000));
            hostile.disconnectFromServer();
        }

        // Peers that merely stall are dropped by the listener's own time limit, so this wait has
        // to be longer than that limit.
        QTRY_VERIFY_WITH_TIMEOUT(!log.matching(reason).isEmpty(), 5000);
        QTRY_COMPARE(hostile.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(log.matching(u"refused"_s).size(), 1);
        QVERIFY(answer.isEmpty());

        // Dropping a bad peer must not stop the service, and the count of one shows that nothing
        // of the bad message was passed on.
        QVERIFY(deliver(name, u"vozurive:doctor/6"_s));
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), u"vozurive:doctor/6"_s);
    }

    void connectionsBeyondTheLimitAreDropped()
    {
        const QString name = uniqueName();
        RunningInstance first(name);
        QSignalSpy received(&first, &RunningInstance::messageReceived);
        QVERIFY(first.listen());
        test::LogCapture log;

        std::vector<std::unique_ptr<QLocalSocket>> idle;
        // Runs up to and including maxPeers, so it opens one connection more than is allowed.
        for (qsizetype i = 0; i <= RunningInstance::maxPeers; ++i) {
            idle.push_back(std::make_unique<QLocalSocket>());
            idle.back()->connectToServer(first.serverName());
            QVERIFY(idle.back()->waitForConnected(5000));
        }
        // The last one is dropped as it arrives, while those before it still have their time.
        QTRY_COMPARE(idle.back()->state(), QLocalSocket::UnconnectedState);
        QCOMPARE(log.matching(u"too many connections"_s).size(), 1);
        for (qsizetype i = 0; i < RunningInstance::maxPeers; ++i)
            QCOMPARE(idle[i]->state(), QLocalSocket::ConnectedState);

        // The idle peers run out of time one by one. Their places must be free again, or the
        // delivery below would be turned away as well.
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(idle.begin(), idle.end(),
                        [](const auto &socket) { return socket->state() == QLocalSocket::UnconnectedState; }),
            5000);
        QVERIFY(deliver(name, u"vozurive:doctor/7"_s));
        QTRY_COMPARE(received.count(), 1);
    }

    void silentListenerIsNeitherTrustedNorTakenOver()
    {
        const QString name = uniqueName();
        RunningInstance later(name);
        // A server at the path that holds no lock, takes connections and never answers.
        QLocalServer silent;
        QVERIFY(silent.listen(later.serverName()));
        // The system completes the connection from the server's queue, so it succeeds although
        // this thread runs no event loop for the server. The hand-off then waits its 300 ms for an
        // answer that does not come.
        QVERIFY(!later.handOff(u"vozurive:doctor/8"_s, 300));
        QVERIFY(later.errorString().contains(u"did not take the message"_s));
        // It still takes connections, so it is no stale socket to remove.
        QVERIFY(!later.listen());
        QVERIFY(later.errorString().contains(u"Another instance"_s));
        // A failed listen() must leave the other server working and its socket file in place.
        QVERIFY(silent.isListening());
        QVERIFY(QFileInfo::exists(later.serverName()));
    }

    void nameIsAPlainWord_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("path") << u"../vozurive"_s;
        QTest::newRow("space") << u"vozu rive"_s;
        QTest::newRow("too long") << QString(65, u'a');
    }

    void nameIsAPlainWord()
    {
        QFETCH(QString, name);
        RunningInstance instance(name);
        // A name that is refused yields no path at all, so neither listening nor handing off can
        // touch a file outside the runtime folder.
        QVERIFY(instance.serverName().isEmpty());
        QVERIFY(!instance.listen());
        QVERIFY(!instance.handOff(u"vozurive:doctor/9"_s));
        QVERIFY(!instance.errorString().isEmpty());
    }

    void instanceOfACrashedProcessIsReplaced()
    {
        const QString name = uniqueName();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Set for the child alone. In this process main has already passed the check for it.
        environment.insert(QString::fromLatin1(childVariable), name);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted(10000));
        // Collects output until a whole line is there. If nothing comes for 10 seconds or the
        // child ends, it returns what there is, and the comparison at the caller fails.
        auto readLine = [&child] {
            while (!child.canReadLine() && child.waitForReadyRead(10000)) { }
            return QString::fromUtf8(child.readLine()).trimmed();
        };
        QCOMPARE(readLine(), u"listening"_s);

        // A window of another process takes the link; this thread may wait for its answer.
        RunningInstance later(name);
        QVERIFY2(later.handOff(u"vozurive:location/Žilina-1"_s), qPrintable(later.errorString()));
        QCOMPARE(readLine(), u"vozurive:location/Žilina-1"_s);

        RunningInstance second(name);
        // Refused while the child lives; the same object is used again once the child is dead.
        QVERIFY(!second.listen());

        // On Unix this is SIGKILL, so no destructor runs in the child and nothing is tidied away.
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        // The killed process left its socket file and its lock behind.
        QVERIFY(QFileInfo::exists(later.serverName()));
        QVERIFY(!later.handOff(u"vozurive:location/Žilina-1"_s));

        QSignalSpy received(&second, &RunningInstance::messageReceived);
        // The lock and the file of the dead process must not block the name for good.
        QVERIFY2(second.listen(), qPrintable(second.errorString()));
        QVERIFY(deliver(name, u"vozurive:doctor/10"_s));
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), u"vozurive:doctor/10"_s);
    }
};

// Written out instead of using QTEST_MAIN because the program has two roles. The choice comes
// before any application object is made, since a process may have only one and the child creates
// its own.
int main(int argc, char *argv[])
{
    const QByteArray childName = qgetenv(childVariable);
    if (!childName.isEmpty())
        return runListeningChild(argc, argv, QString::fromUtf8(childName));
    QCoreApplication app(argc, argv);
    tst_RunningInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_RunningInstance.moc"
