/*
 * Runs one feed's polls: reads it through SlotFeedReader, sets the time of the next poll, records
 * the outcome for status() and passes new slots to the caller. It has no lock of its own, so
 * poll() and the accessors must not run at the same time on different threads.
 */
#include "slots/SlotFeed.h"

#include <stdexcept>

namespace vozurive::service {

SlotFeed::SlotFeed(SlotFeedReader reader, LogSink log)
    : m_reader(std::move(reader))
    , m_log(std::move(log))
    , m_status { SlotFeedReader::shown(m_reader.source()), std::nullopt, {} }
{ }

std::optional<SlotsByRecord> SlotFeed::poll(const std::stop_token &stop)
{
    // The interval counts from the start of the read, so a slow read does not push the next poll
    // back.
    const auto started = std::chrono::steady_clock::now();
    const std::string name = "slot feed " + m_status.source + ": ";
    try {
        SlotFeedReading reading = m_reader.read(m_validators, stop);
        // An abandoned read leaves the validators, the status and the due time as they were.
        if (stop.stop_requested())
            return std::nullopt;
        // A maxAge of 300 s waits 300 s, one of 10 s is raised to 60.
        m_nextPoll = started + std::max(minimumInterval, reading.maxAge);
        m_status.lastSuccess =
            std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
        m_status.lastError.clear();
        if (reading.notModified) {
            m_log(name + "unchanged");
            return std::nullopt;
        }
        // Kept only along with new slots. Storing them after a failed read could make the next
        // answer "not modified" for slots that were never taken over.
        m_validators = reading.validators;
        m_log(name + std::to_string(reading.freeSlots) + " free slots of "
              + std::to_string(reading.slotsByRecord.size()) + " records; "
              + std::to_string(reading.unmatchedSchedules) + " schedules and "
              + std::to_string(reading.unmatchedSlots) + " slots match no record; "
              + std::to_string(reading.skippedLines) + " lines skipped");
        return std::move(reading.slotsByRecord);
    } catch (const std::exception &error) {
        // A failure waits just the minimum, whatever maxAge an earlier answer gave.
        m_nextPoll = started + minimumInterval;
        m_status.lastError = error.what();
        m_log(name + "not read, the slots read before stay: " + m_status.lastError);
        return std::nullopt;
    }
}

} // namespace vozurive::service
