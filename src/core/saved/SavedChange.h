#pragma once

#include <QString>

namespace vozurive {

// What came of one change to the saved doctors and locations.
struct SavedChange
{
    enum Result {
        // Saved, removed or updated.
        done,
        // Nothing to change: the item was not saved.
        nothingToDo,
        // Refused or failed; `error` says why.
        failed,
    };
    Result result = failed;
    // Why it failed, in words for the user ("database is locked"); empty unless it failed.
    QString error;

    bool isDone() const { return result == done; }
};

} // namespace vozurive
