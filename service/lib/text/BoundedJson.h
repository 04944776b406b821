#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace vozurive::service {

// A JSON text from outside, parsed only when its nesting stays within maxDepth, since the parser
// itself sets no bound. None, with the reason in `error`, when it is not JSON or nests too deep.
std::optional<nlohmann::json> parseBoundedJson(std::string_view text, int maxDepth, std::string &error);

} // namespace vozurive::service
