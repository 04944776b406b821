/*
 * Answers which free slots a doctor or location has from now until a number of days ahead. The
 * identifier is resolved to a doctor first and to a location only failing that; a location's own
 * slots are then joined by those its doctors hold there, without repeating the ones both schedules
 * carry. Slots that are not free are dropped after this merging, and the rest are sorted, cut to
 * the maximum and written as JSON.
 */
#include "search/SlotsLookup.h"

#include "search/DetailLookup.h"
#include "text/JsonWriter.h"
#include "time/PacificTime.h"

#include <algorithm>
#include <chrono>
#include <tuple>

namespace vozurive::service {
namespace {

bool isHttps(const std::string &link)
{
    return link.size() > 8 && link.compare(0, 8, "https://") == 0;
}

void slotJson(JsonWriter &out, const Dataset &dataset, const Slot &slot)
{
    out.beginObject();
    out.member("start", isoUtc(std::chrono::sys_seconds(std::chrono::seconds(slot.start))));
    out.member("end", isoUtc(std::chrono::sys_seconds(std::chrono::seconds(slot.end))));
    // A slot whose location is not in the dataset is still written, just without the location
    // members.
    if (const auto location = dataset.findLocation(slot.locationId)) {
        out.member("location_id", slot.locationId);
        out.member("location_name", dataset.locations[*location].name);
    }
    if (!slot.serviceType.empty())
        out.member("service_type", slot.serviceType);
    if (isHttps(slot.bookingLink))
        out.member("booking_link", slot.bookingLink);
    if (!slot.bookingPhone.empty())
        out.member("booking_phone", slot.bookingPhone);
    out.endObject();
}

// A total order of slots by everything an answer shows of them, start first.
bool before(const Slot &a, const Slot &b)
{
    return std::tie(a.start, a.end, a.free, a.locationId, a.serviceType, a.bookingLink, a.bookingPhone)
        < std::tie(b.start, b.end, b.free, b.locationId, b.serviceType, b.bookingLink, b.bookingPhone);
}

} // namespace

std::string SlotsLookup::run(const QueryValues &query, std::int64_t now) const
{
    const std::string id = *query.text("ID");
    const int days = int(query.integer("days").value_or(defaultDays));
    const auto doctor = m_dataset.findDoctor(id);
    const auto location = doctor ? std::nullopt : m_dataset.findLocation(id);
    if (!doctor && !location)
        throw NotFound("no doctor or location has this identifier");

    // Widened before multiplying, so that a large number of days cannot overflow an int.
    const std::int64_t until = now + std::int64_t(days) * 86400;
    std::vector<Slot> slots = m_book.slotsBetween(id, now, until);
    if (location) {
        // A feed's schedule of a doctor at the location gives its slots to both: such a slot is
        // among the location's own already, once for each time the feed gave it.
        std::vector<Slot> own = slots;
        std::sort(own.begin(), own.end(), before);
        // One mark per own slot, so each copy cancels a single slot of a doctor: with two equal
        // own slots and three from doctors, two are matched and the third is added.
        std::vector<bool> matched(own.size());
        for (uint32_t held : m_dataset.locations[*location].doctors) {
            for (Slot &slot : m_book.slotsBetween(std::string(m_dataset.doctors[held].id), now, until)) {
                if (slot.locationId != id)
                    continue;
                // lower_bound gives the first own slot not ordered before this one; if this one is
                // not before it either, the two are equal. The loop then steps over equal copies
                // already matched.
                auto same = std::lower_bound(own.begin(), own.end(), slot, before);
                while (same != own.end() && !before(slot, *same) && matched[size_t(same - own.begin())])
                    ++same;
                if (same != own.end() && !before(slot, *same))
                    matched[size_t(same - own.begin())] = true;
                else
                    slots.push_back(std::move(slot));
            }
        }
    }
    // Done only after the matching, which compares the free state along with the other fields.
    std::erase_if(slots, [](const Slot &slot) { return !slot.free; });
    // Slots of the same start (of several doctors at a location) in one order however they came.
    std::sort(slots.begin(), slots.end(), before);
    // The cut follows the sort, so the earliest slots stay: 501 slots give 500 and "more" true,
    // exactly 500 give "more" false.
    const bool more = slots.size() > maxSlots;
    if (more)
        slots.resize(maxSlots);

    JsonWriter out;
    out.beginObject();
    out.member("ID", id);
    out.member("id_type", doctor ? "doctor" : "location");
    out.member("days", days);
    out.key("slots").beginArray();
    for (const Slot &slot : slots)
        slotJson(out, m_dataset, slot);
    out.endArray();
    out.member("more", more);
    out.endObject();
    return out.take();
}

} // namespace vozurive::service
