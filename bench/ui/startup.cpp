// Start-up time of the client, from starting the process to the tabs painted with the options
// loaded from the reference service on loopback (started here with its generated demo data, as
// scripts/run does), against the start of an empty Qt window on the same display. Each is started
// `runs` times, alternating; the medians and their ratio are printed. A window with one line of text
// is timed beside them: its ratio is the least any window showing text reaches.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int runs = 11;

// Milliseconds from starting the probe to its "ready" line.
double timeToReady(const QString &probe, const QStringList &arguments)
{
    QProcess process;
    // The client's log lines would only measure the terminal.
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(probe, arguments);
    while (process.waitForReadyRead(30000)) {
        if (process.readAll().contains("ready")) {
            const double elapsed = clock.nsecsElapsed() / 1e6;
            process.waitForFinished(10000);
            return elapsed;
        }
    }
    std::fprintf(stderr, "%s never got ready\n", qPrintable(probe));
    std::exit(1);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The reference service on a free loopback port, serving a database generated in `folder`; its
// base URL, once it listens.
QString startService(QProcess &service, const QTemporaryDir &folder)
{
    service.setStandardErrorFile(QProcess::nullDevice());
    service.start(QStringLiteral(VOZURIVE_SERVICE_EXECUTABLE),
                  { u"--port"_s, u"0"_s, u"--db"_s, folder.filePath(u"startup.db"_s) });
    const QByteArray prefix = "listening on ";
    while (service.waitForReadyRead(60000)) {
        while (service.canReadLine()) {
            const QByteArray line = service.readLine().trimmed();
            if (line.startsWith(prefix))
                return u"http://"_s + QString::fromLatin1(line.mid(prefix.size()));
        }
    }
    std::fprintf(stderr, "the service did not start\n");
    std::exit(1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    QProcess service;
    const QString serviceUrl = startService(service, folder);
    const QString probe = QCoreApplication::applicationDirPath() + u"/startup_probe"_s;
    const QString emptyWindow = QCoreApplication::applicationDirPath() + u"/empty_window"_s;

    std::vector<double> client;
    std::vector<double> empty;
    std::vector<double> withText;
    for (int run = 0; run < runs; ++run) {
        empty.push_back(timeToReady(emptyWindow, {}));
        withText.push_back(timeToReady(emptyWindow, { u"--with-text"_s }));
        client.push_back(timeToReady(probe, { serviceUrl }));
    }
    const double clientMs = median(client);
    const double emptyMs = median(empty);
    const double withTextMs = median(withText);
    std::printf("platform %s, median of %d starts\n", qgetenv("QT_QPA_PLATFORM").constData(), runs);
    std::printf("empty Qt window painted: %.1f ms\n", emptyMs);
    std::printf("window with one line of text painted: %.1f ms (%.2f of the empty window)\n", withTextMs,
                withTextMs / emptyMs);
    std::printf("client tabs painted with the options loaded: %.1f ms\n", clientMs);
    std::printf("start -> tabs ready / empty window: %.2f (goal 1.3)\n", clientMs / emptyMs);
    service.terminate();
    service.waitForFinished(10000);
    return 0;
}
