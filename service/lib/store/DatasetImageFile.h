#pragma once

#include "data/Dataset.h"
#include "data/DatasetDraft.h"

#include <functional>
#include <stop_token>
#include <string>

namespace vozurive::service {

// The dataset image beside a database ("FILE.image"): what the service serves from, mapped
// read-only and shared by every process that serves the same database. It is derived: made from
// the database when it is missing, damaged, foreign or stale (the database it names is not the
// file's current save), under the creation lock, as a complete file under a temporary name that is
// flushed and then renamed into place. When it cannot be written (a read-only folder), the image
// is made in memory and served from there. A refused image is told in a log line with the reason.
class DatasetImageFile
{
public:
    using Log = std::function<void(const std::string &line)>;

    static std::string imagePath(const std::string &databasePath) { return databasePath + ".image"; }
    // What an image keeps of the database it was made from: the database's save ID (kept by a copy
    // of the file), or for a file without one its size and time of last change.
    static std::string databaseIdentity(const std::string &databasePath);

    // The database's dataset, from its image. Throws what loading the database throws
    // (DatabaseError, StopRequested).
    static Dataset open(const std::string &databasePath, const Log &log, std::stop_token stop = {});
    // Saves the draft as the database and makes its image from the draft at the same time (both
    // only read it), then serves the image; the draft is let go before serving. Throws what saving
    // throws (DatabaseError, StopRequested).
    static Dataset saveAndCreate(const std::string &databasePath, DatasetDraft draft, const Log &log,
                                 std::stop_token stop = {});
};

} // namespace vozurive::service
