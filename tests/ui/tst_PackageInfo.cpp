/*
 * Checks the package information both inside the test process and in the client itself. The first
 * tests look at the log line and the values of the build; the others start the client executable
 * and read its standard error, once for a normal start and once for a refused service address.
 * They run it with the offscreen platform, so no display is needed, and are skipped if it was not
 * built.
 */
#include "ui/platform/PackageInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

// The client executable of this build, next to the tests in the build tree.
QString clientExecutable()
{
    // Resolved from the folder of the test executable, so the working directory of the test run
    // does not matter.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(u"../../src/app/vozurive"_s);
}

QString withoutColours(QString text)
{
    // Matches colour sequences such as ESC[1;32m and ESC[0m. They have to go because the expected
    // line is anchored at both ends.
    static const QRegularExpression escapes(u"\x1B\\[[0-9;]*m"_s);
    return text.remove(escapes);
}

} // namespace

class tst_PackageInfo : public QObject
{
    Q_OBJECT

private slots:
    void logLine_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("line");
        QTest::newRow("full") << "1.2.3"
                              << "Package Info: demo:demo 1.2.3 - 45";
        // The empty version leaves two spaces in the line: its place is kept and not closed up.
        QTest::newRow("empty version") << ""
                                       << "Package Info: demo:demo  - 45";
    }

    void logLine()
    {
        QFETCH(QString, version);
        QFETCH(QString, line);
        const PackageInfo info { u"demo"_s, u"demo"_s, version, u"45"_s };
        QCOMPARE(info.logLine(), line);
    }

    void currentComesFromTheBuild()
    {
        const PackageInfo info = PackageInfo::current();
        QCOMPARE(info.appName, u"Vozurive"_s);
        QCOMPARE(info.packageName, u"vozurive"_s);
        // Exactly three groups of digits: 1.2.3 passes, while 1.2 or 1.2.3-beta does not.
        QVERIFY(QRegularExpression(u"^\\d+\\.\\d+\\.\\d+$"_s).match(info.version).hasMatch());
        QVERIFY(QRegularExpression(u"^\\d+$"_s).match(info.buildNumber).hasMatch());
    }

    // The client logs its package information before its window opens.
    void clientLogsThePackageInfoAtStart()
    {
        if (!QFileInfo::exists(clientExecutable()))
            QSKIP("the client executable is not built");
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        client.setProcessEnvironment(environment);
        // Plain http is accepted here because the host is a loopback one. Nothing has to answer,
        // since the line is logged before the window opens.
        client.start(clientExecutable(), { u"--service-url"_s, u"http://127.0.0.1:9"_s });
        QVERIFY(client.waitForStarted());
        QString errors;
        // Each read empties the buffer, so the pieces are added up; otherwise text that arrives in
        // two parts would never be found.
        QTRY_VERIFY_WITH_TIMEOUT(
            (errors += QString::fromUtf8(client.readAllStandardError())).contains(u"Package Info: "_s),
            20000);
        // The client would go on running with its window open, so it is ended here and waited for
        // before the QProcess is destroyed.
        client.kill();
        client.waitForFinished();
        // The build number is the one of the client's own build, which may be older than this test's.
        const QRegularExpression expected(u"^Package Info: Vozurive:vozurive "_s
                                              + QRegularExpression::escape(PackageInfo::current().version)
                                              + u" - \\d+ => main \\(\\./lib/app/main\\.cpp:\\d+:\\d+\\)$"_s,
                                          QRegularExpression::MultilineOption);
        // The multiline option lets the anchors match at each line, so other output may surround
        // the entry. The version is escaped so that its dots match only dots.
        QVERIFY2(expected.match(withoutColours(errors)).hasMatch(), qPrintable(withoutColours(errors)));
    }

    // A service URL that is refused stops the client at once, with the reason on standard error.
    void clientRefusesAnInsecureServiceUrl()
    {
        if (!QFileInfo::exists(clientExecutable()))
            QSKIP("the client executable is not built");
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        client.setProcessEnvironment(environment);
        client.start(clientExecutable(), { u"--service-url"_s, u"http://search.example.org"_s });
        QVERIFY(client.waitForFinished(20000));
        // A normal exit with a nonzero code tells a deliberate refusal from a crash.
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QVERIFY(client.exitCode() != 0);
        const QString errors = QString::fromUtf8(client.readAllStandardError());
        QVERIFY2(errors.contains(u"Invalid service URL \"http://search.example.org\": plain http is only "
                                 "allowed for a loopback host"_s),
                 qPrintable(errors));
        // The address is checked before the start is logged, so a refused client leaves no package
        // line.
        QVERIFY(!errors.contains(u"Package Info: "_s));
    }
};

// The test itself needs no GUI application; the client brings its own in a separate process.
QTEST_GUILESS_MAIN(tst_PackageInfo)
#include "tst_PackageInfo.moc"
