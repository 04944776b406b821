#include "support/ClosedPort.h"
#include "support/Fixtures.h"
#include "support/ScriptedHttpServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using vozurive::test::ClosedPort;
using vozurive::test::ScriptedHttpServer;

namespace {

const std::string detailPath = "/api/v1/vozurive/detail";

// The identifier a detail request asks for, as sent.
std::string requestedId(const ScriptedHttpServer::RecordedRequest &request)
{
    const std::string::size_type start = request.target.find("ID=");
    if (start == std::string::npos)
        return {};
    const std::string::size_type end = request.target.find('&', start);
    return request.target.substr(start + 3, end == std::string::npos ? std::string::npos : end - start - 3);
}

// A detail service that knows the fixtures' doctor P-1001 and location L-77. P-404 is answered as the
// client's service layer reads an unknown identifier (an object without "detail"), P-gone as the
// reference service answers one (status 404), P-bad with a record that breaks the reading rules.
ScriptedHttpServer::Response detailAnswer(const ScriptedHttpServer::RecordedRequest &request)
{
    const std::string id = requestedId(request);
    if (id == "P-1001")
        return { 200, vozurive::test::fixtureBytes(u"records/doctor-detail.json"_s).toStdString() };
    if (id == "L-77")
        return { 200, vozurive::test::fixtureBytes(u"records/location-detail.json"_s).toStdString() };
    if (id == "P-404")
        return { 200, R"({"id_type": "doctor", "ID": "P-404"})" };
    if (id == "P-bad")
        return {
            200, R"({"id_type": "doctor", "ID": "P-bad", "detail": {"provider_id": "P-bad", "distance": 2}})"
        };
    return { 404, R"({"error": "not_found", "message": "no doctor or location has this identifier"})" };
}

struct Run
{
    int exitCode = -1;
    QStringList out;
    QStringList err;
};

QStringList linesOf(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class tst_ExportCommand : public QObject
{
    Q_OBJECT

    // Runs the built client with a home of its own (no settings of the user's are read) and no
    // platform chosen: the command must choose one that needs no display.
    Run run(const QStringList &arguments, const QString &home)
    {
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QT_QPA_PLATFORM"_s);
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        environment.insert(u"HOME"_s, home);
        environment.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
        client.setProcessEnvironment(environment);
        client.setWorkingDirectory(home);
        client.start(QStringLiteral(VOZURIVE_CLIENT_EXECUTABLE), arguments);
        Run result;
        if (!client.waitForFinished(60'000)) {
            client.kill();
            client.waitForFinished();
            return result;
        }
        result.exitCode = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -2;
        result.out = linesOf(client.readAllStandardOutput());
        result.err = linesOf(client.readAllStandardError());
        return result;
    }

private slots:
    // Each case: the arguments ({url} is the scripted service, {closed} a port nobody listens on,
    // {out} the output file), the exit status, what the file starts with (empty: there is no file
    // afterwards), how many detail requests reach the service, and a text of the one error line.
    void exitStatus_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("fileStart");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("error");
        const QString out = u"{out}"_s;
        const QStringList service { u"--service-url"_s, u"{url}"_s };
        QTest::newRow("vcard of a doctor")
            << (QStringList { u"--export"_s, u"vcard"_s, u"vozurive:doctor/P-1001"_s, u"--output"_s, out }
                + service)
            << 0 << QByteArray("BEGIN:VCARD\r\n") << 1 << QString();
        QTest::newRow("pdf of a location, options given as --name=value")
            << (QStringList { u"--export=pdf"_s, u"--output="_s + out, u"vozurive:location/L-77"_s }
                + service)
            << 0 << QByteArray("%PDF-") << 1 << QString();
        QTest::newRow("unknown ID: an answer without detail")
            << (QStringList { u"--export"_s, u"pdf"_s, u"vozurive:doctor/P-404"_s, u"--output"_s, out }
                + service)
            << 1 << QByteArray() << 1 << u"vozurive: no doctor with the ID P-404"_s;
        QTest::newRow("unknown ID: status 404")
            << (QStringList { u"--export"_s, u"vcard"_s, u"vozurive:doctor/P-gone"_s, u"--output"_s, out }
                + service)
            << 1 << QByteArray() << 1 << u"vozurive: no doctor with the ID P-gone"_s;
        QTest::newRow("the ID is of the other kind")
            << (QStringList { u"--export"_s, u"vcard"_s, u"vozurive:location/P-1001"_s, u"--output"_s, out }
                + service)
            << 1 << QByteArray() << 1
            << u"vozurive: P-1001 is a doctor, not a location: use vozurive:doctor/P-1001"_s;
        QTest::newRow("a record that cannot be read")
            << (QStringList { u"--export"_s, u"pdf"_s, u"vozurive:doctor/P-bad"_s, u"--output"_s, out }
                + service)
            << 1 << QByteArray() << 1 << u"sent a doctor that could not be read"_s;
        QTest::newRow("unreachable service")
            << QStringList { u"--export"_s, u"vcard"_s, u"vozurive:doctor/P-1001"_s,
                             u"--output"_s, out,        u"--service-url"_s,
                             u"{closed}"_s }
            << 1 << QByteArray() << 0 << u"vozurive: the service at {closed} could not be reached"_s;
        QTest::newRow("unwritable output: its folder is missing")
            << (QStringList { u"--export"_s, u"pdf"_s, u"vozurive:doctor/P-1001"_s, u"--output"_s,
                              u"{home}/missing/dana.pdf"_s }
                + service)
            << 1 << QByteArray() << 0 << u"vozurive: cannot write {home}/missing/dana.pdf: "_s;
        QTest::newRow("unwritable output: a folder")
            << (QStringList { u"--export"_s, u"pdf"_s, u"vozurive:doctor/P-1001"_s, u"--output"_s,
                              u"{home}"_s }
                + service)
            << 1 << QByteArray() << 0 << u"vozurive: cannot write {home}: "_s;
        QTest::newRow("hostile link: another query parameter")
            << (QStringList { u"--export"_s, u"vcard"_s, u"vozurive:doctor/P-1001&ID=L-77"_s, u"--output"_s,
                              out }
                + service)
            << 2 << QByteArray() << 0 << u"vozurive: Not a Vozurive link"_s;
        QTest::newRow("hostile link: another scheme")
            << (QStringList { u"--export"_s, u"vcard"_s, u"https://evil.example/doctor/P-1001"_s,
                              u"--output"_s, out }
                + service)
            << 2 << QByteArray() << 0 << u"vozurive: Not a Vozurive link"_s;
        QTest::newRow("unknown kind")
            << (QStringList { u"--export"_s, u"vcard"_s, u"vozurive:nurse/P-1001"_s, u"--output"_s, out }
                + service)
            << 2 << QByteArray() << 0 << u"vozurive: Not a Vozurive link"_s;
        QTest::newRow("missing --output")
            << (QStringList { u"--export"_s, u"vcard"_s, u"vozurive:doctor/P-1001"_s } + service) << 2
            << QByteArray() << 0 << u"vozurive: --export needs the file to write"_s;
        QTest::newRow("missing link")
            << (QStringList { u"--export"_s, u"vcard"_s, u"--output"_s, out } + service) << 2 << QByteArray()
            << 0 << u"vozurive: --export needs a link"_s;
        QTest::newRow("--output without --export")
            << (QStringList { u"vozurive:doctor/P-1001"_s, u"--output"_s, out } + service) << 2
            << QByteArray() << 0 << u"vozurive: --output is used only with --export"_s;
        QTest::newRow("unknown format")
            << (QStringList { u"--export"_s, u"html"_s, u"vozurive:doctor/P-1001"_s, u"--output"_s, out }
                + service)
            << 2 << QByteArray() << 0 << u"vozurive: unknown export format \"html\""_s;
        QTest::newRow("--export without its value")
            << QStringList { u"vozurive:doctor/P-1001"_s, u"--export"_s } << 2 << QByteArray() << 0
            << u"vozurive: Missing value after '--export'"_s;
    }

    void exitStatus()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, fileStart);
        QFETCH(int, requests);
        QFETCH(QString, error);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        ScriptedHttpServer server;
        server.on(detailPath, detailAnswer);
        ClosedPort closed;
        const QString output = home.filePath(u"record.out"_s);
        const auto expand = [&](QString text) {
            return text.replace(u"{url}"_s, server.baseUrl())
                .replace(u"{closed}"_s, closed.baseUrl())
                .replace(u"{out}"_s, output)
                .replace(u"{home}"_s, home.path());
        };
        for (QString &argument : arguments)
            argument = expand(argument);

        const Run result = run(arguments, home.path());
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(int(server.requestsTo(detailPath).size()), requests);
        QFile file(output);
        if (fileStart.isEmpty()) {
            QVERIFY2(!file.exists(), "a failed export left a file");
            // No temporary file of the save is left behind either.
            QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        } else {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll().startsWith(fileStart));
        }
        if (exitCode == 0) {
            QVERIFY2(result.err.isEmpty(), qPrintable(result.err.join(u'\n')));
            QVERIFY2(result.out.size() <= 1, qPrintable(result.out.join(u'\n')));
            QVERIFY(result.out.isEmpty() || result.out.first().contains(output));
        } else {
            // One line that says what went wrong, and nothing on standard output.
            QVERIFY2(result.err.size() == 1, qPrintable(result.err.join(u'\n')));
            QVERIFY2(result.err.first().startsWith(u"vozurive: "_s), qPrintable(result.err.first()));
            QVERIFY2(result.err.first().contains(expand(error)), qPrintable(result.err.first()));
            QVERIFY(result.out.isEmpty());
        }
    }

    // A failed export leaves an existing file as it was.
    void failureKeepsAnExistingFile()
    {
        QTemporaryDir home;
        ScriptedHttpServer server;
        server.on(detailPath, detailAnswer);
        const QString output = home.filePath(u"dana.vcf"_s);
        QFile file(output);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
        file.close();
        const Run result = run({ u"--export"_s, u"vcard"_s, u"vozurive:doctor/P-404"_s, u"--output"_s, output,
                                 u"--service-url"_s, server.baseUrl() },
                               home.path());
        QCOMPARE(result.exitCode, 1);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("kept"));
    }

    // Without --service-url the command asks the service the settings keep, around the place they
    // keep; a kept value that is ignored is said in the developer log, which the command keeps quiet.
    void usesTheKeptSettings()
    {
        QTemporaryDir home;
        ScriptedHttpServer server;
        server.on(detailPath, detailAnswer);
        QVERIFY(QDir(home.path()).mkpath(u".config/vozurive"_s));
        QFile settings(home.filePath(u".config/vozurive/vozurive.conf"_s));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[origin]\nlongitude=-118.3531\nlatitude=33.9617\nlabel=Inglewood\n[service]\nurl="
                       + server.baseUrl().toUtf8() + "\n[window]\ntab=nine\n");
        settings.close();
        const QString output = home.filePath(u"clinic.pdf"_s);
        const Run result =
            run({ u"--export"_s, u"pdf"_s, u"vozurive:location/L-77"_s, u"--output"_s, output }, home.path());
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.err.isEmpty(), qPrintable(result.err.join(u'\n')));
        const auto requests = server.requestsTo(detailPath);
        QCOMPARE(int(requests.size()), 1);
        QVERIFY2(requests.front().target.find("-118.3531") != std::string::npos,
                 requests.front().target.c_str());
        QVERIFY2(requests.front().target.find("33.9617") != std::string::npos,
                 requests.front().target.c_str());
        QVERIFY(QFileInfo(output).size() > 1000);
    }
};

QTEST_GUILESS_MAIN(tst_ExportCommand)
#include "tst_ExportCommand.moc"
