#include "core/log/StackTrace.h"

#include "core/log/SourcePath.h"

#include <QStringList>
#include <cxxabi.h>
#include <execinfo.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#ifdef VOZURIVE_HAVE_LIBBACKTRACE
#include <backtrace.h>
#endif

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

constexpr int kMaxFrames = 48;

// A C++ symbol as it was written; the symbol itself when it is not a mangled name.
QString demangled(const char *symbol)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? QString::fromUtf8(name.get()) : QString::fromUtf8(symbol);
}

// backtrace_symbols gives "binary(mangled+0x1f) [0xaddr]"; show the demangled name when there is one.
QString symbolFrame(const char *symbol)
{
    const QString raw = QString::fromLocal8Bit(symbol);
    const qsizetype open = raw.indexOf(u'(');
    const qsizetype plus = raw.indexOf(u'+', open);
    if (open < 0 || plus <= open + 1)
        return raw;
    const QByteArray mangled = raw.mid(open + 1, plus - open - 1).toLocal8Bit();
    return demangled(mangled.constData()) + u" ("_s + raw.left(open) + u')';
}

// The frames as glibc names them: the binary and the exported symbol, when there is one.
QStringList symbolFrames(const std::vector<void *> &frames)
{
    QStringList lines;
    std::unique_ptr<char *, decltype(&std::free)> symbols(
        backtrace_symbols(frames.data(), static_cast<int>(frames.size())), &std::free);
    if (!symbols)
        return lines;
    for (size_t i = 0; i < frames.size(); ++i)
        lines.append(symbolFrame(symbols.get()[i]));
    return lines;
}

#ifdef VOZURIVE_HAVE_LIBBACKTRACE

// The debug information of the running program and its libraries, read once on first use.
backtrace_state *debugInfo()
{
    static backtrace_state *const state = backtrace_create_state(
        nullptr, /*threaded=*/1, [](void *, const char *, int) {}, nullptr);
    return state;
}

struct Resolved
{
    QStringList functions; // innermost (inlined) first
    QStringList places;
};

// The function and source position of one address; several when calls were inlined there.
Resolved resolve(uintptr_t pc)
{
    Resolved resolved;
    backtrace_pcinfo(
        debugInfo(), pc,
        [](void *data, uintptr_t, const char *file, int line, const char *function) -> int {
            auto *out = static_cast<Resolved *>(data);
            if (!function)
                return 0;
            out->functions.append(demangled(function));
            out->places.append(file ? sourcePath(QString::fromUtf8(file)) + u':' + QString::number(line)
                                    : QString());
            return 0;
        },
        [](void *, const char *, int) {}, &resolved);
    if (resolved.functions.isEmpty()) {
        // No line information: the symbol table may still name the function.
        backtrace_syminfo(
            debugInfo(), pc,
            [](void *data, uintptr_t, const char *symbol, uintptr_t, uintptr_t) {
                if (symbol) {
                    static_cast<Resolved *>(data)->functions.append(demangled(symbol));
                    static_cast<Resolved *>(data)->places.append(QString());
                }
            },
            [](void *, const char *, int) {}, &resolved);
    }
    return resolved;
}

#endif

} // namespace

StackTrace StackTrace::current()
{
    StackTrace trace;
    trace.m_frames.resize(kMaxFrames);
    const int count = backtrace(trace.m_frames.data(), kMaxFrames);
    // Drop this function's own frame.
    trace.m_frames.resize(count);
    if (!trace.m_frames.empty())
        trace.m_frames.erase(trace.m_frames.begin());
    return trace;
}

QString StackTrace::text() const
{
    if (m_frames.empty())
        return {};
    const QStringList fallback = symbolFrames(m_frames);
    QString text;
    int number = 0;
    const auto append = [&](const QString &frame) {
        text += u'#' + QString::number(number++).leftJustified(4) + frame + u'\n';
    };
    for (size_t i = 0; i < m_frames.size(); ++i) {
#ifdef VOZURIVE_HAVE_LIBBACKTRACE
        // A return address points after its call; one byte back lies in the call's own line.
        const Resolved resolved = resolve(reinterpret_cast<uintptr_t>(m_frames[i]) - 1);
        if (!resolved.functions.isEmpty()) {
            for (qsizetype j = 0; j < resolved.functions.size(); ++j) {
                const QString &place = resolved.places.at(j);
                append(place.isEmpty() ? resolved.functions.at(j)
                                       : resolved.functions.at(j) + u" ("_s + place + u')');
            }
            continue;
        }
#endif
        append(i < size_t(fallback.size()) ? fallback.at(qsizetype(i)) : QString());
    }
    return text;
}

} // namespace vozurive
