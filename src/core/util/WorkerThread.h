#pragma once

#include <QCoroFuture>
#include <QFuture>
#include <QThreadPool>
#include <QtConcurrentRun>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>
#include <utility>

namespace vozurive {

// Runs `work` on a thread of `pool` (Qt's global thread pool unless another is given; a pool of one
// thread runs its works one after the other, in the order given) and gives its result to the awaiting
// coroutine, which resumes on its own thread (through that thread's event loop). An exception that
// `work` throws is rethrown there with its type intact.
//
// The result is moved, never copied, from the worker to the awaiting thread. The awaiting coroutine
// keeps running to its end even when its task has been dropped, so `work` must own what it reads
// (capture by value) and the code after the co_await must not assume that its caller still exists.
//
// Pass `work` as a named object, not as a temporary made inside the co_await expression: GCC 12 can
// destroy such a temporary twice (seen with a lambda that owns a QByteArray).
template<typename Work>
QCoro::Task<std::invoke_result_t<Work &>> onWorkerThread(Work work,
                                                         QThreadPool *pool = QThreadPool::globalInstance())
{
    using Result = std::invoke_result_t<Work &>;
    static_assert(!std::is_void_v<Result> && !std::is_reference_v<Result>,
                  "the work gives a value to hand back");
    // QFuture::takeResult moves the result out only when its move cannot throw; otherwise it copies.
    static_assert(std::is_nothrow_move_constructible_v<Result>, "the result must move without throwing");

    // What the worker hands back: the value, or the exception that ended the work.
    struct Outcome
    {
        std::optional<Result> value;
        std::exception_ptr error;
    };
    QFuture<Outcome> future = QtConcurrent::run(pool, [work = std::move(work)]() mutable noexcept {
        Outcome outcome;
        try {
            outcome.value.emplace(work());
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    });
    // Awaited as a future without a result: QCoro's own result would be a copy. Named, for the
    // reason given above.
    QFuture<void> finished(future);
    co_await finished;
    Outcome outcome = future.takeResult();
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    co_return std::move(*outcome.value);
}

} // namespace vozurive
