#pragma once

#include "core/log/SourceLocation.h"
#include "core/log/StackTrace.h"

#include <QString>
#include <stdexcept>

namespace vozurive {

// Base of the program's own exceptions: remembers where it was raised and the stack at that point,
// so the logger can name the raising function rather than the catch site.
class VozuriveError : public std::runtime_error
{
public:
    explicit VozuriveError(const QString &message, SourceLocation where = SourceLocation::current());

    QString message() const { return QString::fromUtf8(what()); }
    const SourceLocation &where() const { return m_where; }
    const StackTrace &stackTrace() const { return m_stackTrace; }

private:
    SourceLocation m_where;
    StackTrace m_stackTrace;
};

} // namespace vozurive
