#include "core/json/JsonParse.h"
#include "core/saved/KeptSearchOptions.h"
#include "support/FileSizeLimit.h"
#include "support/Fixtures.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace vozurive;
using namespace Qt::StringLiterals;

// The kept search options on a disk that cannot take them, and with something other than a file
// in their place: the file kept before stays, and nothing waits.
class tst_KeptSearchOptions : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_folder;

    QString path() const { return m_folder->filePath(u"search-options.json"_s); }

    static SearchOptions options()
    {
        const json::Document document =
            json::parseAnswer(test::fixtureBytes(u"search/doctor_options.json"_s));
        return SearchOptions(SearchOptionsForType::fromJson(document.root()),
                             SearchOptionsForType::fromJson(document.root()));
    }

    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    // The size limit fails the writes as a full disk does.
    void fullDiskKeepsTheEarlierOptions()
    {
        const KeptSearchOptions kept(path());
        QVERIFY(kept.keep(options()));
        // What an earlier version kept: other bytes, so that the options are written anew.
        QFile file(path());
        QVERIFY(file.open(QIODevice::Append));
        file.write("\n");
        file.close();
        const QByteArray before = fileBytes();

        test::LogCapture log;
        {
            const test::FileSizeLimit limit(1024);
            QVERIFY(!kept.keep(options()));
        }
        QCOMPARE(fileBytes(), before);
        const QStringList said = log.matching(u"could not be kept in "_s + path() + u": File too large"_s);
        QCOMPARE(said.size(), 1);
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList { u"search-options.json"_s });
        QCOMPARE(kept.read()->doctorOptions().toJson(), options().doctorOptions().toJson());
    }

    // A FIFO in place of the file is neither opened (the read would wait for a writer for ever) nor
    // replaced.
    void fifoIsLeftAlone()
    {
        QCOMPARE(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
        const KeptSearchOptions kept(path());
        test::LogCapture log;
        QVERIFY(!kept.read());
        QCOMPARE(log.matching(u"cannot be read: it is a FIFO, not a regular file"_s).size(), 1);
        QVERIFY(!kept.keep(options()));
        QCOMPARE(log.matching(u"could not be kept in "_s + path() + u": it is a FIFO, not a regular file"_s)
                     .size(),
                 1);
        struct stat after;
        QCOMPARE(::stat(QFile::encodeName(path()).constData(), &after), 0);
        QVERIFY(S_ISFIFO(after.st_mode));
    }
};

QTEST_GUILESS_MAIN(tst_KeptSearchOptions)
#include "tst_KeptSearchOptions.moc"
