// The vozurive-service executable: its first output line, its database file, its request log and
// a clean stop on SIGTERM.
#include <httplib.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_ServiceProcess : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // Starts the service on a free port; returns the port read from its first line.
    int start(QProcess &process, const QStringList &arguments)
    {
        process.start(QStringLiteral(VOZURIVE_SERVICE_EXECUTABLE), arguments);
        if (!process.waitForStarted(10000))
            return 0;
        while (!process.canReadLine() && process.waitForReadyRead(60000)) { }
        const QString line = QString::fromUtf8(process.readLine()).trimmed();
        const auto match =
            QRegularExpression(u"^listening on 127\\.0\\.0\\.1:(\\d+)$"_s).match(line);
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }

private Q_SLOTS:
    void servesLogsAndStopsOnSigterm()
    {
        const QString db = m_folder.filePath(u"demo.db"_s);
        QProcess process;
        const int port = start(process, { "--port", "0", "--db", db, "--doctors", "30", "--locations", "8" });
        QVERIFY(port > 0);
        QVERIFY(QFile::exists(db));

        httplib::Client client("127.0.0.1", port);
        const auto health = client.Get("/healthz");
        QVERIFY(health && health->status == 200);
        const auto search = client.Get("/api/v1/vozurive/doctors?keyword=private%20words");
        QVERIFY(search && search->status == 200);

        process.terminate(); // SIGTERM
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QString log = QString::fromUtf8(process.readAllStandardError());
        QVERIFY(QRegularExpression(u"^GET /api/v1/vozurive/doctors 200 \\d+\\.\\d{3} ms$"_s,
                                   QRegularExpression::MultilineOption)
                    .match(log)
                    .hasMatch());
        QVERIFY(!log.contains(u"private"_s));

        // A second start uses the existing file as it is, whatever sizes are asked for; its photo
        // URLs start with the public URL it is given.
        QProcess again;
        const int secondPort = start(
            again,
            { "--port", "0", "--db", db, "--doctors", "50", "--public-url", "https://search.example.org/" });
        QVERIFY(secondPort > 0);
        httplib::Client secondClient("127.0.0.1", secondPort);
        const auto second = secondClient.Get("/healthz");
        QVERIFY(second && second->body.find("\"doctors\":30") != std::string::npos);
        const auto detail =
            secondClient.Get("/api/v1/vozurive/detail?ID=5990", { { "Host", "evil.example" } });
        QVERIFY(detail
                && detail->body.find("\"https://search.example.org/photos/doctors/5990.svg\"")
                    != std::string::npos);
        QVERIFY(detail->body.find("evil.example") == std::string::npos);
        again.terminate();
        QVERIFY(again.waitForFinished(10000));
        QCOMPARE(again.exitCode(), 0);
    }

    void refusesBadCommandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown option") << QStringList { "--colour", "red" };
        QTest::newRow("port out of range") << QStringList { "--port", "70000" };
        QTest::newRow("too many doctors") << QStringList { "--doctors", "200001" };
        QTest::newRow("missing value") << QStringList { "--db" };
        QTest::newRow("public URL without scheme") << QStringList { "--public-url", "search.example.org" };
        QTest::newRow("public URL with a query")
            << QStringList { "--public-url", "https://search.example.org/?a=1" };
        QTest::newRow("public URL with a user")
            << QStringList { "--public-url", "https://me@search.example.org" };
    }

    void refusesBadCommandLines()
    {
        QFETCH(QStringList, arguments);
        QProcess process;
        process.start(QStringLiteral(VOZURIVE_SERVICE_EXECUTABLE), arguments);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardOutput().isEmpty());
        QVERIFY(process.readAllStandardError().contains("usage: vozurive-service"));
    }
};

QTEST_GUILESS_MAIN(tst_ServiceProcess)
#include "tst_ServiceProcess.moc"
