#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace vozurive::service {

// The instant an ISO 8601 date and time with its offset names: YYYY-MM-DDThh:mm[:ss[.fraction]]
// followed by Z, ±hh, ±hhmm or ±hh:mm (the fraction is dropped). None for any other text, a text
// without an offset, or a date or time that does not exist.
std::optional<std::chrono::sys_seconds> parseIsoInstant(std::string_view text);

} // namespace vozurive::service
