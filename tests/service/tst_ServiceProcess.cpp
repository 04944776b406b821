// The vozurive-service executable: its first output line, its database file, its request log, a
// clean stop on SIGTERM at any moment, services started together on one new database, and the
// import command's exit codes and files.
#include "NppesFile.h"
#include "store/CreationLock.h"

#include <httplib.h>

#include <csignal>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace Qt::StringLiterals;

// Runs the built service executable as a child process and judges it from outside, by its output
// streams, exit code, HTTP answers and the files it leaves. Tests that need a serving process go
// through start(), which turns the first output line into a port to connect to, then end the
// process with SIGTERM before reading its log. The service tests share one temporary folder, so
// each scenario there uses its own database name, while the import tests make a fresh folder for
// each run. Timing matters in the stop and sharing tests: they need databases large enough that
// the signal or the second process arrives while the first is still at work.
class tst_ServiceProcess : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    // Starts the service on a free port (or goes on with a started one when no arguments are given);
    // returns the port read from its first line.
    int start(QProcess &process, const QStringList &arguments)
    {
        // Empty arguments mean the caller has already started the process, so only the reading
        // below remains. A result of 0 stands for any failure, and callers therefore test for a
        // port above 0.
        if (!arguments.isEmpty()) {
            process.start(QStringLiteral(VOZURIVE_SERVICE_EXECUTABLE), arguments);
            if (!process.waitForStarted(10000))
                return 0;
        }
        // The line may arrive in pieces, so the loop goes on until a whole one is buffered. It
        // also ends when the process exits or stays silent for 60 seconds; the line is then empty
        // or partial and the match fails. The wait is long because the database is made before the
        // line is printed.
        while (!process.canReadLine() && process.waitForReadyRead(60000)) { }
        const QString line = QString::fromUtf8(process.readLine()).trimmed();
        const auto match = QRegularExpression(u"^listening on 127\\.0\\.0\\.1:(\\d+)$"_s).match(line);
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }

    // Waits until the process blocks SIGTERM, which its main() does first (Linux: the blocked
    // signals are a hexadecimal mask in /proc/PID/status).
    static bool waitUntilSignalsTaken(qint64 pid)
    {
        // At most 1000 tries with 5 ms between them, so about five seconds before giving up. The
        // file is opened anew each time because its content is a snapshot of the process at that
        // moment.
        for (int attempt = 0; attempt < 1000; ++attempt) {
            QFile status(QStringLiteral("/proc/%1/status").arg(pid));
            if (status.open(QIODevice::ReadOnly)) {
                for (const QByteArray &line : status.readAll().split('\n')) {
                    // Signal n is bit n - 1 of the mask. SIGTERM is 15 on Linux, so the bit is
                    // 0x4000: a line "SigBlk: 0000000000004000" matches. The 7 skips the length of
                    // "SigBlk:".
                    if (line.startsWith("SigBlk:")
                        && (line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ULL << (SIGTERM - 1))))
                        return true;
                }
            }
            QThread::msleep(5);
        }
        return false;
    }

