#pragma once

#include <chrono>
#include <string>

namespace vozurive::service {

// Wall-clock time in the Pacific time zone (Los Angeles), where every location of the demo lies.
struct PacificMoment
{
    int weekday = 0; // 0 = Sunday … 6 = Saturday
    int minuteOfDay = 0;
    std::chrono::year_month_day date;
};

// Whether US daylight saving time is in force at the instant (second Sunday of March, 2 AM, to the
// first Sunday of November, 2 AM, local time).
bool isPacificDaylightTime(std::chrono::sys_seconds instant);

PacificMoment toPacific(std::chrono::sys_seconds instant);

// The instant of a Pacific wall-clock time on the given date.
std::chrono::sys_seconds fromPacific(std::chrono::year_month_day date, int minuteOfDay);

// ISO 8601 text in UTC, such as 2024-07-15T17:30:00Z (years 0 to 9999).
std::string isoUtc(std::chrono::sys_seconds instant);

} // namespace vozurive::service
