// Start-up time of the client, from starting the process to the tabs painted with the options
// loaded from a loopback service, against the start of an empty Qt window on the same display.
// Each is started `runs` times, alternating; the medians and their ratio are printed.
#include "SearchOptionsAnswer.h"
#include "support/ScriptedHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

using namespace vozurive;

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    test::ScriptedHttpServer server;
    const std::string body = bench::searchOptionsAnswer().dump();
    for (const char *path : { "/api/v1/vozurive/doctors/options", "/api/v1/vozurive/locations/options" })
        server.on(path, test::ScriptedHttpServer::Response { 200, body, "application/json", {} });
    const QString probe = QCoreApplication::applicationDirPath() + u"/startup_probe"_s;
    const QString emptyWindow = QCoreApplication::applicationDirPath() + u"/empty_window"_s;

    std::vector<double> client;
    std::vector<double> empty;
    for (int run = 0; run < runs; ++run) {
        empty.push_back(timeToReady(emptyWindow, {}));
        client.push_back(timeToReady(probe, { server.baseUrl() }));
    }
    const double clientMs = median(client);
    const double emptyMs = median(empty);
    std::printf("platform %s, median of %d starts\n", qgetenv("QT_QPA_PLATFORM").constData(), runs);
    std::printf("empty Qt window painted: %.1f ms\n", emptyMs);
    std::printf("client tabs painted with the options loaded: %.1f ms\n", clientMs);
    std::printf("start -> tabs ready / empty window: %.2f (goal 1.3)\n", clientMs / emptyMs);
    return 0;
}
