#include "ui/platform/PackageInfo.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Run
{
    int exitCode = -1; // -2: the client crashed or was killed (a failed display connection aborts)
    QString out;
    QString err;
};

} // namespace

// The client's command line where no display can be reached (over SSH, on a text console): help,
// version and wrong arguments are answered without one, and Qt's own options still reach the window.
class tst_CommandLine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    // The built client with no display and no platform chosen, with folders of its own.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &name : { u"QT_QPA_PLATFORM"_s, u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s })
            environment.remove(name);
        environment.insert(u"HOME"_s, m_home.path());
        environment.insert(u"XDG_CONFIG_HOME"_s, m_home.filePath(u"config"_s));
        environment.insert(u"XDG_DATA_HOME"_s, m_home.filePath(u"data"_s));
        environment.insert(u"XDG_RUNTIME_DIR"_s, m_home.path());
        return environment;
    }

    Run run(const QStringList &arguments) const
    {
        QProcess client;
        client.setProcessEnvironment(environment());
        client.start(QStringLiteral(VOZURIVE_CLIENT_EXECUTABLE), arguments);
        Run result;
        if (!client.waitForFinished(20'000)) {
            client.kill();
            client.waitForFinished();
            return result;
        }
        result.exitCode = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -2;
        result.out = QString::fromUtf8(client.readAllStandardOutput());
        result.err = QString::fromUtf8(client.readAllStandardError());
        return result;
    }

private slots:
    // Each case: the arguments, the exit status, and the text that starts standard output (status 0;
    // nothing on standard error then) or standard error (otherwise; nothing on standard output).
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("start");
        const QString version = u"vozurive "_s + vozurive::PackageInfo::current().version + u'\n';
        QTest::newRow("--help") << QStringList { u"--help"_s } << 0 << u"Usage: "_s;
        QTest::newRow("-h after a link")
            << QStringList { u"vozurive:doctor/P-1"_s, u"-h"_s } << 0 << u"Usage: "_s;
        QTest::newRow("--version") << QStringList { u"--version"_s } << 0 << version;
        QTest::newRow("-v with a Qt option")
            << QStringList { u"-style"_s, u"fusion"_s, u"-v"_s } << 0 << version;
        QTest::newRow("unknown option")
            << QStringList { u"--bogus"_s } << 2 << u"vozurive: Unknown option 'bogus'.\n"_s;
        QTest::newRow("missing value") << QStringList { u"--service-url"_s } << 2
                                       << u"vozurive: Missing value after '--service-url'.\n"_s;
        QTest::newRow("refused service address")
            << QStringList { u"--service-url"_s, u"http://search.example.org"_s } << 2
            << u"vozurive: Invalid service URL \"http://search.example.org\""_s;
        QTest::newRow("refused link")
            << QStringList { u"vozurive:nurse/P-1"_s } << 2 << u"vozurive: Not a Vozurive link"_s;
        QTest::newRow("two links") << QStringList { u"vozurive:doctor/P-1"_s, u"vozurive:doctor/P-2"_s } << 2
                                   << u"vozurive: give one link at a time\n"_s;
    }

    void answersWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, start);
        const Run result = run(arguments);
        QCOMPARE(result.exitCode, exitCode);
        if (exitCode == 0) {
            QVERIFY2(result.out.startsWith(start), qPrintable(result.out));
            QCOMPARE(result.err, QString());
        } else {
            QVERIFY2(result.err.startsWith(start), qPrintable(result.err));
            QCOMPARE(result.out, QString());
        }
    }

    // The help lists the client's options, in the form help2man reads, and not Qt's own.
    void helpListsTheOptions()
    {
        const Run result = run({ u"--help"_s });
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.startsWith(u"Usage: " VOZURIVE_CLIENT_EXECUTABLE " [options] [link]\n"_s),
                 qPrintable(result.out));
        for (const QString &option : { u"-h, --help"_s, u"-v, --version"_s, u"--service-url <URL>"_s,
                                       u"--export <FORMAT>"_s, u"--output <FILE>"_s })
            QVERIFY2(result.out.contains(option), qPrintable(option));
        QVERIFY(!result.out.contains(u"style"_s));
    }

    // Qt's own options are left to the window's application object: with -platform offscreen the
    // window starts without a display.
    void qtOptionsReachTheWindow()
    {
        QProcess client;
        client.setProcessEnvironment(environment());
        client.start(QStringLiteral(VOZURIVE_CLIENT_EXECUTABLE),
                     { u"-platform"_s, u"offscreen"_s, u"--service-url"_s, u"http://127.0.0.1:9"_s });
        QVERIFY(client.waitForStarted());
        QString errors;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (errors += QString::fromUtf8(client.readAllStandardError())).contains(u"Package Info: "_s),
            qPrintable(errors), 20000);
        QCOMPARE(client.state(), QProcess::Running);
        client.kill();
        client.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
