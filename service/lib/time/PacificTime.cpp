/*
 * Converts between UTC instants and Pacific wall-clock time by applying the US daylight saving
 * rule directly, without a time zone database. Both directions rely on the same daylight test,
 * which takes a UTC instant.
 */
#include "time/PacificTime.h"

namespace vozurive::service {

using namespace std::chrono;

bool isPacificDaylightTime(sys_seconds instant)
{
    // The UTC year will do: it differs from the local one only around New Year, far from both
    // changes.
    const year y = year_month_day(floor<days>(instant)).year();
    const sys_seconds starts = sys_days(y / March / Sunday[2]) + hours(10); // 2 AM standard time
    const sys_seconds ends = sys_days(y / November / Sunday[1]) + hours(9); // 2 AM daylight time
    return instant >= starts && instant < ends;
}

PacificMoment toPacific(sys_seconds instant)
{
    // The shifted value is local time held in a UTC type, so its day and minutes read as Pacific
    // ones. 17:30 UTC in July becomes 10:30, minute 630.
    const sys_seconds local = instant - hours(isPacificDaylightTime(instant) ? 7 : 8);
    const sys_days day = floor<days>(local);
    PacificMoment moment;
    moment.date = year_month_day(day);
    moment.weekday = int(weekday(day).c_encoding());
    moment.minuteOfDay = int(duration_cast<minutes>(local - day).count());
    return moment;
}

sys_seconds fromPacific(year_month_day date, int minuteOfDay)
{
    const sys_seconds local = sys_days(date) + minutes(minuteOfDay);
    const sys_seconds daylight = local + hours(7);
    // In the hour repeated in November this picks the first, daylight pass. A time skipped in
    // March moves ahead: 2:30 AM gives 10:30 UTC, which is 3:30 AM daylight time.
    return isPacificDaylightTime(daylight) ? daylight : local + hours(8);
}

std::string isoUtc(sys_seconds instant)
{
    const sys_days day = floor<days>(instant);
    const year_month_day date(day);
    const hh_mm_ss time(instant - day);
    std::string text = "0000-00-00T00:00:00Z";
    // Writes the number's last `width` digits at `at`.
    const auto put = [&](size_t at, int width, long number) {
        // Fills from the right, so short numbers keep leading zeros: 7 in width 2 gives "07".
        for (size_t i = at + size_t(width); i-- > at; number /= 10)
            text[i] = char('0' + number % 10);
    };
    put(0, 4, int(date.year()));
    put(5, 2, unsigned(date.month()));
    put(8, 2, unsigned(date.day()));
    put(11, 2, time.hours().count());
    put(14, 2, time.minutes().count());
    put(17, 2, time.seconds().count());
    return text;
}

} // namespace vozurive::service
