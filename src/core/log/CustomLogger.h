#pragma once

#include "core/log/AnsiColors.h"
#include "core/log/LogLevel.h"
#include "core/log/SourceLocation.h"
#include "core/log/StackTrace.h"

#include <QString>
#include <QtGlobal>
#include <exception>
#include <functional>
#include <optional>

namespace vozurive {

// The application logger: colours each message by level, appends the calling function and its
// source position, and writes the line to standard error. trace and debug are discarded. Any thread
// may log: entries are written one at a time, each with its stack trace, and the sink is called
// from the thread that logs.
class CustomLogger
{
public:
    using Where = SourceLocation;
    // Receives each finished entry; standard error unless replaced (tests capture entries).
    using Sink = std::function<void(const QString &entry)>;

    CustomLogger() = default;

    // Whether trace and debug entries are written (they are not): a caller whose message takes real
    // work to build, on a hot path, skips building it.
    static constexpr bool writesTraces = false;

    void trace(const QString &message, Where caller = Where::current()) const;
    void debug(const QString &message, Where caller = Where::current()) const;
    void info(const QString &message, Where caller = Where::current()) const;
    // Logs at error level with the caught error attached, followed by the stack trace. For the
    // program's own errors (VozuriveError) the suffix and the trace are those of where the error was
    // raised; for others, those of the catch site.
    void error(const QString &message, const std::exception &error, Where caller = Where::current()) const;

    // Installs a sink for every entry; returns the previous one. An empty sink restores stderr. The
    // sink is called under the logger's lock, so it must neither log nor replace the sink.
    static Sink setSink(Sink sink);

    // One calling function: its qualified name (without namespace, return type and parameters),
    // its source file and position (0 when unknown).
    struct CallSite
    {
        QString member;
        QString file;
        uint line = 0;
        uint column = 0;

        static CallSite from(const Where &where);
    };

    // " => member (location)" without colours; files below the source root read "./lib/...".
    static QString callerSuffix(const CallSite &caller);

private:
    void log(const QString &message, Argb color, LogLevel level, const std::exception *error,
             const Where &caller, const std::optional<StackTrace> &stackTrace) const;
};

// The one application logger.
const CustomLogger &clog();

} // namespace vozurive
