// vozurive-service: the reference search service of the Vozurive client.
#include "data/StopRequested.h"
#include "demo/DatasetGenerator.h"
#include "demo/FacilityImporter.h"
#include "import/ImportCommand.h"
#include "server/SearchServer.h"
#include "server/ServiceCommandLine.h"
#include "slots/SlotFeedPoller.h"
#include "store/CreationLock.h"
#include "store/DatasetImageFile.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <pthread.h>
#include <stop_token>
#include <string_view>
#include <thread>

using namespace vozurive::service;

namespace {

bool isLoopback(const std::string &host)
{
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

bool isWildcard(const std::string &host)
{
    return host == "0.0.0.0" || host == "::" || host == "[::]";
}

// SIGINT and SIGTERM, taken by one waiting thread for the whole run, from before the dataset is
// opened until the process ends: the first asks everything to stop (start-up work ends early, a
// serving server stops), a second ends the process at once. Every other thread inherits the
// blocked mask, so no signal is lost to another thread or left pending.
class StopSignals
{
public:
    StopSignals()
    {
        sigemptyset(&m_signals);
        sigaddset(&m_signals, SIGINT);
        sigaddset(&m_signals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &m_signals, nullptr);
        m_thread = std::thread([this] { waitLoop(); });
    }

    ~StopSignals()
    {
        m_finished = true;
        pthread_kill(m_thread.native_handle(), SIGTERM);
        m_thread.join();
    }

    std::stop_token token() const { return m_source.get_token(); }

private:
    void waitLoop()
    {
        for (;;) {
            int received = 0;
            sigwait(&m_signals, &received);
            if (m_finished)
                return;
            if (m_source.stop_requested()) {
                say("stopping at once on a second signal " + std::to_string(received));
                std::_Exit(1);
            }
            say("stopping on signal " + std::to_string(received));
            m_source.request_stop();
        }
    }

    // One line in one write, so that it never lands inside a request's log line.
    static void say(const std::string &line)
    {
        const std::string text = line + "\n";
        std::fwrite(text.data(), 1, text.size(), stderr);
    }

    sigset_t m_signals;
    std::stop_source m_source;
    std::atomic<bool> m_finished { false };
    std::thread m_thread;
};

// One line of the start-up log in one write, so that it never lands inside another line.
void logLine(const std::string &text)
{
    const std::string line = text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// `waitedFor`: another process has just created the file from the same kind of command line.
Dataset loadDataset(const ServiceCommandLine &line, const std::stop_token &stop, bool waitedFor = false)
{
    if (line.facilities && !waitedFor)
        throw UsageError("--facilities builds a new database, but " + line.databasePath
                         + " exists: remove it or name another file with --db");
    if (line.sizesGiven && !waitedFor)
        std::cerr << "note: " << line.databasePath
                  << " exists and is used as it is; --doctors and --locations apply to a new database\n";
    Dataset dataset = DatasetImageFile::open(line.databasePath, logLine, stop);
    std::cerr << "loaded " << dataset.doctors.size() << " doctors and " << dataset.locations.size()
              << " locations from " << line.databasePath << "\n";
    return dataset;
}

// The dataset of the database file: loaded when the file exists, generated (and saved) otherwise.
// A database file only ever appears whole (it is renamed into place), so one that exists is loaded
// as it is; creating one takes the creation lock first.
Dataset openDataset(const ServiceCommandLine &line, const std::stop_token &stop)
{
    if (std::filesystem::exists(line.databasePath))
        return loadDataset(line, stop);
    CreationLock lock = CreationLock::take(
        line.databasePath,
        [&] {
            std::cerr << "another process is creating " << line.databasePath
                      << "; waiting for it to finish\n";
        },
        stop);
    if (std::filesystem::exists(line.databasePath)) // made by the process waited for
        return loadDataset(line, stop, true);

    DatasetGenerator generator;
    DatasetDraft dataset;
    if (line.facilities) {
        const FacilityList list = FacilityImporter::read(*line.facilities);
        for (const std::string &problem : list.skipped)
            std::cerr << "skipped " << problem << "\n";
        if (list.facilities.empty())
            throw std::runtime_error("the facility list " + *line.facilities + " has no usable row");
        dataset = generator.generate(line.doctors, list.facilities, stop);
        std::cerr << "imported " << list.facilities.size() << " facilities from " << *line.facilities << " ("
                  << list.skipped.size() << " rows skipped)\n";
    } else {
        dataset = generator.generate(line.doctors, line.locations, stop);
    }
    const size_t doctors = dataset.doctors.size();
    const size_t locations = dataset.locations.size();
    Dataset served = DatasetImageFile::saveAndCreate(line.databasePath, std::move(dataset), logLine, stop);
    std::cerr << "generated " << doctors << " doctors and " << locations << " locations into "
              << line.databasePath << "\n";
    return served;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::string_view(argv[1]) == "import") {
        StopSignals signals;
        return ImportCommand::run(std::vector<std::string>(argv + 2, argv + argc), signals.token(), std::cout,
                                  std::cerr);
    }
    ServiceCommandLine line;
    try {
        line = ServiceCommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError &error) {
        std::cerr << "vozurive-service: " << error.what() << "\n" << ServiceCommandLine::usage();
        return 2;
    }
    if (line.help) {
        std::cout << ServiceCommandLine::usage();
        return 0;
    }
    if (line.version) {
        std::cout << ServiceCommandLine::versionText();
        return 0;
    }

    StopSignals signals;
    try {
        SearchServer server(openDataset(line, signals.token()));
        SlotFeedPoller feeds(
            server.dataset(), line.slotFeeds,
            [&](size_t feed, SlotsByRecord slots) { server.slotBook().replaceFeed(feed, std::move(slots)); },
            logLine);
        ServerSettings settings;
        settings.connections.workers = size_t(line.threads);
        settings.publicUrl = line.publicUrl;
        if (!line.slotFeeds.empty())
            settings.slotFeeds = [&] { return feeds.statuses(); };
        const int port = server.bind(line.host, line.port, settings);
        if (!isLoopback(line.host))
            std::cerr << "warning: listening on " << line.host << ", reachable from other machines\n";
        if (isWildcard(line.host) && line.publicUrl.empty())
            std::cerr << "note: photo URLs start with " << server.publicUrl()
                      << ", which other machines cannot reach: give --public-url\n";
        // Runs at once when the stop came during start-up: run() then returns without serving.
        const std::stop_callback stopServing(signals.token(), [&] { server.stop(); });
        if (!signals.token().stop_requested()) {
            std::cout << "listening on " << line.host << ":" << port << std::endl;
            feeds.start();
        }
        return server.run() ? 0 : 1;
    } catch (const StopRequested &) {
        std::cerr << "stopped before serving\n";
        return 0;
    } catch (const UsageError &error) {
        std::cerr << "vozurive-service: " << error.what() << "\n";
        return 2;
    } catch (const std::exception &error) {
        std::cerr << "vozurive-service: " << error.what() << "\n";
        return 1;
    }
}
