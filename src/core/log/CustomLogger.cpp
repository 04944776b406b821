/*
 * Builds a coloured line from a message and its call site, and hands it to the installed sink or
 * to standard error. The level methods all go through log(), which drops trace and debug entries,
 * prepares the texts, and only then takes the mutex to write. The sink and the mutex are
 * function-local statics rather than members, so every CustomLogger object shares them. Code that
 * reads or replaces the sink must hold that mutex.
 */
#include "core/log/CustomLogger.h"

#include "core/log/AnsiColors.h"
#include "core/log/SourcePath.h"
#include "core/log/VozuriveError.h"

#include <cstdio>
#include <mutex>

namespace vozurive {

using namespace Qt::StringLiterals;
namespace {

CustomLogger::Sink &sink()
{
    // Built on first use, so logging from another file's static initialiser works too. It starts
    // empty, which write() takes as standard error.
    static CustomLogger::Sink current;
    return current;
}

// Held while an entry is written and while the sink is replaced: entries come from worker threads
// too (answers are read there), and an entry and its stack trace stay together.
std::mutex &writeMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Writes one entry; the caller holds writeMutex().
void write(const QString &entry)
{
    if (sink()) {
        sink()(entry);
        return;
    }
    // Only standard error gets the line break; a sink receives the entry without it.
    const QByteArray bytes = entry.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// "void vozurive::SearchMatchesState::initState(int)" -> "SearchMatchesState::initState".
QString memberName(const char *functionName)
{
    const QString signature = QString::fromUtf8(functionName);
    int depth = 0;
    qsizetype nameEnd = signature.size();
    // Finds where the parameter list opens. Parentheses inside template arguments, as in "run<void
    // (int)>(int)", are at depth 1 and are passed over. A bare name without parentheses is kept to
    // its end.
    for (qsizetype i = 0; i < signature.size(); ++i) {
        const QChar c = signature.at(i);
        if (c == u'<')
            ++depth;
        else if (c == u'>')
            --depth;
        else if (c == u'(' && depth == 0) {
            nameEnd = i;
            break;
        }
    }
    depth = 0;
    qsizetype nameStart = 0;
    // Walks back from there to the blank after the return type. Going backwards, ">" opens a
    // template list and "<" closes it, so the blank in "void f<A, B>(int)" between A and B does
    // not cut the name.
    for (qsizetype i = nameEnd - 1; i >= 0; --i) {
        const QChar c = signature.at(i);
        if (c == u'>')
            ++depth;
        else if (c == u'<')
            --depth;
        else if (c == u' ' && depth == 0) {
            nameStart = i + 1;
            break;
        }
    }
    QString name = signature.mid(nameStart, nameEnd - nameStart);
    if (name.startsWith(u"vozurive::"_qs))
        name.remove(0, 10);
    return name;
}

// The file, a blank and "line:column"; just the file when the line is unknown.
QString locationText(const CustomLogger::CallSite &caller)
{
    QString location = sourcePath(caller.file);
    if (location.isEmpty() || caller.line == 0)
        return location;
    location += u' ' + QString::number(caller.line);
    if (caller.column != 0)
        location += u':' + QString::number(caller.column);
    return location;
}

} // namespace

const CustomLogger &clog()
{
    static const CustomLogger logger;
    return logger;
}

CustomLogger::Sink CustomLogger::setSink(Sink newSink)
{
    const std::lock_guard lock(writeMutex());
    // The old sink is returned so that the caller can put it back later.
    return std::exchange(sink(), std::move(newSink));
}

CustomLogger::CallSite CustomLogger::CallSite::from(const Where &where)
{
    return { memberName(where.function_name()), QString::fromUtf8(where.file_name()), where.line(),
             where.column() };
}

QString CustomLogger::callerSuffix(const CallSite &caller)
{
    QString suffix = u" => "_qs + caller.member;
    QString location = locationText(caller);
    if (!location.isEmpty()) {
        // locationText() gives "./lib/a.cpp 12:5"; turning its last blank into a colon makes
        // "./lib/a.cpp:12:5".
        const qsizetype lastBlank = location.lastIndexOf(u' ');
        if (lastBlank >= 0)
            location[lastBlank] = u':';
        suffix += u" ("_qs + location + u')';
    }
    return suffix;
}

void CustomLogger::trace(const QString &message, Where caller) const
{
    log(message, Palette::grey, LogLevel::trace, nullptr, caller, std::nullopt);
}

void CustomLogger::debug(const QString &message, Where caller) const
{
    log(message, Palette::blue, LogLevel::debug, nullptr, caller, std::nullopt);
}

void CustomLogger::info(const QString &message, Where caller) const
{
    log(message, Palette::purple, LogLevel::info, nullptr, caller, std::nullopt);
}

void CustomLogger::error(const QString &message, const std::exception &error, Where caller) const
{
    if (const auto *own = dynamic_cast<const VozuriveError *>(&error))
        log(message, Palette::red, LogLevel::error, &error, own->where(), own->stackTrace());
    else
        log(message, Palette::red, LogLevel::error, &error, caller, std::nullopt);
}

void CustomLogger::log(const QString &message, Argb color, LogLevel level, const std::exception *error,
                       const Where &caller, const std::optional<StackTrace> &stackTrace) const
{
    // Must come before the level check, so that an entry with an error attached is never dropped
    // and gets a stack trace.
    if (error)
        level = LogLevel::error;
    if (!writesTraces && (level == LogLevel::trace || level == LogLevel::debug))
        return;

    QString line =
        colorize(message, color) + colorize(callerSuffix(CallSite::from(caller)), Palette::black54);
    if (error)
        line += u"\n  error: "_qs + QString::fromUtf8(error->what());
    // The trace's text is made before the lock is taken: naming the frames takes a while.
    QString traceText;
    if (level == LogLevel::error) {
        const StackTrace trace = stackTrace ? *stackTrace : StackTrace::current();
        traceText = colorize(trace.text().trimmed(), color);
    }

    // One lock covers both writes, otherwise another thread's entry could land between them. A
    // sink is therefore called twice for an error: first with the line, then with the trace.
    const std::lock_guard lock(writeMutex());
    write(line);
    if (level == LogLevel::error)
        write(traceText);
}

} // namespace vozurive
