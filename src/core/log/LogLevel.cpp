/*
 * Gives the text for a log level; a value outside the four enumerators falls through to an empty
 * string.
 */
#include "core/log/LogLevel.h"

namespace vozurive {

using namespace Qt::StringLiterals;

QString toString(LogLevel level)
{
    switch (level) {
    case LogLevel::trace:
        return u"LogLevel.trace"_s;
    case LogLevel::debug:
        return u"LogLevel.debug"_s;
    case LogLevel::info:
        return u"LogLevel.info"_s;
    case LogLevel::error:
        return u"LogLevel.error"_s;
    }
    return {};
}

} // namespace vozurive
