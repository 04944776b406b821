#include "core/log/StackTrace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace vozurive {
namespace {

constexpr int kMaxFrames = 48;

// backtrace_symbols gives "binary(mangled+0x1f) [0xaddr]"; show the demangled name when there is one.
QString demangledFrame(const char *symbol)
{
    const QString raw = QString::fromLocal8Bit(symbol);
    const qsizetype open = raw.indexOf(u'(');
    const qsizetype plus = raw.indexOf(u'+', open);
    if (open < 0 || plus <= open + 1)
        return raw;
    const QByteArray mangled = raw.mid(open + 1, plus - open - 1).toLocal8Bit();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || !name)
        return raw;
    return QString::fromUtf8(name.get()) + u" ("_qs + raw.left(open) + u')';
}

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
    std::unique_ptr<char *, decltype(&std::free)> symbols(
        backtrace_symbols(m_frames.data(), static_cast<int>(m_frames.size())), &std::free);
    if (!symbols)
        return {};
    QString text;
    for (size_t i = 0; i < m_frames.size(); ++i)
        text += u'#' + QString::number(i).leftJustified(4) + demangledFrame(symbols.get()[i]) + u'\n';
    return text;
}

} // namespace vozurive
