#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>

namespace vozurive {

// The text of a parameter or option value: a text as it is, a number as its number text, a boolean
// as "true" or "false", a list as "[" its items joined with ", " "]", null as "null"; an object as
// its JSON.
QString jsonValueText(const Json &value);
QString jsonValueText(json::Value value);

} // namespace vozurive
