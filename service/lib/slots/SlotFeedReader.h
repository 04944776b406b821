#pragma once

#include "slots/Slot.h"
#include "slots/SlotRecordMatcher.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace vozurive::service {

// The bounds of one read of a slot feed. A feed beyond one of them fails that read.
struct SlotFeedLimits
{
    size_t maxManifestBytes = size_t(1) << 20;
    size_t maxOutputFiles = 1000;
    size_t maxFileBytes = size_t(64) << 20; // one NDJSON file
    size_t maxLineBytes = size_t(64) << 10; // a longer line is skipped and counted
    size_t maxResources = 200000; // Locations, Practitioners, roles and Schedules together
    size_t maxSlots = 500000; // free slots kept
    std::chrono::seconds connectTimeout { 10 };
    std::chrono::seconds readTimeout { 10 }; // also how long a stop may wait for a silent server
    std::chrono::seconds requestTime { 60 };
    std::chrono::seconds readTime { 300 }; // the whole read of the manifest and its files
};

// What a manifest answer said about itself, to ask conditionally the next time.
struct SlotFeedValidators
{
    std::string etag;
    std::string lastModified;
};

struct SlotFeedReading
{
    bool notModified = false; // the manifest answered 304: the slots read before stand
    SlotsByRecord slotsByRecord;
    SlotFeedValidators validators;
    std::chrono::seconds maxAge { 0 }; // the manifest's Cache-Control max-age
    size_t freeSlots = 0;
    size_t unmatchedSchedules = 0;
    size_t unmatchedSlots = 0;
    size_t skippedLines = 0; // too long, not JSON, or not the resource its file holds
};

// One read of a SMART Scheduling Links feed: its $bulk-publish manifest (an https URL, an http URL
// on a loopback host, or a local file) and the Location, Practitioner, PractitionerRole, Schedule and
// Slot NDJSON files it lists (absolute URLs under the same rule, or URLs and, for a local manifest,
// file paths relative to the manifest). The whole feed is read each time: a server may ignore
// _since, and the manifest does not say whether it did, so a partial answer could not be told apart
// from a whole one. Keeps the free slots whose schedule belongs to a record of the dataset.
class SlotFeedReader
{
public:
    SlotFeedReader(std::string source, const SlotRecordMatcher &matcher, SlotFeedLimits limits = {});

    // Why a source is refused before anything is read; none when it is a URL the service may read
    // or names a file.
    static std::optional<std::string> refusal(std::string_view source);
    // The source as logs and /healthz show it: without a query.
    static std::string shown(std::string_view source);

    const std::string &source() const { return m_source; }

    // Throws std::runtime_error, naming what failed, when the feed cannot be read or breaks a bound;
    // returns early with nothing when the stop is requested.
    SlotFeedReading read(const SlotFeedValidators &previous, const std::stop_token &stop) const;

private:
    std::string m_source;
    const SlotRecordMatcher &m_matcher;
    SlotFeedLimits m_limits;
};

} // namespace vozurive::service
