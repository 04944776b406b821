#pragma once

#include "Dataset.h"
#include "DetailLookup.h"
#include "DoctorSearch.h"
#include "LocationDistances.h"
#include "LocationSearch.h"
#include "RecordJson.h"
#include "TypeaheadSearch.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace vozurive::service {

// The HTTP side of the service: routes, validation errors as JSON, one log line per request
// (method, path without the query, status, duration) and the generated profile photos.
class SearchServer
{
public:
    using LogSink = std::function<void(const std::string &line)>;

    // Serves the dataset; log lines go to the sink (standard error when none is given).
    explicit SearchServer(Dataset dataset, LogSink log = {});
    ~SearchServer();
    SearchServer(const SearchServer &) = delete;
    SearchServer &operator=(const SearchServer &) = delete;

    // Binds the address; port 0 picks a free port. Returns the port; throws when it cannot bind.
    int bind(const std::string &host, int port, int threads = 16);
    // Serves requests until stop() is called. False when the server could not listen.
    bool run();
    // Stops serving; safe to call from any thread, also from a signal-waiting thread.
    void stop();

    int port() const { return m_port; }
    const std::string &host() const { return m_host; }
    const Dataset &dataset() const { return m_dataset; }

private:
    void addRoutes();
    AnswerContext context(const httplib::Request &request, const GeoPoint &origin) const;
    std::string photoOrigin(const httplib::Request &request) const;
    void photo(const httplib::Request &request, httplib::Response &response) const;
    void log(const std::string &line) const;

    Dataset m_dataset;
    LocationDistances m_distances;
    DoctorSearch m_doctors;
    LocationSearch m_locations;
    TypeaheadSearch m_typeahead;
    DetailLookup m_detail;
    LogSink m_log;
    std::unique_ptr<httplib::Server> m_server;
    std::chrono::sys_seconds m_started;
    std::string m_host;
    int m_port = 0;
};

} // namespace vozurive::service
