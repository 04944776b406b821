#pragma once

// Where a log line or an error comes from: SourceLocation where the standard library has it.
// libstdc++ builds it on a compiler builtin that clang 14 lacks (the fuzz harnesses are built with
// clang), so there the same four facts come from the older builtins, evaluated at the call site as
// default arguments.

#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>

namespace vozurive {
using SourceLocation = std::source_location;
} // namespace vozurive

#else

namespace vozurive {

class SourceLocation
{
public:
    static constexpr SourceLocation current(const char *file = __builtin_FILE(),
                                            const char *function = __builtin_FUNCTION(),
                                            unsigned line = __builtin_LINE(),
                                            unsigned column = __builtin_COLUMN()) noexcept
    {
        SourceLocation where;
        where.m_file = file;
        where.m_function = function;
        where.m_line = line;
        where.m_column = column;
        return where;
    }

    constexpr const char *file_name() const noexcept { return m_file; }
    constexpr const char *function_name() const noexcept { return m_function; }
    constexpr unsigned line() const noexcept { return m_line; }
    constexpr unsigned column() const noexcept { return m_column; }

private:
    const char *m_file = "";
    const char *m_function = "";
    unsigned m_line = 0;
    unsigned m_column = 0;
};

} // namespace vozurive

#endif
