#pragma once

#include "core/options/SearchOptions.h"

#include <QString>
#include <optional>

namespace vozurive {

// The search options last loaded, kept in a file beside the saved records, so that the page of a
// saved doctor can be built (its section headers and age labels come from the options) while the
// service cannot be reached, even from a fresh start.
class KeptSearchOptions
{
public:
    explicit KeptSearchOptions(QString path);

    // search-options.json in the user's data folder, beside the saved records.
    static QString defaultPath();
    // No options file Vozurive writes is larger; a larger one is not read.
    static constexpr qint64 maxFileBytes = 4 * 1024 * 1024;

    const QString &path() const { return m_path; }

    // Writes the options whole (or not at all: the file kept before stays), unless the file holds
    // them already; false, logged, when the file cannot be written or the path is no regular file
    // (which is left as it is). Reads and writes the disk: call it on a worker thread.
    bool keep(const SearchOptions &options) const;
    // The kept options; none, logged, when there are none or the file cannot be read as options (a
    // path that is no regular file is not opened). Reads the disk: call it on a worker thread.
    std::optional<SearchOptions> read() const;

private:
    QString m_path;
};

} // namespace vozurive
