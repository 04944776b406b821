#pragma once

#include <QString>

namespace vozurive {

// What stands at a path, found without opening it: opening a FIFO waits for a writer, perhaps for
// ever, and a device is no file to read or replace. Symbolic links are followed.
struct FileStatus
{
    enum class Kind {
        missing, // nothing at the path (nor at the end of its link)
        regular, // a regular file
        other, // a folder, FIFO, device or socket, or a path that cannot be looked at
    };

    Kind kind = Kind::missing;
    // The size in bytes of a regular file.
    qint64 size = 0;
    // Why a path of kind `other` is no regular file ("it is a FIFO, not a regular file"), or why it
    // could not be looked at (the system's error text).
    QString problem;

    bool isRegular() const { return kind == Kind::regular; }
    bool isMissing() const { return kind == Kind::missing; }

    static FileStatus of(const QString &path);
};

} // namespace vozurive
