/*
 * Turns one JSON slot entry into an AppointmentSlot. Both times are read and compared before the
 * optional texts, so a slot with a bad time range throws and no partly read slot is returned.
 */
#include "core/search/AppointmentSlot.h"

#include "core/json/JsonReadError.h"
#include "core/json/JsonReader.h"
#include "core/records/RecordHelpers.h"

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

QDateTime requiredTime(json::Value object, std::string_view key)
{
    // Has to come before the dereference below, which does not itself test for an empty optional.
    if (json::isAbsent(object, key))
        throw JsonReadError(u"A slot has no \""_s + json::toQString(key) + u'"');
    return *records::optionalDateTime(object, key);
}

// A text that is present and not blank, trimmed; none otherwise.
std::optional<QString> presentText(json::Value object, std::string_view key)
{
    std::optional<QString> text = json::optionalText(object, key);
    if (text)
        *text = text->trimmed();
    // Text of blanks only is empty once trimmed and becomes none, so a present field always holds
    // something to show.
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

AppointmentSlot AppointmentSlot::fromJson(json::Value object)
{
    const json::Value slot = json::requireObject(object, "slot");
    AppointmentSlot read;
    read.start = requiredTime(slot, "start");
    read.end = requiredTime(slot, "end");
    // Equal times are refused too: 09:00 to 09:00 throws.
    if (read.end <= read.start)
        throw JsonReadError(u"A slot ends before it starts ("_s + read.start.toString(Qt::ISODate) + u" to "_s
                            + read.end.toString(Qt::ISODate) + u')');
    read.locationId = presentText(slot, "location_id");
    read.locationName = presentText(slot, "location_name");
    read.serviceType = presentText(slot, "service_type");
    read.bookingLink = presentText(slot, "booking_link");
    read.bookingPhone = presentText(slot, "booking_phone");
    return read;
}

} // namespace vozurive
