#pragma once

#include "core/log/StackTrace.h"

#include <QString>
#include <source_location>
#include <stdexcept>

namespace vozurive {

// Base of the program's own exceptions: remembers where it was raised and the stack at that point,
// so the logger can name the raising function rather than the catch site.
class VozuriveError : public std::runtime_error
{
public:
    explicit VozuriveError(const QString &message,
                           std::source_location where = std::source_location::current());

    QString message() const { return QString::fromUtf8(what()); }
    const std::source_location &where() const { return m_where; }
    const StackTrace &stackTrace() const { return m_stackTrace; }

private:
    std::source_location m_where;
    StackTrace m_stackTrace;
};

} // namespace vozurive
