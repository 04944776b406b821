#pragma once

#include "slots/Slot.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vozurive::service {

// What the outside feeds say about one record at a moment: whether any feed has slots for it, its
// earliest free slot that has not begun and whether a free one that has not begun has a booking
// link.
struct FeedSummary
{
    bool known = false;
    std::optional<std::int64_t> soonestFree;
    bool bookable = false;
};

// The one holder of every record's slots that answers read: the demo's, derived on demand, and one
// SlotsByRecord per outside feed. A record that a feed has slots of takes them from the feeds
// alone: what a feed says of it replaces what the demo made up. A feed's slots are replaced whole from its
// poller's thread while request threads read: readers take a reference to the current lists under a short
// lock and read them without it, so a reader never waits behind a poll and never sees half of one.
class SlotBook
{
public:
    // The demo slots of a record (a doctor's or a location's own), ordered by start.
    using DemoSlots = std::function<std::vector<Slot>(const std::string &recordId)>;
    // The lists of every feed, by feed; one that has not given slots yet is empty.
    using Feeds = std::vector<std::shared_ptr<const SlotsByRecord>>;

    SlotBook() = default;
    SlotBook(const SlotBook &) = delete;
    SlotBook &operator=(const SlotBook &) = delete;

    // Set once, before requests are read.
    void setDemo(DemoSlots demo) { m_demo = std::move(demo); }
    bool hasDemo() const { return bool(m_demo); }

    // The feed's slots from now on (feeds are numbered from 0 in the order they were given). Each
    // record's list must be ordered by start.
    void replaceFeed(std::size_t feed, SlotsByRecord slots);
    // Changes at every replaceFeed(): what was worked out from the feeds is out of date.
    std::uint64_t generation() const { return m_generation.load(std::memory_order_acquire); }
    std::shared_ptr<const Feeds> feeds() const;

    // The record's own slots, free and busy, from every feed that has some (else from the demo),
    // whose start lies in [from, until), ordered by start.
    std::vector<Slot> slotsBetween(const std::string &recordId, std::int64_t from, std::int64_t until) const;
    // The record's earliest free slot that has not begun at `now`.
    std::optional<Slot> soonestFree(const std::string &recordId, std::int64_t now) const;
    // What the feeds alone say about the record at `now`.
    FeedSummary feedSummary(const std::string &recordId, std::int64_t now) const;

private:
    // The record's non-empty lists among the feeds.
    static std::vector<const std::vector<Slot> *> fedLists(const Feeds &feeds, const std::string &recordId);

    DemoSlots m_demo;
    mutable std::mutex m_mutex;
    std::shared_ptr<const Feeds> m_feeds = std::make_shared<const Feeds>();
    std::atomic<std::uint64_t> m_generation { 0 };
};

} // namespace vozurive::service
