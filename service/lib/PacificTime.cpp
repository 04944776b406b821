/*
 * Turns UTC instants into Pacific dates and minutes and back, choosing the seven or eight hour
 * offset in both directions with one daylight test that works on UTC, and formats instants as UTC
 * text.
 */
#include "PacificTime.h"

#include <cstdio>

namespace vozurive::service {

using namespace std::chrono;

bool isPacificDaylightTime(sys_seconds instant)
{
    const year y = year_month_day(floor<days>(instant)).year();
    const sys_seconds starts = sys_days(y / March / Sunday[2]) + hours(10); // 2 AM standard time
    const sys_seconds ends = sys_days(y / November / Sunday[1]) + hours(9); // 2 AM daylight time
    return instant >= starts && instant < ends;
}

PacificMoment toPacific(sys_seconds instant)
{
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
    // In the repeated autumn hour the daylight reading wins, so 1:30 means its first occurrence.
    // In the skipped spring hour 2:30 fails the test and becomes 10:30 UTC, which toPacific()
    // reads back as 3:30 daylight time.
    return isPacificDaylightTime(daylight) ? daylight : local + hours(8);
}

std::string isoUtc(sys_seconds instant)
{
    const sys_days day = floor<days>(instant);
    const year_month_day date(day);
    const hh_mm_ss time(instant - day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                  int(time.minutes().count()), int(time.seconds().count()));
    return text;
}

} // namespace vozurive::service
