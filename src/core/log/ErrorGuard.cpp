/*
 * Both functions report what escaped a guarded action or coroutine through clog(), at error level.
 */
#include "core/log/ErrorGuard.h"

using namespace Qt::StringLiterals;

namespace vozurive::detail {

void logEscapedError(const QString &context, const std::exception &error, const SourceLocation &where)
{
    clog().error(context + QString::fromUtf8(error.what()), error, where);
}

void logUnknownError(const QString &context, const SourceLocation &where)
{
    // error() needs an exception object, which catch (...) cannot supply.
    const std::runtime_error unknown("unknown error");
    clog().error(context + u"unknown error"_s, unknown, where);
}

} // namespace vozurive::detail
