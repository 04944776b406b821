/*
 * Classifies a path with a single stat call, which never opens it. Callers branch on the kind and
 * show the problem text, which is filled in only for the kind "other".
 */
#include "core/util/FileStatus.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

QString kindName(mode_t mode)
{
    if (S_ISDIR(mode))
        return u"a folder"_s;
    if (S_ISFIFO(mode))
        return u"a FIFO"_s;
    if (S_ISCHR(mode))
        return u"a character device"_s;
    if (S_ISBLK(mode))
        return u"a block device"_s;
    if (S_ISSOCK(mode))
        return u"a socket"_s;
    return u"a special file"_s;
}

} // namespace

FileStatus FileStatus::of(const QString &path)
{
    FileStatus status;
    struct stat info;
    // Only ENOENT counts as missing. Another error, such as a denied folder, becomes "other", so
    // WholeFileWriter refuses the path instead of treating it as free.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        // A dangling link is "nothing there": writing puts a file in its place.
        if (errno != ENOENT) {
            status.kind = Kind::other;
            status.problem = qt_error_string(errno);
        }
        return status;
    }
    if (!S_ISREG(info.st_mode)) {
        status.kind = Kind::other;
        status.problem = u"it is "_s + kindName(info.st_mode) + u", not a regular file"_s;
        return status;
    }
    status.kind = Kind::regular;
    status.size = info.st_size;
    return status;
}

} // namespace vozurive
