#pragma once

#include "core/log/VozuriveError.h"

namespace vozurive {

// Raised when JSON does not have the shape a reader requires: a missing required value or a value
// of the wrong JSON type. The message names the key and what was wrong.
class JsonReadError : public VozuriveError
{
public:
    using VozuriveError::VozuriveError;
};

} // namespace vozurive
