/*
 * Passes the message to the base class as UTF-8 and captures the call stack during construction.
 */
#include "core/log/VozuriveError.h"

namespace vozurive {

VozuriveError::VozuriveError(const QString &message, SourceLocation where)
    : std::runtime_error(message.toStdString())
    , m_where(where)
    , m_stackTrace(StackTrace::current())
{ }

} // namespace vozurive
