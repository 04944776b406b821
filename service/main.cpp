// vozurive-service: the reference search service of the Vozurive client.
#include "DatasetGenerator.h"
#include "DatasetStore.h"
#include "FacilityImporter.h"
#include "SearchServer.h"
#include "ServiceCommandLine.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <pthread.h>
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

// The dataset of the database file: loaded when the file exists, generated (and saved) otherwise.
Dataset openDataset(const ServiceCommandLine &line)
{
    if (std::filesystem::exists(line.databasePath)) {
        if (line.facilities)
            throw UsageError("--facilities builds a new database, but " + line.databasePath
                             + " exists: remove it or name another file with --db");
        if (line.sizesGiven)
            std::cerr << "note: " << line.databasePath
                      << " exists and is used as it is; --doctors and --locations apply to a new database\n";
        Dataset dataset = DatasetStore::load(line.databasePath);
        std::cerr << "loaded " << dataset.doctors.size() << " doctors and " << dataset.locations.size()
                  << " locations from " << line.databasePath << "\n";
        return dataset;
    }
    DatasetGenerator generator;
    Dataset dataset;
    if (line.facilities) {
        const FacilityList list = FacilityImporter::read(*line.facilities);
        for (const std::string &problem : list.skipped)
            std::cerr << "skipped " << problem << "\n";
        if (list.facilities.empty())
            throw std::runtime_error("the facility list " + *line.facilities + " has no usable row");
        dataset = generator.generate(line.doctors, list.facilities);
        std::cerr << "imported " << list.facilities.size() << " facilities from " << *line.facilities << " ("
                  << list.skipped.size() << " rows skipped)\n";
    } else {
        dataset = generator.generate(line.doctors, line.locations);
    }
    DatasetStore::save(dataset, line.databasePath);
    std::cerr << "generated " << dataset.doctors.size() << " doctors and " << dataset.locations.size()
              << " locations into " << line.databasePath << "\n";
    return dataset;
}

} // namespace

int main(int argc, char **argv)
{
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

    // SIGINT and SIGTERM are taken by one waiting thread, which stops the server; every other
    // thread (the server's included) inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        SearchServer server(openDataset(line));
        ServerSettings settings;
        settings.connections.workers = size_t(line.threads);
        settings.publicUrl = line.publicUrl;
        const int port = server.bind(line.host, line.port, settings);
        if (!isLoopback(line.host))
            std::cerr << "warning: listening on " << line.host << ", reachable from other machines\n";
        if (isWildcard(line.host) && line.publicUrl.empty())
            std::cerr << "note: photo URLs start with " << server.publicUrl()
                      << ", which other machines cannot reach: give --public-url\n";
        std::cout << "listening on " << line.host << ":" << port << std::endl;

        std::thread signalWaiter([&] {
            int received = 0;
            sigwait(&stopSignals, &received);
            if (received == SIGINT || received == SIGTERM)
                std::cerr << "stopping on signal " << received << "\n";
            server.stop();
        });
        const bool served = server.run();
        // Release the waiter when the server ended on its own.
        pthread_kill(signalWaiter.native_handle(), SIGTERM);
        signalWaiter.join();
        return served ? 0 : 1;
    } catch (const UsageError &error) {
        std::cerr << "vozurive-service: " << error.what() << "\n";
        return 2;
    } catch (const std::exception &error) {
        std::cerr << "vozurive-service: " << error.what() << "\n";
        return 1;
    }
}
