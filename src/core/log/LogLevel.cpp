#include "log/LogLevel.h"

namespace vozurive {

QString toString(LogLevel level)
{
    switch (level) {
    case LogLevel::trace:
        return QStringLiteral("LogLevel.trace");
    case LogLevel::debug:
        return QStringLiteral("LogLevel.debug");
    case LogLevel::info:
        return QStringLiteral("LogLevel.info");
    case LogLevel::error:
        return QStringLiteral("LogLevel.error");
    }
    return {};
}

} // namespace vozurive
