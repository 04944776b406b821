/*
 * Derives values from a location: its open-hours bits at a given moment, and the opening of its
 * address JSON. The JSON carries a geo: link built from the point and the percent-encoded one-line
 * address, the same line that it gives as the address.
 */
#include "data/Records.h"

#include "text/JsonWriter.h"

#include <cctype>
#include <charconv>

namespace vozurive::service {
namespace {

void percentEncode(std::string &out, const std::string &text)
{
    static const char *hex = "0123456789ABCDEF";
    // Unsigned, because std::isalnum is undefined for negative values and the shift must give an
    // index of 0 to 15. Each UTF-8 byte is escaped by itself: "é" becomes %C3%A9.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

// A coordinate with six decimals, as printf("%f") writes it.
void appendCoordinate(std::string &out, double degrees)
{
    // A coordinate takes at most 11 characters ("-180.000000"). std::to_chars writes no NUL, so
    // the returned end bounds the text.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, degrees, std::chars_format::fixed, 6).ptr;
    out.append(digits, end);
}

} // namespace

// The first three bits depend on the moment, the last three on the weekly hours alone.
uint32_t openFlags(const WeeklyHours &hours, const PacificMoment &now)
{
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

std::string addressJsonStart(const LocationRecord &l)
{
    const std::string line = oneLineAddress(l, l);
    // A geo: link puts latitude before longitude.
    std::string directions = "geo:";
    appendCoordinate(directions, l.point.latitude);
    directions += ',';
    appendCoordinate(directions, l.point.longitude);
    directions += "?q=";
    percentEncode(directions, line);

    JsonWriter out;
    out.beginObject();
    out.member("location_name", l.name);
    out.member("address", line);
    out.member("address_line1", l.addressLine1);
    out.textOrNull("address_line2", l.addressLine2);
    out.member("city", l.city);
    out.member("state_code", l.stateCode);
    out.member("zip_code", l.zipCode);
    out.member("location_directions", directions);
    return out.take();
}

} // namespace vozurive::service
