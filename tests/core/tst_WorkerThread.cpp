/*
 * Checks that work handed to onWorkerThread runs off the calling thread and that its result or
 * exception comes back to the awaiting coroutine on the caller's thread. Each test starts a
 * coroutine that records where it ran in variables the test compares afterwards. Two tests wait
 * through awaitResult; the third drops its task and holds the work at a semaphore, so the order of
 * drop and completion is fixed.
 */
#include "SearchFixtures.h"
#include "core/json/JsonReadError.h"
#include "core/log/VozuriveError.h"
#include "core/util/WorkerThread.h"

#include <QSemaphore>
#include <QThread>
#include <QtTest>
#include <memory>
#include <stdexcept>

using namespace vozurive;

namespace {

// A result that counts how often it was copied on its way back.
struct Counted
{
    int value = 0;
    // Copies share this counter, so a copy made and destroyed along the way still shows in the
    // final object. A move leaves the source's pointer null, so a moved-from object must not be
    // copied.
    std::shared_ptr<int> copies = std::make_shared<int>(0);

    Counted() = default;
    explicit Counted(int v)
        : value(v)
    { }
    Counted(const Counted &other)
        : value(other.value)
        , copies(other.copies)
    {
        ++*copies;
    }
    Counted(Counted &&) noexcept = default;
    Counted &operator=(const Counted &other)
    {
        value = other.value;
        copies = other.copies;
        // Counted after the other's counter is taken over, so the assignment adds to the count of
        // the value that travels on.
        ++*copies;
        return *this;
    }
    Counted &operator=(Counted &&) noexcept = default;
};

// Raises the error that a row names.
int throwError(const QString &kind)
{
    if (kind == u"JsonReadError")
        throw JsonReadError(u"\"distance\": expected a double, got integer 2"_qs);
    if (kind == u"VozuriveError")
        throw VozuriveError(u"Unknown dataType: double"_qs);
    if (kind == u"std::out_of_range")
        throw std::out_of_range("index 7 of 3");
    // Reached for a kind with no branch above, such as the "int" row.
    throw 7;
}

} // namespace

class WorkerThreadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The work runs on another thread; the awaiting coroutine goes on on its own thread with the
    // result moved to it, never copied.
    void workRunsElsewhereAndResumesOnTheCaller()
    {
        QThread *const caller = QThread::currentThread();
        QThread *worker = nullptr;
        QThread *resumedOn = nullptr;
        const auto run = [&]() -> QCoro::Task<Counted> {
            const auto work = [&worker] {
                worker = QThread::currentThread();
                return Counted(42);
            };
            Counted result = co_await onWorkerThread(work);
            resumedOn = QThread::currentThread();
            // Returning a local moves it, so this step adds nothing to the count.
            co_return result;
        };
        const Counted result = test::awaitResult(run());

        QCOMPARE(result.value, 42);
        QVERIFY(worker != nullptr);
        QVERIFY(worker != caller);
        QCOMPARE(resumedOn, caller);
        QCOMPARE(*result.copies, 0);
    }

    // Whatever the work throws reaches the awaiting coroutine as the same type, with its text and,
    // for the program's own errors, where it was raised.
    void errorsKeepTheirType_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("JsonReadError")
            << u"JsonReadError"_qs << u"\"distance\": expected a double, got integer 2"_qs;
        QTest::newRow("VozuriveError") << u"VozuriveError"_qs << u"Unknown dataType: double"_qs;
        QTest::newRow("standard library error") << u"std::out_of_range"_qs << u"index 7 of 3"_qs;
        QTest::newRow("not an exception class") << u"int"_qs << u"7"_qs;
    }

    void errorsKeepTheirType()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QThread *const caller = QThread::currentThread();
        QThread *caughtOn = nullptr;
        QString caught;
        QString text;
        QString raisedIn;
        const auto run = [&]() -> QCoro::Task<int> {
            try {
                // The kind is captured by value, so the work holds its own string on the other
                // thread.
                const auto work = [kind] { return throwError(kind); };
                co_return co_await onWorkerThread(work);
            } catch (const JsonReadError &error) {
                caught = u"JsonReadError"_qs;
                text = error.message();
                raisedIn = QString::fromUtf8(error.where().function_name());
            } catch (const VozuriveError &error) {
                caught = u"VozuriveError"_qs;
                text = error.message();
                raisedIn = QString::fromUtf8(error.where().function_name());
            } catch (const std::out_of_range &error) {
                caught = u"std::out_of_range"_qs;
                text = QString::fromUtf8(error.what());
            } catch (int number) {
                caught = u"int"_qs;
                text = QString::number(number);
            }
            // Reached only through a handler: had the work returned normally, the co_return above
            // would leave caughtOn null and caught empty, and the comparisons would fail.
            caughtOn = QThread::currentThread();
            co_return 0;
        };
        test::awaitResult(run());

        QCOMPARE(caught, kind);
        QCOMPARE(text, message);
        QCOMPARE(caughtOn, caller);
        // Holds for the JsonReadError and VozuriveError rows; the other two carry no place of
        // origin, and raisedIn stays empty.
        if (kind.endsWith(u"Error"_qs))
            QVERIFY2(raisedIn.contains(u"throwError"_qs), qPrintable(raisedIn));
    }

    // A task dropped while its work runs: the work finishes, and the coroutine goes on to its end on
    // its own thread without anyone awaiting it.
    void droppedTaskFinishesWithoutItsCaller()
    {
        struct Shared
        {
            // Starts with no permits, so the work blocks until the test releases one.
            QSemaphore gate;
            QThread *resumedOn = nullptr;
            int value = 0;
        };
        const auto shared = std::make_shared<Shared>();
        // The state is a parameter, not a capture, so the coroutine owns a share of it and it
        // outlives the test function if a check returns early.
        const auto run = [](std::shared_ptr<Shared> state) -> QCoro::Task<int> {
            const auto work = [state] {
                state->gate.acquire();
                return 5;
            };
            const int value = co_await onWorkerThread(work);
            state->resumedOn = QThread::currentThread();
            state->value = value;
            co_return value;
        };
        {
            QCoro::Task<int> dropped = run(shared);
        }
        // The work cannot have passed the gate yet, so a set pointer would mean that dropping the
        // task resumed the coroutine early.
        QVERIFY(!shared->resumedOn);
        shared->gate.release();
        // Waits while processing events, which lets the coroutine resume on this thread. It sets
        // value right after resumedOn without suspending, so both are set once this passes.
        QTRY_VERIFY(shared->resumedOn);
        QCOMPARE(shared->resumedOn, QThread::currentThread());
        QCOMPARE(shared->value, 5);
    }
};

QTEST_GUILESS_MAIN(WorkerThreadTest)
#include "tst_WorkerThread.moc"
