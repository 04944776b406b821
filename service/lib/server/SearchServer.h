#pragma once

#include "answers/RecordJson.h"
#include "data/Dataset.h"
#include "http/GzipAnswerCache.h"
#include "http/HttpConnections.h"
#include "search/DetailLookup.h"
#include "search/DoctorSearch.h"
#include "search/LocationDistances.h"
#include "search/LocationSearch.h"
#include "search/PlaceSearch.h"
#include "search/SlotsLookup.h"
#include "search/TypeaheadSearch.h"
#include "slots/SlotBook.h"
#include "slots/SlotFeed.h"
#include "slots/SlotFeedPublisher.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace vozurive::service {

class HttpServer;

struct ServerSettings
{
    ConnectionLimits connections;
    // Where clients reach the service ("https://search.example.org"): the start of the photo URLs in
    // answers. Empty: the listening address.
    std::string publicUrl;
    // How the slot feeds have fared, for /healthz; none when the service reads no feed.
    std::function<std::vector<SlotFeedStatus>()> slotFeeds;
};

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
    int bind(const std::string &host, int port, const ServerSettings &settings = {});
    // Serves requests until stop() is called, then returns once the requests that had arrived are
    // answered. Returns at once when stop() came first. False when the server could not listen.
    bool run();
    // Stops serving: no new connection is accepted and idle ones are closed at once. Safe to call
    // from any thread at any time, also before run().
    void stop();

    int port() const { return m_port; }
    const std::string &host() const { return m_host; }
    // The start of the photo URLs in answers.
    const std::string &publicUrl() const { return m_publicUrl; }
    const Dataset &dataset() const { return m_dataset; }
    // Every record's slots: the demo's (for a generated dataset) and those the feeds give.
    SlotBook &slotBook() { return m_slots; }
    // Moves the service's clock (what has begun, what is open now) ahead of the system's, for
    // tests of a service that has run for a while. Safe to call from any thread.
    void shiftClock(std::chrono::seconds by) { m_clockShift.store(by.count(), std::memory_order_relaxed); }

private:
    void addRoutes();
    AnswerContext context(const GeoPoint &origin) const;
    void closeListenerIfStopped();
    void photo(const httplib::Request &request, httplib::Response &response) const;
    // The service's own slot feed: its manifest, or one of its NDJSON files streamed.
    void publishSlots(const httplib::Request &request, httplib::Response &response) const;
    // The service's clock, in whole seconds.
    std::chrono::sys_seconds now() const;
    bool quickAnswer(std::string_view head, bool closeConnection, HttpConnections::Answer &answer,
                     bool &clientClosed) const;
    // Starts the clock of this thread's request, for its log line.
    static void startTiming();
    // The log line of a request: method, path, status and the time since startTiming().
    void logAnswer(const httplib::Request &request, const httplib::Response &response) const;
    // The 500 answer to a request whose handler failed, and its log line.
    void answerFailure(httplib::Response &response, std::exception_ptr error) const;
    void log(const std::string &line) const;

    Dataset m_dataset;
    SlotBook m_slots;
    LocationDistances m_distances;
    DoctorSearch m_doctors;
    LocationSearch m_locations;
    TypeaheadSearch m_typeahead;
    DetailLookup m_detail;
    PlaceSearch m_places;
    SlotsLookup m_slotsLookup;
    LogSink m_log;
    // The handlers of the service's own GET paths, by path.
    std::unordered_map<std::string, std::function<void(const httplib::Request &, httplib::Response &)>>
        m_routes;
    // The compressed answers of plain GETs, made once while an answer repeats.
    mutable GzipAnswerCache m_gzipAnswers;
    std::unique_ptr<HttpServer> m_server;
    std::chrono::sys_seconds m_started;
    std::atomic<std::int64_t> m_clockShift { 0 }; // seconds
    std::shared_ptr<const DemoSlots> m_demo; // none for an imported directory
    SlotFeedPublisher m_slotFeed;
    std::string m_host;
    int m_port = 0;
    std::string m_publicUrl;
    std::function<std::vector<SlotFeedStatus>()> m_slotFeeds;
    std::string m_keepAlive; // the Keep-Alive field of answers
    std::mutex m_stopMutex;
    bool m_stopRequested = false;
    bool m_listenerClosed = false;
};

} // namespace vozurive::service
