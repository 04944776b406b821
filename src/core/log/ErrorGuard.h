#pragma once

#include "core/log/CustomLogger.h"
#include "core/log/SourceLocation.h"

#include <QString>
#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace vozurive {

namespace detail {
void logEscapedError(const QString &context, const std::exception &error, const SourceLocation &where);
void logUnknownError(const QString &context, const SourceLocation &where);
} // namespace detail

// Runs an action driven by the event loop (a slot, a timer callback). An exception that escapes it
// is logged at error level as the context text followed by the error's text; the program goes on
// with whatever state the action had reached.
template<typename Action>
void guarded(const QString &context, Action &&action,
             SourceLocation where = SourceLocation::current()) noexcept
{
    try {
        std::forward<Action>(action)();
    } catch (const std::exception &error) {
        detail::logEscapedError(context, error, where);
    } catch (...) {
        detail::logUnknownError(context, where);
    }
}

namespace detail {
template<typename T> QCoro::Task<> awaitGuarded(QString context, QCoro::Task<T> task, SourceLocation where)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        logEscapedError(context, error, where);
    } catch (...) {
        logUnknownError(context, where);
    }
}
} // namespace detail

// Lets a started coroutine run to its end without waiting for it; an exception that escapes it is
// logged like guarded(). Coroutines that touch a widget must guard against its deletion themselves.
template<typename T>
void runGuarded(const QString &context, QCoro::Task<T> task, SourceLocation where = SourceLocation::current())
{
    detail::awaitGuarded(context, std::move(task), where);
}

} // namespace vozurive
