#pragma once

#include "data/Dataset.h"

#include <stop_token>
#include <string>

namespace vozurive::service {

// Keeps a dataset in an SQLite file. Saving writes it through a DatasetWriter: a complete new file
// under a temporary name, flushed to the disk and only then renamed, so neither an interrupted run
// nor a power cut leaves a partial database behind; loading reads it back (also a version 1 file,
// whose records have no dates of last change) and completes the dataset with Dataset::finish().
// Both throw StopRequested when the stop is requested on the way.
class DatasetStore
{
public:
    static void save(const Dataset &dataset, const std::string &path, std::stop_token stop = {});
    // Saves a dataset whose records are complete but not yet finished, and finishes it on this
    // thread while another one writes the file: the writer reads only the records' own members,
    // Dataset::finish() writes only the ones derived from them (and the appointment types, which
    // are not saved). A failure is thrown once both have ended, the save's before finishing's.
    static void saveWhileFinishing(Dataset &dataset, const std::string &path, std::stop_token stop = {});
    static Dataset load(const std::string &path, std::stop_token stop = {});

    static constexpr int schemaVersion = 2;
};

} // namespace vozurive::service
