/*
 * Works out a doctor's demo appointment slots on request from the dataset record and a fixed start
 * day. of() walks the days, lays a grid of equal slots over each working day and decides by a hash
 * of the doctor's ID and the slot's place which of them are free. Nothing is stored between calls,
 * so repeated calls agree as long as the dataset and the start day stay the same.
 */
#include "slots/DemoSlots.h"

#include "time/PacificTime.h"

#include <algorithm>

namespace vozurive::service {
namespace {

constexpr int firstMinute = 8 * 60;
constexpr int lastEndMinute = 17 * 60 + 30;

// A well-mixed number from a doctor's ID and a slot's place: the same inputs give the same slots in
// every run.
std::uint64_t mixed(std::string_view id, std::uint64_t place)
{
    // The ID is folded in byte by byte, then the place, and the closing shifts and multiplications
    // spread the bits so that the small remainders taken by the callers vary. Changing a constant
    // changes every demo slot.
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : id)
        h = (h ^ c) * 1099511628211ULL;
    h ^= place + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebULL;
    return h ^ (h >> 31);
}

bool isWeekend(std::chrono::sys_days day)
{
    // c_encoding() counts from Sunday as 0, so Saturday is 6.
    const unsigned weekday = std::chrono::weekday(day).c_encoding();
    return weekday == 0 || weekday == 6;
}

} // namespace

// Keeps a reference to the dataset, which must outlive this object.
DemoSlots::DemoSlots(const Dataset &dataset, std::chrono::sys_days startDay)
    : m_dataset(dataset)
    , m_startDay(startDay)
{ }

std::vector<Slot> DemoSlots::of(const std::string &recordId) const
{
    const auto index = m_dataset.findDoctor(recordId);
    if (!index)
        return {};
    const ImageDoctor &doctor = m_dataset.doctors[*index];
    if (doctor.locations.empty())
        return {};
    // Place 0 is kept for the length: the slots below use day * 1440 + minute, which is above 0
    // because no grid starts at midnight.
    const int length = mixed(doctor.id, 0) % 2 == 0 ? 20 : 30;
    // -1 stands for a doctor without a soonest day; it equals no day number and makes every slot
    // busy below.
    const int soonestDay = doctor.soonestDays.value_or(-1);
    // Day numbers start at 0, hence the + 1: a soonest day of 50 gives 51 days, the last of them
    // number 50.
    const int lastDay = std::max(days, soonestDay + 1);
    std::vector<Slot> slots;
    for (int dayNumber = 0; dayNumber < lastDay; ++dayNumber) {
        const std::chrono::sys_days day = m_startDay + std::chrono::days(dayNumber);
        const bool soonestToday = dayNumber == soonestDay;
        if (isWeekend(day) && !soonestToday)
            continue;
        // The soonest day's slots are laid out around the soonest time so that one starts at it.
        const int origin =
            soonestToday ? firstMinute + (doctor.soonestMinute - firstMinute) % length : firstMinute;
        // The doctor's locations take turns by day number, and skipped weekend days count too.
        const uint32_t location = doctor.locations[std::size_t(dayNumber) % doctor.locations.size()];
        const ImageLocation &place = m_dataset.locations[location];
        for (int minute = origin; minute + length <= lastEndMinute; minute += length) {
            const bool beforeSoonest =
                soonestDay < 0 || dayNumber < soonestDay || (soonestToday && minute < doctor.soonestMinute);
            const bool atSoonest = soonestToday && minute == doctor.soonestMinute;
            Slot slot;
            // The minute is Pacific wall-clock time; the conversion gives the UTC instant that
            // Slot expects.
            slot.start = fromPacific(std::chrono::year_month_day(day), minute).time_since_epoch().count();
            slot.end = slot.start + std::int64_t(length) * 60;
            // After the soonest time about one slot in three is free. Day 2 at 8:00 hashes place 2
            // * 1440 + 480 = 3360, a number no other slot of the doctor shares.
            slot.free = atSoonest
                || (!beforeSoonest && mixed(doctor.id, std::uint64_t(dayNumber) * 1440 + minute) % 3 == 0);
            slot.locationId = place.id;
            slot.serviceType = serviceType;
            slot.bookingPhone = doctor.details().providerPhone.empty() ? place.details().phone
                                                                       : doctor.details().providerPhone;
            slots.push_back(std::move(slot));
        }
    }
    return slots;
}

} // namespace vozurive::service
