/*
 * Answers questions about a week of opening hours and puts the week into words. Days are indexed
 * from Sunday as 0, like PacificMoment::weekday, and a day without a value is closed. Times are
 * minutes since midnight, with 1440 as the end of the day. The index is not checked, so callers
 * pass 0 to 6.
 */
#include "time/WeeklyHours.h"

#include <cstdio>

namespace vozurive::service {
namespace {

constexpr const char *dayNames[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
constexpr int eightAm = 8 * 60;
constexpr int fivePm = 17 * 60;

std::string clockText(int minuteOfDay)
{
    // The remainder turns a closing time of 1440 into hour 0, which reads "12:00 AM".
    const int hour = (minuteOfDay / 60) % 24;
    const int minute = minuteOfDay % 60;
    // Hours 0 and 12 both show as 12 on a twelve-hour clock.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d %s", hour12, minute, hour < 12 ? "AM" : "PM");
    return text;
}

std::string hoursText(const std::optional<DayHours> &hours)
{
    if (!hours)
        return "closed";
    if (hours->opens == 0 && hours->closes == 1440)
        return "24 hours";
    return clockText(hours->opens) + "-" + clockText(hours->closes);
}

} // namespace

bool WeeklyHours::openAt(const PacificMoment &moment) const
{
    const auto &day = days[moment.weekday];
    // The closing minute is already outside: with hours 480 to 1020, 1019 is open and 1020 is
    // closed. Only the moment's own weekday is looked at.
    return day && moment.minuteOfDay >= day->opens && moment.minuteOfDay < day->closes;
}

bool WeeklyHours::opensBefore8On(int weekday) const
{
    // Opening at exactly 8:00 does not count as before 8.
    return days[weekday] && days[weekday]->opens < eightAm;
}

bool WeeklyHours::closesAfter5On(int weekday) const
{
    // Likewise, closing at exactly 17:00 is not after 5.
    return days[weekday] && days[weekday]->closes > fivePm;
}

bool WeeklyHours::opensBefore8AnyDay() const
{
    for (int day = 0; day < 7; ++day) {
        if (opensBefore8On(day))
            return true;
    }
    return false;
}

bool WeeklyHours::closesAfter5AnyDay() const
{
    for (int day = 0; day < 7; ++day) {
        if (closesAfter5On(day))
            return true;
    }
    return false;
}

bool WeeklyHours::openOnWeekends() const
{
    return days[0].has_value() || days[6].has_value();
}

bool WeeklyHours::isEmpty() const
{
    for (const auto &day : days) {
        if (day)
            return false;
    }
    return true;
}

std::string WeeklyHours::description() const
{
    bool allDay = true;
    // One closed or shorter day is enough to fall through to the list of days.
    for (const auto &day : days)
        allDay = allDay && day && day->opens == 0 && day->closes == 1440;
    if (allDay)
        return "Open 24 hours";

    // Monday first, runs of equal days joined: "Mon-Fri 8:00 AM-5:00 PM".
    static constexpr int order[] = { 1, 2, 3, 4, 5, 6, 0 };
    std::string text;
    for (int i = 0; i < 7;) {
        int j = i;
        // Extends the run while the next day equals its first. Two closed days are equal as well,
        // so a week without hours reads "Mon-Sun closed".
        while (j + 1 < 7 && days[order[j + 1]] == days[order[i]])
            ++j;
        if (!text.empty())
            text += ", ";
        text += dayNames[order[i]];
        if (j > i) {
            text += '-';
            text += dayNames[order[j]];
        }
        text += ' ';
        text += hoursText(days[order[i]]);
        // Continues after the run, so each day is described once.
        i = j + 1;
    }
    return text;
}

WeeklyHours WeeklyHours::on(std::initializer_list<int> weekdays, int opens, int closes)
{
    WeeklyHours hours;
    for (int day : weekdays)
        hours.days[day] = DayHours { opens, closes };
    return hours;
}

WeeklyHours WeeklyHours::with(int weekday, std::optional<DayHours> hours) const
{
    // Changes a copy and leaves this object as it is; passing no hours closes the day.
    WeeklyHours copy = *this;
    copy.days[weekday] = hours;
    return copy;
}

} // namespace vozurive::service
