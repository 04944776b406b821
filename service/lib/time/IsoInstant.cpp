/*
 * Reads an ISO 8601 instant from left to right: the helpers take digits or one character off the
 * front of a shared view, and the first part that does not fit ends the parse with no result.
 * Seconds, fraction and the minutes of the offset are optional, the offset itself is not. The
 * local time is then moved to UTC.
 */
#include "time/IsoInstant.h"

namespace vozurive::service {
namespace {

// Reads `count` decimal digits at the front of the text and removes them; -1 when they are not
// there.
int takeDigits(std::string_view &text, size_t count)
{
    if (text.size() < count)
        return -1;
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    // Reached only when all digits were there, so a failed read leaves the text as it was.
    text.remove_prefix(count);
    return value;
}

bool take(std::string_view &text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

} // namespace

std::optional<std::chrono::sys_seconds> parseIsoInstant(std::string_view text)
{
    using namespace std::chrono;
    const int year = takeDigits(text, 4);
    if (year < 0 || !take(text, '-'))
        return std::nullopt;
    const int month = takeDigits(text, 2);
    if (month < 0 || !take(text, '-'))
        return std::nullopt;
    const int day = takeDigits(text, 2);
    if (day < 0 || !take(text, 'T'))
        return std::nullopt;
    const int hour = takeDigits(text, 2);
    if (hour < 0 || hour > 23 || !take(text, ':'))
        return std::nullopt;
    const int minute = takeDigits(text, 2);
    if (minute < 0 || minute > 59)
        return std::nullopt;
    int second = 0;
    if (take(text, ':')) {
        second = takeDigits(text, 2);
        // 60 allows for a leap second, which the final sum turns into the start of the next
        // minute.
        if (second < 0 || second > 60)
            return std::nullopt;
        if (take(text, '.')) {
            size_t digits = 0;
            while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
                ++digits;
            // A point needs one to nine digits after it; they are checked and skipped, not
            // rounded.
            if (digits == 0 || digits > 9)
                return std::nullopt;
            text.remove_prefix(digits);
        }
    }
    int offsetMinutes = 0;
    if (!take(text, 'Z')) {
        // The sign has to be noted here, because the next line removes it from the text.
        const bool negative = !text.empty() && text.front() == '-';
        if (!take(text, '+') && !take(text, '-'))
            return std::nullopt;
        const int offsetHours = takeDigits(text, 2);
        if (offsetHours < 0 || offsetHours > 14)
            return std::nullopt;
        int offsetMinute = 0;
        if (!text.empty()) {
            // The colon is optional, so the result is ignored: "+0230" and "+02:30" read alike,
            // but "+02:" fails for want of digits.
            take(text, ':');
            offsetMinute = takeDigits(text, 2);
            if (offsetMinute < 0 || offsetMinute > 59)
                return std::nullopt;
        }
        // The sign applies to hours and minutes together: -03:30 is -210, not -150.
        offsetMinutes = (negative ? -1 : 1) * (offsetHours * 60 + offsetMinute);
    }
    if (!text.empty())
        return std::nullopt;
    const year_month_day date { std::chrono::year(year), std::chrono::month(unsigned(month)),
                                std::chrono::day(unsigned(day)) };
    if (!date.ok())
        return std::nullopt;
    // Local time is ahead of UTC by the offset, so it is subtracted: 10:00+02:00 gives 08:00 UTC.
    return sys_days(date) + hours(hour) + minutes(minute) + seconds(second) - minutes(offsetMinutes);
}

} // namespace vozurive::service
