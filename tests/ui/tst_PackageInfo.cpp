#include "app/PackageInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace vozurive;

namespace {

// The client executable of this build, next to the tests in the build tree.
QString clientExecutable()
{
    return QDir(QCoreApplication::applicationDirPath())
            .absoluteFilePath(QStringLiteral("../../src/app/vozurive"));
}

QString withoutColours(QString text)
{
    static const QRegularExpression escapes(QStringLiteral("\x1B\\[[0-9;]*m"));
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
        QTest::newRow("empty version") << ""
                                       << "Package Info: demo:demo  - 45";
    }

    void logLine()
    {
        QFETCH(QString, version);
        QFETCH(QString, line);
        const PackageInfo info{QStringLiteral("demo"), QStringLiteral("demo"), version, QStringLiteral("45")};
        QCOMPARE(info.logLine(), line);
    }

    void currentComesFromTheBuild()
    {
        const PackageInfo info = PackageInfo::current();
        QCOMPARE(info.appName, QStringLiteral("Vozurive"));
        QCOMPARE(info.packageName, QStringLiteral("vozurive"));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(info.version).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+$")).match(info.buildNumber).hasMatch());
    }

    // The client logs its package information before its window opens.
    void clientLogsThePackageInfoAtStart()
    {
        if (!QFileInfo::exists(clientExecutable()))
            QSKIP("the client executable is not built");
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        client.setProcessEnvironment(environment);
        client.start(clientExecutable(),
                     {QStringLiteral("--service-url"), QStringLiteral("http://127.0.0.1:9")});
        QVERIFY(client.waitForStarted());
        QString errors;
        QTRY_VERIFY_WITH_TIMEOUT((errors += QString::fromUtf8(client.readAllStandardError()))
                                         .contains(QStringLiteral("Package Info: ")),
                                 20000);
        client.kill();
        client.waitForFinished();
        // The build number is the one of the client's own build, which may be older than this test's.
        const QRegularExpression expected(
                QStringLiteral("^Package Info: Vozurive:vozurive ")
                        + QRegularExpression::escape(PackageInfo::current().version)
                        + QStringLiteral(" - \\d+ => main \\(\\./lib/app/main\\.cpp:\\d+:\\d+\\)$"),
                QRegularExpression::MultilineOption);
        QVERIFY2(expected.match(withoutColours(errors)).hasMatch(), qPrintable(withoutColours(errors)));
    }

    // A service URL that is refused stops the client at once, with the reason on standard error.
    void clientRefusesAnInsecureServiceUrl()
    {
        if (!QFileInfo::exists(clientExecutable()))
            QSKIP("the client executable is not built");
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        client.setProcessEnvironment(environment);
        client.start(clientExecutable(),
                     {QStringLiteral("--service-url"), QStringLiteral("http://search.example.org")});
        QVERIFY(client.waitForFinished(20000));
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QVERIFY(client.exitCode() != 0);
        const QString errors = QString::fromUtf8(client.readAllStandardError());
        QVERIFY2(errors.contains(QStringLiteral(
                         "Invalid service URL \"http://search.example.org\": plain http is only "
                         "allowed for a loopback host")),
                 qPrintable(errors));
        QVERIFY(!errors.contains(QStringLiteral("Package Info: ")));
    }
};

QTEST_GUILESS_MAIN(tst_PackageInfo)
#include "tst_PackageInfo.moc"
