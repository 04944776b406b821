#include "support/ClosedPort.h"
#include "support/FileSizeLimit.h"
#include "support/Fixtures.h"
#include "support/ScriptedHttpServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <sys/sysmacros.h>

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

    // How the client is started beside its arguments: through a program that then runs it (the
    // client and its arguments come after `wrapper`), and with a change made in the child before.
    struct Launch
    {
        QStringList wrapper;
        std::function<void()> childSetup;
    };

    // Runs the built client with a home of its own (no settings of the user's are read) and no
    // platform chosen: the command must choose one that needs no display.
    Run run(const QStringList &arguments, const QString &home, const Launch &launch = {})
    {
        QProcess client;
        if (launch.childSetup)
            client.setChildProcessModifier(launch.childSetup);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QT_QPA_PLATFORM"_s);
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        environment.insert(u"HOME"_s, home);
        environment.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
        client.setProcessEnvironment(environment);
        client.setWorkingDirectory(home);
        const QString program = QStringLiteral(VOZURIVE_CLIENT_EXECUTABLE);
        if (launch.wrapper.isEmpty())
            client.start(program, arguments);
        else
            client.start(launch.wrapper.first(), launch.wrapper.mid(1) + QStringList { program } + arguments);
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

    // A disk that cannot take the file fails the export with the system's reason and keeps the
    // file that was there. A small file system filled up (mounted by the test in a mount namespace
    // of its own, when that can be done), and a file size limit, which fails writes the same way.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full file system") << u"tmpfs"_s << u"No space left on device"_s;
        QTest::newRow("file size limit") << u"limit"_s << u"File too large"_s;
    }

    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, disk);
        QFETCH(QString, reason);
        QTemporaryDir home;
        ScriptedHttpServer server;
        server.on(detailPath, detailAnswer);
        const QString folder = home.filePath(u"disk"_s);
        QVERIFY(QDir().mkdir(folder));
        const QString output = folder + u"/card.vcf"_s;
        Launch launch;
        if (disk == u"limit"_s) {
            QFile file(output);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kept");
            file.close();
            launch.childSetup = [] { vozurive::test::FileSizeLimit::applyToChild(64); };
        } else {
            const QString unshare = QStandardPaths::findExecutable(u"unshare"_s);
            if (unshare.isEmpty())
                QSKIP("unshare is not installed");
            // In a mount namespace of its own (as root, or as a user mapped to root): a 64 KiB file
            // system over the folder, the old card in it, the rest filled up; after the client has
            // run, what the folder holds is copied out beside it, as the file system goes with the
            // namespace.
            const QString script = uR"(dir=$1; shift
mount -t tmpfs -o size=64k tmpfs "$dir" || exit 99
printf kept > "$dir/card.vcf"
head -c 1048576 /dev/zero > "$dir/fill" 2>/dev/null
"$@"; status=$?
cp "$dir/card.vcf" "$dir.card"
ls -A "$dir" > "$dir.entries"
exit $status)"_s;
            launch.wrapper = QStringList { unshare, u"-Urm"_s, u"sh"_s, u"-c"_s, script, u"sh"_s, folder };
        }
        const Run result = run({ u"--export"_s, u"vcard"_s, u"vozurive:doctor/P-1001"_s, u"--output"_s,
                                 output, u"--service-url"_s, server.baseUrl() },
                               home.path(), launch);
        if (result.exitCode == 99)
            QSKIP("a file system cannot be mounted here");
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.isEmpty());
        QCOMPARE(result.err.size(), 1);
        QVERIFY2(result.err.first().startsWith(u"vozurive: cannot write "_s + output + u": "_s)
                     && result.err.first().endsWith(u": "_s + reason),
                 qPrintable(result.err.first()));
        QFile kept(disk == u"limit"_s ? output : folder + u".card"_s);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("kept"));
        if (disk == u"limit"_s) {
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList { u"card.vcf"_s });
        } else {
            QFile entries(folder + u".entries"_s);
            QVERIFY(entries.open(QIODevice::ReadOnly));
            QCOMPARE(entries.readAll(), QByteArray("card.vcf\nfill\n"));
        }
    }

    // An output that is no regular file is refused before anything is fetched and left as it is:
    // neither opened (a FIFO would wait for a reader) nor replaced (as root, /dev/null would be).
    void outputThatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << u"FIFO"_s;
        QTest::newRow("character device") << u"character device"_s;
    }

    void outputThatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir home;
        ScriptedHttpServer server;
        server.on(detailPath, detailAnswer);
        const QString output = home.filePath(u"out"_s);
        const QByteArray native = QFile::encodeName(output);
        if (kind == u"FIFO"_s)
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        // The null device's numbers, in the test's own folder: never the real /dev/null.
        else if (::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("device nodes cannot be made here");
        struct stat before;
        QCOMPARE(::lstat(native.constData(), &before), 0);

        const Run result = run({ u"--export"_s, u"vcard"_s, u"vozurive:doctor/P-1001"_s, u"--output"_s,
                                 output, u"--service-url"_s, server.baseUrl() },
                               home.path());
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err,
                 QStringList { u"vozurive: cannot write "_s + output + u": it is a "_s + kind
                               + u", not a regular file"_s });
        QVERIFY(server.requestsTo(detailPath).empty());
        struct stat after;
        QCOMPARE(::lstat(native.constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
                 QStringList { u"out"_s });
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
