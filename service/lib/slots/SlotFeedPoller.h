#pragma once

#include "slots/SlotFeed.h"
#include "slots/SlotRecordMatcher.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vozurive::service {

// Polls every slot feed of the service from one thread: each at once when started, then whenever
// it is due. Hands the slots of each feed that changed to `deliver` (on the polling thread), keyed
// by the feed's index among the sources. Stopping ends a read under way and waits for the thread.
class SlotFeedPoller
{
public:
    using Deliver = std::function<void(size_t feed, SlotsByRecord slots)>;

    SlotFeedPoller(const Dataset &dataset, const std::vector<std::string> &sources, Deliver deliver,
                   SlotFeed::LogSink log, SlotFeedLimits limits = {});
    ~SlotFeedPoller();
    SlotFeedPoller(const SlotFeedPoller &) = delete;
    SlotFeedPoller &operator=(const SlotFeedPoller &) = delete;

    void start();
    void stop();

    // How each feed has fared so far; safe to call from any thread.
    std::vector<SlotFeedStatus> statuses() const;

private:
    void run(std::stop_token stop);

    SlotRecordMatcher m_matcher;
    std::vector<SlotFeed> m_feeds;
    Deliver m_deliver;
    mutable std::mutex m_mutex;
    std::vector<SlotFeedStatus> m_statuses;
    std::condition_variable_any m_wake;
    std::jthread m_thread;
};

} // namespace vozurive::service
