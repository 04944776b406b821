#pragma once

#include "core/json/JsonValue.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace vozurive {

// One free appointment slot of a doctor or location, as the slots answer gives it. The texts are
// plain text from a feed: shown as they are, never as markup.
struct AppointmentSlot
{
    // In UTC; the start always before the end.
    QDateTime start;
    QDateTime end;
    std::optional<QString> locationId;
    std::optional<QString> locationName;
    std::optional<QString> serviceType;
    // The booking deep link as the service gave it; only ever opened once BookingLink accepts it.
    std::optional<QString> bookingLink;
    std::optional<QString> bookingPhone;

    // Reads one entry of "slots"; throws JsonReadError for a missing or malformed start or end, an
    // end that is not after the start, or a field of the wrong type.
    static AppointmentSlot fromJson(json::Value object);

    bool operator==(const AppointmentSlot &) const = default;
};

} // namespace vozurive
