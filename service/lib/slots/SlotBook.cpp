/*
 * Holds the slots of all feeds as an immutable snapshot and answers queries from it, with the demo
 * as the fallback. replaceFeed() builds a new snapshot and swaps the pointer under the mutex; the
 * readers copy that pointer through feeds() and then work without the lock. An old snapshot lives
 * until its last reader lets go of it.
 */
#include "slots/SlotBook.h"

#include <algorithm>

namespace vozurive::service {

void SlotBook::replaceFeed(std::size_t feed, SlotsByRecord slots)
{
    // Built before the lock is taken, so that readers do not wait for the allocation.
    auto replacement = std::make_shared<const SlotsByRecord>(std::move(slots));
    std::lock_guard lock(m_mutex);
    // Copies only the pointers to the feeds' maps, not the slots. The current snapshot is never
    // changed in place, because readers may be walking it.
    auto next = std::make_shared<Feeds>(*m_feeds);
    // Feeds may deliver in any order: if feed 2 comes first, the list grows to three and entries 0
    // and 1 stay null, which readers must skip.
    if (next->size() <= feed)
        next->resize(feed + 1);
    (*next)[feed] = std::move(replacement);
    m_feeds = std::move(next);
    // Raised after the swap, so a thread that sees the new number also finds the new lists through
    // feeds().
    m_generation.fetch_add(1, std::memory_order_acq_rel);
}

std::shared_ptr<const SlotBook::Feeds> SlotBook::feeds() const
{
    std::lock_guard lock(m_mutex);
    return m_feeds;
}

// The pointers lead into `feeds`, so the caller must hold its snapshot for as long as it uses
// them.
std::vector<const std::vector<Slot> *> SlotBook::fedLists(const Feeds &feeds, const std::string &recordId)
{
    std::vector<const std::vector<Slot> *> lists;
    for (const auto &feed : feeds) {
        if (!feed)
            continue;
        if (const auto record = feed->find(recordId); record != feed->end() && !record->second.empty())
            lists.push_back(&record->second);
    }
    return lists;
}

std::vector<Slot> SlotBook::slotsBetween(const std::string &recordId, std::int64_t from,
                                         std::int64_t until) const
{
    std::vector<Slot> found;
    // The end is exclusive, so adjoining windows never return the same slot twice.
    const auto inWindow = [&](const Slot &slot) { return slot.start >= from && slot.start < until; };
    const auto current = feeds();
    const auto lists = fedLists(*current, recordId);
    for (const std::vector<Slot> *list : lists)
        std::copy_if(list->begin(), list->end(), std::back_inserter(found), inWindow);
    // Tests for lists, not for found slots: a record whose fed slots all lie outside the window
    // gets an empty answer, not demo slots.
    if (lists.empty() && m_demo) {
        for (Slot &slot : m_demo(recordId)) {
            if (inWindow(slot))
                found.push_back(std::move(slot));
        }
    }
    // Each list is ordered but their concatenation is not. Being stable, the sort leaves slots
    // with equal starts in feed order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Slot &a, const Slot &b) { return a.start < b.start; });
    return found;
}

std::optional<Slot> SlotBook::soonestFree(const std::string &recordId, std::int64_t now) const
{
    std::optional<Slot> soonest;
    const auto consider = [&](const std::vector<Slot> &list) {
        // The first match is the earliest only because each list is ordered by start.
        const auto first = std::find_if(list.begin(), list.end(),
                                        [&](const Slot &slot) { return slot.free && slot.start >= now; });
        // The slot is copied, since the demo's list is a temporary that is gone after the call.
        // With equal starts the earlier feed wins.
        if (first != list.end() && (!soonest || first->start < soonest->start))
            soonest = *first;
    };
    const auto current = feeds();
    const auto lists = fedLists(*current, recordId);
    for (const std::vector<Slot> *list : lists)
        consider(*list);
    if (lists.empty() && m_demo)
        consider(m_demo(recordId));
    return soonest;
}

FeedSummary SlotBook::feedSummary(const std::string &recordId, std::int64_t now) const
{
    FeedSummary summary;
    // Asked for every doctor an answer names: a service that no feed has given slots (one without
    // --slots, always) answers without taking the lock.
    if (generation() == 0)
        return summary;
    const auto current = feeds();
    for (const auto &feed : *current) {
        if (!feed)
            continue;
        const auto record = feed->find(recordId);
        if (record == feed->end())
            continue;
        // Busy and past slots count here too, so a record can be known and yet have no soonest
        // free slot.
        summary.known = summary.known || !record->second.empty();
        for (const Slot &slot : record->second) {
            if (!slot.free || slot.start < now)
                continue;
            if (!summary.soonestFree || slot.start < *summary.soonestFree)
                summary.soonestFree = slot.start;
            // Looks at every free slot to come, so the link may belong to a later slot than the
            // soonest one.
            summary.bookable = summary.bookable || !slot.bookingLink.empty();
        }
    }
    return summary;
}

} // namespace vozurive::service
