/*
 * Drives all slot feeds from one background thread. run() polls the feeds that are due, publishes
 * their status under the mutex, hands over changed slots and sleeps until the next feed is due or
 * a stop is requested. Only that thread touches the feeds while it runs; other threads see the
 * copies in m_statuses.
 */
#include "slots/SlotFeedPoller.h"

#include <algorithm>

namespace vozurive::service {

SlotFeedPoller::SlotFeedPoller(const Dataset &dataset, const std::vector<std::string> &sources,
                               Deliver deliver, SlotFeed::LogSink log, SlotFeedLimits limits)
    : m_matcher(dataset)
    , m_deliver(std::move(deliver))
{
    for (const std::string &source : sources) {
        m_feeds.emplace_back(SlotFeedReader(source, m_matcher, limits), log);
        // Gives every feed a status under its own index, so statuses() can name the sources before
        // the first poll.
        m_statuses.push_back(m_feeds.back().status());
    }
}

SlotFeedPoller::~SlotFeedPoller()
{
    // The thread uses the other members, so it must have ended before they are destroyed.
    stop();
}

void SlotFeedPoller::start()
{
    // A second call while running does nothing. Without feeds no thread starts, and run() depends
    // on that: it dereferences the minimum of m_feeds.
    if (!m_feeds.empty() && !m_thread.joinable())
        m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
}

// Must not be called from the deliver or log callback, which run on the polling thread: a thread
// cannot join itself.
void SlotFeedPoller::stop()
{
    if (!m_thread.joinable())
        return;
    m_thread.request_stop();
    m_wake.notify_all();
    m_thread.join();
}

std::vector<SlotFeedStatus> SlotFeedPoller::statuses() const
{
    std::lock_guard lock(m_mutex);
    return m_statuses;
}

void SlotFeedPoller::run(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        for (size_t i = 0; i < m_feeds.size() && !stop.stop_requested(); ++i) {
            SlotFeed &feed = m_feeds[i];
            // A feed that was never polled has the clock's epoch as its due time, so it is read in
            // the first round.
            if (feed.nextPoll() > std::chrono::steady_clock::now())
                continue;
            // Polled without the lock, so statuses() does not wait for a slow read.
            auto slots = feed.poll(stop);
            {
                std::lock_guard lock(m_mutex);
                m_statuses[i] = feed.status();
            }
            if (slots && !stop.stop_requested())
                m_deliver(i, std::move(*slots));
        }
        const auto next =
            std::min_element(m_feeds.begin(), m_feeds.end(), [](const SlotFeed &a, const SlotFeed &b) {
                return a.nextPoll() < b.nextPoll();
            })->nextPoll();
        std::unique_lock lock(m_mutex);
        // The predicate is always false, so a stray wake-up goes back to sleep and only the due
        // time or a stop request ends the wait.
        m_wake.wait_until(lock, stop, next, [] { return false; });
    }
}

} // namespace vozurive::service
