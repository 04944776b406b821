#include "core/util/WholeFileWriter.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace vozurive;

// Files written whole into a temporary folder of their own: replaced only when every byte is
// written, never when a write fails or the path is no regular file.
class tst_WholeFileWriter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_folder;

    QString path(const QString &name) const { return m_folder->filePath(name); }

    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeOld(const QString &path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("old content\n"), 12);
    }

    // Nothing but the named files in the folder: no new file of a failed write is left behind.
    void onlyFiles(const QStringList &names)
    {
        QCOMPARE(QDir(m_folder->path())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 names);
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void replacesWholeAndKeepsPermissions()
    {
        const QString file = path(u"card.vcf"_s);
        writeOld(file);
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        WholeFileWriter writer(file);
        QVERIFY2(writer.open(QIODevice::WriteOnly), qPrintable(writer.errorString()));
        // Written in small pieces, as the export writers and QSettings do.
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(writer.write("line\n"), 5);
        // Until committed the old file is what the name holds.
        QCOMPARE(contentOf(file), QByteArray("old content\n"));
        QVERIFY2(writer.commit(), qPrintable(writer.errorString()));
        QCOMPARE(contentOf(file), QByteArray("line\n").repeated(1000));
        QCOMPARE(QFile::permissions(file),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        onlyFiles({ u"card.vcf"_s });
    }

    void newFileInAFolderThatExists()
    {
        QString error;
        QVERIFY2(WholeFileWriter::writeWhole(path(u"new.json"_s), "{}", &error), qPrintable(error));
        QCOMPARE(contentOf(path(u"new.json"_s)), QByteArray("{}"));
        QVERIFY(!WholeFileWriter::writeWhole(path(u"missing/new.json"_s), "{}", &error));
        QCOMPARE(error, u"No such file or directory"_s);
        onlyFiles({ u"new.json"_s });
    }

    // A link is followed: the file it names is replaced, and the link stays a link.
    void followsALink()
    {
        writeOld(path(u"real.conf"_s));
        QVERIFY(QFile::link(path(u"real.conf"_s), path(u"link.conf"_s)));
        QString error;
        QVERIFY2(WholeFileWriter::writeWhole(path(u"link.conf"_s), "new", &error), qPrintable(error));
        QVERIFY(QFileInfo(path(u"link.conf"_s)).isSymLink());
        QCOMPARE(contentOf(path(u"real.conf"_s)), QByteArray("new"));
        onlyFiles({ u"link.conf"_s, u"real.conf"_s });
    }

    // A write that cannot complete keeps the old file and says why. The size limit stands in for a
    // full disk: the writes fail past it as they would on one (EFBIG instead of ENOSPC).
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("pieceSize");
        // Small pieces would sit in a buffer whose flush at the end fails; one large piece is taken
        // in part before the limit.
        QTest::newRow("many small writes") << 2000 << 40;
        QTest::newRow("one large write") << 1 << 80'000;
    }

    void failedWriteKeepsTheOldFile()
    {
        QFETCH(int, pieces);
        QFETCH(int, pieceSize);
        const QString file = path(u"search-options.json"_s);
        writeOld(file);
        WholeFileWriter writer(file);
        QVERIFY(writer.open(QIODevice::WriteOnly));
        {
            const test::FileSizeLimit limit(16 * 1024);
            const QByteArray piece(pieceSize, 'x');
            for (int i = 0; i < pieces; ++i)
                writer.write(piece);
            QVERIFY(!writer.commit());
        }
        QCOMPARE(writer.errorString(), u"File too large"_s);
        QCOMPARE(contentOf(file), QByteArray("old content\n"));
        onlyFiles({ u"search-options.json"_s });
    }

    // What is not a regular file is never opened nor replaced: a FIFO would make the open wait for
    // a writer, and a device is no file of ours.
    void refusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("FIFO") << u"fifo"_s << u"it is a FIFO, not a regular file"_s;
        QTest::newRow("character device") << u"device"_s << u"it is a character device, not a regular file"_s;
        QTest::newRow("folder") << u"folder"_s << u"it is a folder, not a regular file"_s;
        QTest::newRow("link to a FIFO") << u"link"_s << u"it is a FIFO, not a regular file"_s;
    }

    void refusesWhatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        const QString special = path(u"special"_s);
        const QByteArray native = QFile::encodeName(special);
        QStringList left { u"special"_s };
        if (kind == u"fifo"_s) {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else if (kind == u"device"_s) {
            // The null device's numbers, in a folder of the test's own: never the real /dev/null.
            if (::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("device nodes cannot be made here");
        } else if (kind == u"folder"_s) {
            QVERIFY(QDir(m_folder->path()).mkdir(u"special"_s));
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(path(u"fifo"_s)).constData(), 0600), 0);
            QVERIFY(QFile::link(path(u"fifo"_s), special));
            left.prepend(u"fifo"_s);
        }
        struct stat before;
        QCOMPARE(::lstat(native.constData(), &before), 0);

        WholeFileWriter writer(special);
        QVERIFY(!writer.open(QIODevice::WriteOnly));
        QCOMPARE(writer.errorString(), error);
        QString said;
        QVERIFY(!WholeFileWriter::writeWhole(special, "bytes", &said));
        QCOMPARE(said, error);

        struct stat after;
        QCOMPARE(::lstat(native.constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        onlyFiles(left);
    }

    // Closed, or dropped, without commit(): the old file stays and the new one is gone.
    void closedUncommitted()
    {
        const QString file = path(u"card.vcf"_s);
        writeOld(file);
        {
            WholeFileWriter writer(file);
            QVERIFY(writer.open(QIODevice::WriteOnly));
            writer.write("half");
        }
        WholeFileWriter writer(file);
        QVERIFY(writer.open(QIODevice::WriteOnly));
        writer.write("half");
        writer.close();
        QVERIFY(!writer.commit());
        QCOMPARE(contentOf(file), QByteArray("old content\n"));
        onlyFiles({ u"card.vcf"_s });
    }
};

QTEST_GUILESS_MAIN(tst_WholeFileWriter)
#include "tst_WholeFileWriter.moc"
