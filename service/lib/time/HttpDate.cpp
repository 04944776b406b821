/*
 * Converts between instants in whole seconds and the fixed 29-character HTTP date in GMT. Both
 * directions share the month table; writing looks names up by index, while parsing checks the
 * separators at their fixed positions, reads the numbers between them and lets the calendar types
 * decide whether the day exists.
 */
#include "time/HttpDate.h"

#include <array>
#include <cstdio>

namespace vozurive::service {
namespace {

// Indexed by the C encoding of weekdays, where Sunday is 0. Each view spans a whole literal, so
// its data() is zero-terminated and fits %s.
constexpr std::array<std::string_view, 7> weekdays = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
constexpr std::array<std::string_view, 12> months = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

// The number of `digits` decimal digits at `at`; none when one is not a digit.
std::optional<int> number(std::string_view text, size_t at, size_t digits)
{
    // Does no bounds check: parseHttpDate() calls it after it has made sure of the text's length.
    int value = 0;
    for (size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::string httpDate(std::chrono::sys_seconds instant)
{
    // floor() rounds down before 1970 too, which keeps the time of day non-negative: one second
    // before the epoch is day -1 at 23:59:59.
    const auto day = std::chrono::floor<std::chrono::days>(instant);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss time(instant - day);
    char text[32];
    std::snprintf(text, sizeof text, "%s, %02u %s %04d %02d:%02d:%02d GMT",
                  weekdays[std::chrono::weekday(day).c_encoding()].data(), unsigned(date.day()),
                  months[unsigned(date.month()) - 1].data(), int(date.year()), int(time.hours().count()),
                  int(time.minutes().count()), int(time.seconds().count()));
    return text;
}

std::optional<std::chrono::sys_seconds> parseHttpDate(std::string_view text)
{
    // "Sun, 06 Nov 1994 08:49:37 GMT"
    if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' '
        || text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT")
        return std::nullopt;
    // Ends at months.size() when no name matches, which the check below turns into a failure.
    size_t month = 0;
    while (month < months.size() && months[month] != text.substr(8, 3))
        ++month;
    const auto dayOfMonth = number(text, 5, 2);
    const auto year = number(text, 12, 4);
    const auto hours = number(text, 17, 2);
    const auto minutes = number(text, 20, 2);
    const auto seconds = number(text, 23, 2);
    // A second of 60 is let in for leap seconds; the sum below carries it into the next minute.
    if (month == months.size() || !dayOfMonth || !year || !hours || !minutes || !seconds || *hours > 23
        || *minutes > 59 || *seconds > 60)
        return std::nullopt;
    const std::chrono::year_month_day date { std::chrono::year(*year),
                                             std::chrono::month(unsigned(month) + 1),
                                             std::chrono::day(unsigned(*dayOfMonth)) };
    if (!date.ok())
        return std::nullopt;
    return std::chrono::sys_days(date) + std::chrono::hours(*hours) + std::chrono::minutes(*minutes)
        + std::chrono::seconds(*seconds);
}

} // namespace vozurive::service
