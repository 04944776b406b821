#pragma once

#include <QString>

namespace vozurive {

enum class LogLevel { trace, debug, info, error };

// "LogLevel." followed by the value's name.
QString toString(LogLevel level);

} // namespace vozurive
