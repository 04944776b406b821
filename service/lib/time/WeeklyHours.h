#pragma once

#include "time/PacificTime.h"

#include <array>
#include <optional>
#include <string>

namespace vozurive::service {

// Opening hours of one day, in minutes after midnight; `closes` is at most 1440 (midnight).
struct DayHours
{
    int opens = 0;
    int closes = 0;
    bool operator==(const DayHours &) const = default;
};

// The hours of one week, Sunday first; a day without hours is closed.
class WeeklyHours
{
public:
    std::array<std::optional<DayHours>, 7> days;

    bool operator==(const WeeklyHours &) const = default;

    bool openAt(const PacificMoment &moment) const;
    bool opensBefore8On(int weekday) const;
    bool closesAfter5On(int weekday) const;
    bool opensBefore8AnyDay() const;
    bool closesAfter5AnyDay() const;
    bool openOnWeekends() const;
    bool isEmpty() const;

    // Display text such as "Mon-Fri 8:00 AM-5:00 PM, Sat 9:00 AM-1:00 PM, Sun closed", or
    // "Open 24 hours".
    std::string description() const;

    // The same hours on the given days (Sunday = 0), closed on the others.
    static WeeklyHours on(std::initializer_list<int> weekdays, int opens, int closes);
    WeeklyHours with(int weekday, std::optional<DayHours> hours) const;
};

} // namespace vozurive::service
