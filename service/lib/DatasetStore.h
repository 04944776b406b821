#pragma once

#include "Dataset.h"

#include <string>

namespace vozurive::service {

// Keeps a dataset in an SQLite file. Saving writes a complete new file (through a temporary name,
// so an interrupted run never leaves a partial database behind); loading reads it back and
// completes the dataset with Dataset::finish().
class DatasetStore
{
public:
    static void save(const Dataset &dataset, const std::string &path);
    static Dataset load(const std::string &path);

    static constexpr int schemaVersion = 1;
};

} // namespace vozurive::service
