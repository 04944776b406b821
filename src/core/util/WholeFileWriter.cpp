#include "core/util/WholeFileWriter.h"

#include "core/util/FileStatus.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// Flushes the folder's entry of a renamed file. File systems that cannot (some report EINVAL) still
// renamed it, so a failure here costs nothing.
void syncFolder(const QString &folder)
{
    const int descriptor = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

WholeFileWriter::WholeFileWriter(QString path)
    : m_path(std::move(path))
{ }

WholeFileWriter::~WholeFileWriter()
{
    close();
}

bool WholeFileWriter::open(OpenMode mode)
{
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly) || (mode & Append)) {
        setErrorString(u"the file can only be opened once, to be written whole"_s);
        return false;
    }
    m_failed = false;
    const FileStatus status = FileStatus::of(m_path);
    if (!status.isRegular() && !status.isMissing()) {
        setErrorString(status.problem);
        return false;
    }
    const QFileInfo info(m_path);
    m_target = info.isSymLink() && status.isRegular() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QFileInfo target(m_target);
    const QString stem = target.absolutePath() + u"/."_s + target.fileName() + u'.';
    // A name nobody else uses: created exclusively, never through a link. New files get the usual
    // permissions (the process's umask applies); a replaced one keeps its own at commit().
    for (int attempt = 0; attempt < 100 && m_descriptor < 0; ++attempt) {
        m_temporaryPath = stem + QString::number(QRandomGenerator::global()->generate(), 36) + u".part"_s;
        m_descriptor = ::open(nativePath(m_temporaryPath).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_descriptor < 0 && errno != EEXIST)
            break;
    }
    if (m_descriptor < 0) {
        setErrorString(qt_error_string(errno));
        m_temporaryPath.clear();
        return false;
    }
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 WholeFileWriter::readData(char *, qint64)
{
    return -1;
}

qint64 WholeFileWriter::writeData(const char *data, qint64 size)
{
    if (m_failed || m_descriptor < 0)
        return -1;
    qint64 written = 0;
    while (written < size) {
        const ssize_t count = ::write(m_descriptor, data + written, size - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            // A write that took nothing without an error would be tried for ever.
            fail(count < 0 ? qt_error_string(errno) : u"the file took no more bytes"_s);
            return -1;
        }
        written += count;
    }
    return written;
}

void WholeFileWriter::fail(const QString &why)
{
    if (m_failed)
        return;
    m_failed = true;
    setErrorString(why);
}

bool WholeFileWriter::commit()
{
    if (!isOpen() || m_descriptor < 0)
        return false;
    if (!m_failed && ::fsync(m_descriptor) != 0)
        fail(qt_error_string(errno));
    struct stat old;
    if (!m_failed && ::stat(nativePath(m_target).constData(), &old) == 0
        && ::fchmod(m_descriptor, old.st_mode & 07777) != 0)
        fail(qt_error_string(errno));
    // Some file systems (NFS) say only when the file is closed that it could not be written.
    const int descriptor = std::exchange(m_descriptor, -1);
    if (::close(descriptor) != 0)
        fail(qt_error_string(errno));
    if (!m_failed && ::rename(nativePath(m_temporaryPath).constData(), nativePath(m_target).constData()) != 0)
        fail(qt_error_string(errno));
    if (m_failed) {
        close();
        return false;
    }
    m_temporaryPath.clear();
    syncFolder(QFileInfo(m_target).absolutePath());
    QIODevice::close();
    return true;
}

void WholeFileWriter::close()
{
    removeTemporary();
    if (isOpen())
        QIODevice::close();
}

void WholeFileWriter::removeTemporary()
{
    if (m_descriptor >= 0)
        ::close(std::exchange(m_descriptor, -1));
    if (!m_temporaryPath.isEmpty())
        ::unlink(nativePath(std::exchange(m_temporaryPath, QString())).constData());
}

bool WholeFileWriter::writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    WholeFileWriter file(path);
    if (file.open(WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace vozurive
