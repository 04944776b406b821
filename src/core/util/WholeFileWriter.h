#pragma once

#include <QIODevice>
#include <QString>

namespace vozurive {

// Writes a file whole or not at all. The bytes go to a new file in the same folder, every write is
// made at once and checked (there is no buffer whose failed flush could pass unseen), and only when
// every byte is written and flushed to the disk does the new file take the file's name. On any
// failure the new file is removed and the old one stays as it was, and errorString() gives the
// system's reason ("No space left on device").
//
// Only a regular file, or nothing, is replaced: a FIFO, a device, a folder or a socket at the path
// is refused before anything is opened (so nothing waits on a FIFO, and no special file is lost). A
// symbolic link is followed: the file it names is replaced and the link stays. A replaced file keeps
// its permissions. Usable on any thread, one thread at a time.
class WholeFileWriter : public QIODevice
{
public:
    explicit WholeFileWriter(QString path);
    // Removes the new file unless it was committed.
    ~WholeFileWriter() override;

    // Creates the new file; `mode` must be write-only. False, with errorString(), when the path is
    // no regular file or its folder refuses a new one.
    bool open(OpenMode mode = WriteOnly) override;
    // Puts the written file in place of the old one. False, with errorString(), the new file removed
    // and the old one kept, when a write failed or the file cannot be flushed or renamed.
    bool commit();
    // Removes the new file: the old one stays. Closing without commit() does the same.
    void close() override;

    bool isSequential() const override { return true; }
    const QString &path() const { return m_path; }

    // Writes `bytes` as the whole of the file at `path`; false, with `error` set, when it could not.
    static bool writeWhole(const QString &path, const QByteArray &bytes, QString *error);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    // Keeps the first failure: every later write and the commit fail with it.
    void fail(const QString &why);
    void removeTemporary();

    QString m_path;
    // The file replaced: m_path, or the file its link names.
    QString m_target;
    QString m_temporaryPath;
    int m_descriptor = -1;
    bool m_failed = false;
};

} // namespace vozurive
