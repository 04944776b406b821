#pragma once

#include "data/DatasetDraft.h"
#include "store/DatasetWriter.h"

#include <stop_token>
#include <string>

namespace vozurive::service {

// Keeps a dataset in an SQLite file. Saving writes it through a DatasetWriter: a complete new file
// under a temporary name, flushed to the disk and only then renamed, so neither an interrupted run
// nor a power cut leaves a partial database behind; loading reads it back (also a version 1 file,
// whose records have no dates of last change). The service serves it from the dataset image made
// from the file (DatasetImageFile). Both throw StopRequested when the stop is requested on the way.
class DatasetStore
{
public:
    // `saveId`: the file's save ID (DatasetWriter::saveIdKey), which a dataset image made from the
    // draft at the same time names the file by.
    static void save(const DatasetDraft &dataset, const std::string &path, std::stop_token stop = {},
                     std::string saveId = DatasetWriter::newSaveId());
    static DatasetDraft load(const std::string &path, std::stop_token stop = {});

    static constexpr int schemaVersion = 2;
};

} // namespace vozurive::service
