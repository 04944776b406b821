#pragma once

#include "core/json/Json.h"
#include "support/Fixtures.h"

#include <QByteArray>
#include <QEventLoop>
#include <QString>
#include <QtGlobal>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

// The search answers and options of tests/fixtures/search, and waiting for a service's result.
namespace vozurive::test {

inline QByteArray searchFixtureBytes(const QString &name)
{
    return fixtureBytes(u"search/"_qs + name);
}

inline Json searchFixture(const QString &name)
{
    return Json::parse(searchFixtureBytes(name).toStdString());
}

// Runs the event loop until the task has finished and returns its result, or throws its error.
template<typename T> T awaitResult(QCoro::Task<T> task)
{
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
    const auto run = [&]() -> QCoro::Task<> {
        try {
            result.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    const QCoro::Task<> running = run();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

} // namespace vozurive::test
