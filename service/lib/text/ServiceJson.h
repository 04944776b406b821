#pragma once

#include <nlohmann/json.hpp>

namespace vozurive::service {

// Insertion-ordered JSON: the answers keep their keys in the order the client documents them, and
// doubles (2.0) stay distinct from integers (2).
using Json = nlohmann::ordered_json;

} // namespace vozurive::service
