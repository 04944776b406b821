/*
 * Turns a location's weekly hours into a bit mask of flags for one Pacific moment, three about now
 * or today and three about the whole week.
 */
#include "Records.h"

namespace vozurive::service {

uint32_t openFlags(const LocationRecord &location, const PacificMoment &now)
{
    if (location.hours.empty())
        return 0;
    // Only the first hours entry counts, however many there are; the empty check keeps front()
    // valid.
    const WeeklyHours &hours = location.hours.front().hours;
    uint32_t flags = 0;
    const auto set = [&](LocationFlag flag, bool on) {
        if (on)
            flags |= flagBit(flag);
    };
    set(LocationFlag::openNow, hours.openAt(now));
    set(LocationFlag::openTodayBefore8, hours.opensBefore8On(now.weekday));
    set(LocationFlag::openTodayAfter5, hours.closesAfter5On(now.weekday));
    set(LocationFlag::openBefore8, hours.opensBefore8AnyDay());
    set(LocationFlag::openAfter5, hours.closesAfter5AnyDay());
    set(LocationFlag::openWeekends, hours.openOnWeekends());
    return flags;
}

} // namespace vozurive::service
