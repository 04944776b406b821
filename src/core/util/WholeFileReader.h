#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace vozurive {

// Reads a regular file whole, up to a size limit, without ever waiting: what stands at the path is
// looked at before it is opened, and it is opened without blocking and looked at again through the
// open file, so a FIFO or device put there meanwhile is refused too. Safe on any thread.
class WholeFileReader
{
public:
    struct Result
    {
        // The file's bytes; none when there is no file or it could not be read.
        std::optional<QByteArray> bytes;
        // Why an existing path could not be read ("it is a FIFO, not a regular file", "it is larger
        // than 4194304 bytes", the system's error text); empty when read or missing.
        QString error;

        bool isMissing() const { return !bytes && error.isEmpty(); }
    };

    static Result read(const QString &path, qint64 maxBytes);
};

} // namespace vozurive
