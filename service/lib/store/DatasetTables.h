#pragma once

#include <cstddef>
#include <string>

namespace vozurive::service {

// The tables of a dataset's SQLite file, shared by the writer and the loader.
namespace datasetTables {

struct FlagColumn
{
    unsigned bit;
    const char *column;
};

extern const FlagColumn doctorFlags[16];
extern const FlagColumn locationFlags[6];

// The columns before the flag columns, as the writer fills them. Version 1 files lack
// "last_updated" (the last of each list).
extern const char *const locationColumns;
extern const char *const doctorColumns;

// The CREATE TABLE statements of the current version.
std::string schema();

// "INSERT OR IGNORE INTO table(columns, flag columns) VALUES(?, …)" with one placeholder per
// column: a row whose ID is taken is left out.
template<size_t N>
std::string insertSql(const char *table, const char *columns, const FlagColumn (&flags)[N]);
// "SELECT columns, flag columns FROM table ORDER BY position"; for a version 1 file the missing
// "last_updated" is read as an empty text.
template<size_t N>
std::string selectSql(const char *table, const char *columns, const FlagColumn (&flags)[N], int version);

} // namespace datasetTables
} // namespace vozurive::service