private Q_SLOTS:
    void servesLogsAndStopsOnSigterm()
    {
        // The same file is used by both starts in this test, the second of which must find what
        // the first one generated.
        const QString db = m_folder.filePath(u"demo.db"_s);
        QProcess process;
        // Port 0 lets the system choose a free port, so tests do not collide with other programs;
        // the real number is known only from the first output line.
        const int port =
            start(process,
                  { u"--port"_s, u"0"_s, u"--db"_s, db, u"--doctors"_s, u"30"_s, u"--locations"_s, u"8"_s });
        QVERIFY(port > 0);
        QVERIFY(QFile::exists(db));

        httplib::Client client("127.0.0.1", port);
        const auto health = client.Get("/healthz");
        QVERIFY(health && health->status == 200);
        // The word "private" occurs only in the query, which lets the log check below prove that
        // search words are not logged.
        const auto search = client.Get("/api/v1/vozurive/doctors?keyword=private%20words");
        QVERIFY(search && search->status == 200);

        process.terminate(); // SIGTERM
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // Read after the process has finished, so the log is complete.
        const QString log = QString::fromUtf8(process.readAllStandardError());
        // The multiline option lets ^ and $ match at each line of the log, so the request line may
        // stand among others. The pattern has the path directly followed by the status, with no
        // query between them.
        QVERIFY(QRegularExpression(u"^GET /api/v1/vozurive/doctors 200 \\d+\\.\\d{3} ms$"_s,
                                   QRegularExpression::MultilineOption)
                    .match(log)
                    .hasMatch());
        QVERIFY(!log.contains(u"private"_s));

        // A second start uses the existing file as it is, whatever sizes are asked for; its photo
        // URLs start with the public URL it is given.
        QProcess again;
        // Asks for 50 doctors where the file holds 30; the health answer must still say 30.
        const int secondPort = start(again,
                                     { u"--port"_s, u"0"_s, u"--db"_s, db, u"--doctors"_s, u"50"_s,
                                       u"--public-url"_s, u"https://search.example.org/"_s });
        QVERIFY(secondPort > 0);
        httplib::Client secondClient("127.0.0.1", secondPort);
        const auto second = secondClient.Get("/healthz");
        QVERIFY(second && second->body.find("\"doctors\":30") != std::string::npos);
        // The foreign Host header must not find its way into the photo URL. The public URL was
        // given with a trailing slash, and the expected address has just one slash before
        // "photos".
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

    // Each case: the arguments and the line that says what is wrong with them.
    void refusesBadCommandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The start of the message after the program's name; a row may give only its first words,
        // since the test compares a prefix.
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("unknown option")
            << QStringList { u"--colour"_s, u"red"_s } << QByteArray("unknown option --colour");
        QTest::newRow("unknown option, last")
            << QStringList { u"--bogus"_s } << QByteArray("unknown option --bogus");
        QTest::newRow("argument that is no option")
            << QStringList { u"serve"_s } << QByteArray("unknown argument serve");
        QTest::newRow("port out of range") << QStringList { u"--port"_s, u"70000"_s }
                                           << QByteArray("--port takes a whole number from 0 to 65535");
        QTest::newRow("too many doctors")
            << QStringList { u"--doctors"_s, u"10000001"_s } << QByteArray("--doctors takes a whole number");
        QTest::newRow("too many locations") << QStringList { u"--locations"_s, u"300001"_s }
                                            << QByteArray("--locations takes a whole number");
        QTest::newRow("missing value") << QStringList { u"--db"_s } << QByteArray("--db needs a value");
        QTest::newRow("public URL without scheme")
            << QStringList { u"--public-url"_s, u"search.example.org"_s } << QByteArray("--public-url takes");
        QTest::newRow("public URL with a query")
            << QStringList { u"--public-url"_s, u"https://search.example.org/?a=1"_s }
            << QByteArray("--public-url takes");
        QTest::newRow("public URL with a user")
            << QStringList { u"--public-url"_s, u"https://me@search.example.org"_s }
            << QByteArray("--public-url takes");
        QTest::newRow("slot feed over plain http elsewhere")
            << QStringList { u"--slots"_s, u"http://feeds.example.org/$bulk-publish"_s }
            << QByteArray("--slots takes an https URL");
        // The scheme is refused even though the host is the local machine.
        QTest::newRow("slot feed of another scheme")
            << QStringList { u"--slots"_s, u"ftp://127.0.0.1/$bulk-publish"_s }
            << QByteArray("--slots takes");
        // The first feed is an https URL and the second is not, so this row shows that a good
        // value does not spare a later one from the check.
        QTest::newRow("second slot feed refused")
            << QStringList { u"--slots"_s, u"https://feeds.example.org/$bulk-publish"_s, u"--slots"_s,
                             u"file:///etc/passwd"_s }
            << QByteArray("--slots takes");
    }

    void refusesBadCommandLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        QProcess process;
        process.start(QStringLiteral(VOZURIVE_SERVICE_EXECUTABLE), arguments);
        QVERIFY(process.waitForFinished(10000));
        // Exit code 2 marks a command line that was refused, as it does for the import command
        // below.
        QCOMPARE(process.exitCode(), 2);
        // The complaint and the usage text belong on standard error; standard output stays empty.
        QVERIFY(process.readAllStandardOutput().isEmpty());
        const QByteArray error = process.readAllStandardError();
        QVERIFY2(error.startsWith("vozurive-service: " + message), error.constData());
        QVERIFY(error.contains("Usage: vozurive-service [OPTION]..."));
    }

    // --help and --version answer on standard output and exit at once, whatever else is given.
    void helpAndVersion_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("help") << QStringList { u"--help"_s }
                              << QByteArray("Usage: vozurive-service [OPTION]...\n");
        // An option of the service comes first, yet only the version is printed. The literals are
        // joined at compile time, so the version macro must itself be a string literal.
        QTest::newRow("version") << QStringList { u"--port"_s, u"0"_s, u"--version"_s }
                                 << QByteArray("vozurive-service " VOZURIVE_PROJECT_VERSION "\n");
    }

    void helpAndVersion()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, output);
        QProcess process;
        process.start(QStringLiteral(VOZURIVE_SERVICE_EXECUTABLE), arguments);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 0);
        const QByteArray printed = process.readAllStandardOutput();
        QVERIFY2(printed.startsWith(output), printed.constData());
        QCOMPARE(process.readAllStandardError(), QByteArray());
    }

    void stopDuringStartUpEndsTheService_data()
    {
        QTest::addColumn<int>("delay"); // milliseconds after the start
        QTest::addColumn<bool>("existing"); // a database to load rather than one to generate
        // With no delay the signal may arrive before or after main() blocks it, so this row
        // accepts either way of ending.
        QTest::newRow("at once") << 0 << false;
        QTest::newRow("while generating") << 300 << false;
        QTest::newRow("later while generating") << 800 << false;
        QTest::newRow("while loading") << 150 << true;
    }

    void stopDuringStartUpEndsTheService()
    {
        QFETCH(int, delay);
        QFETCH(bool, existing);
        // The two names keep the rows apart: stopped.db must be absent after its rows, while
        // existing.db must be complete before its row.
        const QString db = m_folder.filePath(existing ? u"existing.db"_s : u"stopped.db"_s);
        // Makes the database to load by running a service until it listens, then stopping it. Its
        // 20000 doctors stay as they are, although the run under test asks for 100000.
        if (existing && !QFile::exists(db)) {
            QProcess maker;
            QVERIFY(start(maker,
                          { u"--port"_s, u"0"_s, u"--db"_s, db, u"--doctors"_s, u"20000"_s, u"--locations"_s,
                            u"2000"_s })
                    > 0);
            maker.terminate();
            QVERIFY(maker.waitForFinished(10000));
        }
        QProcess process;
        // The size is chosen against the delays: the checks at the end hold only if 100000 doctors
        // are still being generated when the signal comes, at the latest 800 ms after main() has
        // taken it.
        process.start(
            QStringLiteral(VOZURIVE_SERVICE_EXECUTABLE),
            { u"--port"_s, u"0"_s, u"--db"_s, db, u"--doctors"_s, u"100000"_s, u"--locations"_s, u"3000"_s });
        QVERIFY(process.waitForStarted(10000));
        // Counted from when main() has taken the signals (a sanitizer build starts slowly).
        if (delay > 0)
            QVERIFY(waitUntilSignalsTaken(process.processId()));
        QThread::msleep(ulong(delay));
        process.terminate(); // SIGTERM
        // A service that ignored the signal until its work was done could run past these five
        // seconds.
        QVERIFY2(process.waitForFinished(5000), "the stop ends the service");
        // Before main() has taken the signals, the signal's default action ends the process.
        if (delay > 0 || process.exitStatus() == QProcess::NormalExit) {
            // A process killed by the signal is reported as CrashExit, and its exit code then
            // means nothing. So the code is compared only after a normal exit, which the delayed
            // rows must have.
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(process.exitCode(), 0);
        }
        // When loading, the service may already be listening as the signal arrives, and the file
        // was there before, so these checks apply only to an interrupted generation. It must leave
        // neither the database nor its two helper files.
        if (!existing) {
            QVERIFY(!process.readAllStandardOutput().startsWith("listening"));
            QVERIFY(!QFile::exists(db));
            QVERIFY(!QFile::exists(db + ".partial"));
            QVERIFY(!QFile::exists(db + ".lock"));
        }
    }

    void servicesStartedTogetherOnANewDatabaseShareIt()
    {
        const QString db = m_folder.filePath(u"shared.db"_s);
        const QStringList arguments { u"--port"_s,    u"0"_s,     u"--db"_s,        db,
                                      u"--doctors"_s, u"20000"_s, u"--locations"_s, u"2000"_s };
        QProcess first;
        QProcess second;
        // Started directly and not through start(), which would return only once the first service
        // listens and so leave nothing for the second to wait for.
        first.start(QStringLiteral(VOZURIVE_SERVICE_EXECUTABLE), arguments);
        QVERIFY(first.waitForStarted(10000));
        // A head start, so that the first process is the one that creates the file; the log checks
        // below depend on that order.
        QThread::msleep(100);
        const int secondPort = start(second, arguments);
        // No arguments: the first service is running already and its line only has to be read.
        const int firstPort = start(first, {});
        QVERIFY(firstPort > 0 && secondPort > 0);
        for (int port : { firstPort, secondPort }) {
            const auto health = httplib::Client("127.0.0.1", port).Get("/healthz");
            QVERIFY(health && health->body.find("\"doctors\":20000") != std::string::npos);
        }
        first.terminate();
        second.terminate();
        QVERIFY(first.waitForFinished(10000) && second.waitForFinished(10000));
        QCOMPARE(first.exitCode(), 0);
        QCOMPARE(second.exitCode(), 0);
        const QString firstLog = QString::fromUtf8(first.readAllStandardError());
        const QString secondLog = QString::fromUtf8(second.readAllStandardError());
        // The logs tell the roles apart: the first generated the data, the second saw that another
        // process was creating the file, waited and then loaded the result. Equal counts in the
        // health answers alone would not show this.
        QVERIFY2(firstLog.contains(u"generated 20000 doctors"_s), qPrintable(firstLog));
        QVERIFY2(secondLog.contains(u"another process is creating "_s + db), qPrintable(secondLog));
        QVERIFY2(secondLog.contains(u"loaded 20000 doctors"_s), qPrintable(secondLog));
        QVERIFY(!QFile::exists(db + ".partial"));
        QVERIFY(!QFile::exists(db + ".lock"));
    }

    void importExitsWithItsOutcome_data()
    {
        QTest::addColumn<QStringList>("arguments"); // in the folder: npidata.csv, nucc.csv, other.csv
        // 0 when the database was written, 2 when the arguments or the kind of an input file are
        // wrong, 1 when reading or writing fails.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said"); // on standard output when written, else on standard error
        // The input has two people, one of them deactivated, hence one used and one skipped.
        QTest::newRow("written") << QStringList { u"nppes"_s, u"npidata.csv"_s, u"--taxonomy"_s,
                                                  u"nucc.csv"_s }
                                 << 0 << u"Individuals (entity type 1): 2 read, 1 used, 1 skipped"_s;
        QTest::newRow("no taxonomy table")
            << QStringList { u"nppes"_s, u"npidata.csv"_s } << 2 << u"give --taxonomy NUCC.csv"_s;
        QTest::newRow("not an NPPES file")
            << QStringList { u"nppes"_s, u"other.csv"_s, u"--taxonomy"_s, u"nucc.csv"_s } << 2
            << u"not an NPPES NPI data file"_s;
        QTest::newRow("not a taxonomy table")
            << QStringList { u"nppes"_s, u"npidata.csv"_s, u"--taxonomy"_s, u"other.csv"_s } << 2
            << u"not the NUCC taxonomy table"_s;
        QTest::newRow("unknown source kind")
            << QStringList { u"csv"_s, u"npidata.csv"_s } << 2 << u"nppes or fhir"_s;
        QTest::newRow("missing file")
            << QStringList { u"nppes"_s, u"missing.csv"_s, u"--taxonomy"_s, u"nucc.csv"_s } << 1
            << u"cannot read"_s;
        // This row names its own database, so the test adds no --db, and out.db must keep its old
        // content.
        QTest::newRow("unwritable database")
            << QStringList { u"nppes"_s,    u"npidata.csv"_s, u"--taxonomy"_s,
                             u"nucc.csv"_s, u"--db"_s,        u"no-such-folder/out.db"_s }
            << 1 << u"nothing was written"_s;
    }

    // A written database replaces the previous file; any other outcome leaves it as it was.
    void importExitsWithItsOutcome()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QTemporaryDir folder;
        const auto write = [&](const QString &name, const std::string &text) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.data(), qint64(text.size()));
        };
        using vozurive::test::NppesFile;
        // The keys are column names of the NPPES file. Both people share this address, so they
        // amount to one location.
        const std::map<std::string, std::string> address = {
            { "Provider First Line Business Practice Location Address", "1 PINE AVE" },
            { "Provider Business Practice Location Address City Name", "LONG BEACH" },
            { "Provider Business Practice Location Address State Name", "CA" },
            { "Provider Business Practice Location Address Postal Code", "90802" },
        };
        auto doctor = address;
        doctor.insert({ { "NPI", "1000000002" },
                        { "Entity Type Code", "1" },
                        { "Provider Last Name (Legal Name)", "RUIZ" },
                        { "Provider First Name", "ELENA" },
                        { "Healthcare Provider Taxonomy Code_1", "900000002X" } });
        // Differs from the first doctor only in number and deactivation date, so the date is what
        // makes the import skip it.
        auto deactivated = doctor;
        deactivated["NPI"] = "1000000003";
        deactivated["NPI Deactivation Date"] = "01/02/2020";
        write(u"npidata.csv"_s, NppesFile::header() + NppesFile::row(doctor) + NppesFile::row(deactivated));
        write(u"nucc.csv"_s, NppesFile::taxonomyTable({ { "900000002X", "Family Medicine" } }));
        write(u"other.csv"_s, "category,npi,name\nHospital,1234567890,Harbor\n");
        // Plain text and not a database, so the first bytes tell afterwards whether the file was
        // replaced.
        write(u"out.db"_s, "the previous file\n");
        if (!arguments.contains(u"--db"_s))
            arguments << u"--db"_s << u"out.db"_s;

        QProcess process;
        // The rows use bare file names, which the child process resolves against this folder.
        process.setWorkingDirectory(folder.path());
        process.start(QStringLiteral(VOZURIVE_SERVICE_EXECUTABLE), QStringList { u"import"_s } + arguments);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), exitCode);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2((exitCode == 0 ? out : err).contains(said), qPrintable(out + err));
        QVERIFY2(!err.contains(u'\r'), "no status line when standard error is no terminal");
        QFile database(folder.filePath(u"out.db"_s));
        QVERIFY(database.open(QIODevice::ReadOnly));
        // One comparison for both outcomes: an SQLite file begins with this text, so it must be
        // there on success and must be missing on failure.
        QCOMPARE(database.readAll().startsWith("SQLite format 3"), exitCode == 0);
        if (exitCode == 0)
            QVERIFY(out.contains(u"wrote 1 doctors and 1 locations to out.db"_s));
        // The three inputs and out.db. The count is the same in each row because out.db exists
        // before the import starts.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 4); // no .partial, no .lock
    }

    // SIGTERM ends an import cleanly: here while it waits for another process creating the same file.
    void stopEndsAnImportWithoutAFile()
    {
        QTemporaryDir folder;
        const QString db = folder.filePath(u"out.db"_s);
        // Held by the test itself until the end of the function, so the import cannot get past its
        // wait.
        const auto lock = vozurive::service::CreationLock::take(db.toStdString(), [] {});
        QProcess process;
        process.start(QStringLiteral(VOZURIVE_SERVICE_EXECUTABLE),
                      { u"import"_s, u"fhir"_s, folder.path(), u"--db"_s, db });
        QVERIFY(process.waitForStarted(10000));
        QString err;
        // Each read empties the buffer, so the pieces are gathered in err; the message could
        // otherwise be split between two tries and never be found. The macro also runs the event
        // loop between tries, which lets the process output come in.
        QTRY_VERIFY_WITH_TIMEOUT((err += QString::fromUtf8(process.readAllStandardError()))
                                     .contains(u"another process is creating"_s),
                                 10000);
        process.terminate();
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // Unlike a stopped service, which exits with 0, a stopped import exits with 1, because the
        // database it was asked for does not exist.
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains(u"nothing was written"_s));
        // The .lock file is left out of these checks, since the test still holds that lock.
        QVERIFY(!QFile::exists(db));
        QVERIFY(!QFile::exists(db + u".partial"_s));
    }
};

// Provides a main() with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(tst_ServiceProcess)
#include "tst_ServiceProcess.moc"
