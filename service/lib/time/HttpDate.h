#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vozurive::service {

// The date form of HTTP fields such as Last-Modified: "Sun, 06 Nov 1994 08:49:37 GMT".
std::string httpDate(std::chrono::sys_seconds instant);

// The instant of an HTTP date in that form; none for any other text (the obsolete forms included)
// or a date that does not exist.
std::optional<std::chrono::sys_seconds> parseHttpDate(std::string_view text);

} // namespace vozurive::service
