#pragma once

#include <nlohmann/json.hpp>

namespace vozurive {

// Insertion-ordered JSON that tells integers (2) from doubles (2.0).
using Json = nlohmann::ordered_json;

} // namespace vozurive
