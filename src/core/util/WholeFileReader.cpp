/*
 * Reads a file into memory in three steps: check the path, open and check again through the
 * descriptor, then read until the end or one byte past the limit. A missing file leaves the result
 * empty, while other failures set its error.
 */
#include "core/util/WholeFileReader.h"

#include "core/util/FileStatus.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

QString tooLarge(qint64 maxBytes)
{
    return u"it is larger than "_s + QString::number(maxBytes) + u" bytes"_s;
}

} // namespace

WholeFileReader::Result WholeFileReader::read(const QString &path, qint64 maxBytes)
{
    Result result;
    const FileStatus status = FileStatus::of(path);
    if (status.isMissing())
        return result;
    if (!status.isRegular()) {
        result.error = status.problem;
        return result;
    }
    if (status.size > maxBytes) {
        result.error = tooLarge(maxBytes);
        return result;
    }
    // O_NONBLOCK keeps the open from hanging if a FIFO has replaced the file since the check.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        // A file removed since the check counts as missing, as above.
        if (errno == ENOENT)
            return result;
        result.error = qt_error_string(errno);
        return result;
    }
    struct stat opened;
    // fstat describes what was really opened, whatever the path names by now.
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        result.error = u"it is no longer a regular file"_s;
        ::close(descriptor);
        return result;
    }
    // One byte more than allowed tells a file that grew past the limit since it was looked at.
    QByteArray bytes(std::min<qint64>(opened.st_size, maxBytes) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            result.error = qt_error_string(errno);
            ::close(descriptor);
            return result;
        }
        if (count == 0)
            break;
        filled += count;
        // A full buffer means the file may have grown. With a limit of 100 and 40 bytes at
        // opening, the buffer goes from 41 to 82 to 101; filling 101 proves the file too large.
        if (filled == bytes.size() && filled <= maxBytes)
            bytes.resize(std::min<qint64>(bytes.size() * 2, maxBytes + 1));
    }
    ::close(descriptor);
    if (filled > maxBytes) {
        result.error = tooLarge(maxBytes);
        return result;
    }
    // Cuts off the uninitialised tail.
    bytes.truncate(filled);
    result.bytes = std::move(bytes);
    return result;
}

} // namespace vozurive
