#pragma once

#include "slots/SlotFeedReader.h"

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

namespace vozurive::service {

// How a feed has fared, for /healthz.
struct SlotFeedStatus
{
    std::string source; // without a query
    std::optional<std::chrono::sys_seconds> lastSuccess;
    std::string lastError; // empty after a read that succeeded
};

// One feed over its polls: asks conditionally with the validators of the last answer, and never
// again before a minute has passed (longer when the manifest's Cache-Control max-age says so). A
// poll that fails keeps the slots read before; every poll writes one log line naming the feed.
class SlotFeed
{
public:
    using LogSink = std::function<void(const std::string &line)>;
    static constexpr std::chrono::seconds minimumInterval { 60 };

    SlotFeed(SlotFeedReader reader, LogSink log);

    // Reads the feed; the new slots when it changed, none when it did not or could not be read.
    std::optional<SlotsByRecord> poll(const std::stop_token &stop);

    // When the next poll is due (the start of the first poll's clock when none has run).
    std::chrono::steady_clock::time_point nextPoll() const { return m_nextPoll; }
    const SlotFeedStatus &status() const { return m_status; }

private:
    SlotFeedReader m_reader;
    LogSink m_log;
    SlotFeedValidators m_validators;
    SlotFeedStatus m_status;
    std::chrono::steady_clock::time_point m_nextPoll;
};

} // namespace vozurive::service
