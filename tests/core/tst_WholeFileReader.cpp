/*
 * Checks the ways a bounded read can end: bytes, a missing file, or a refusal that carries a
 * reason. The tests share one temporary folder, so each uses file names the others leave alone.
 */
#include "core/util/WholeFileReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace vozurive;

// Files read whole, bounded, and never by opening what could make the read wait.
class tst_WholeFileReader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    QString path(const QString &name) const { return m_folder.filePath(name); }

private Q_SLOTS:
    // Qt Test skips the remaining test functions when initTestCase fails, so they can rely on the
    // folder being there.
    void initTestCase() { QVERIFY(m_folder.isValid()); }

    void reads_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("read");
        // An empty file has to yield present but empty bytes, so success is not judged by length.
        QTest::newRow("empty") << QByteArray() << true;
        // The limit passed in reads() is 64 and is inclusive: 64 bytes come back, 65 are refused
        // with an error.
        QTest::newRow("up to the limit") << QByteArray(64, 'x') << true;
        QTest::newRow("past the limit") << QByteArray(65, 'x') << false;
    }

    void reads()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, read);
        QFile file(path(u"file"_s));
        // The rows reuse one file name, so each must replace what the row before wrote.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        const WholeFileReader::Result result = WholeFileReader::read(file.fileName(), 64);
        QCOMPARE(result.bytes.has_value(), read);
        if (read)
            QCOMPARE(*result.bytes, content);
        else
            QCOMPARE(result.error, u"it is larger than 64 bytes"_s);
        QVERIFY(!result.isMissing());
    }

    void missing()
    {
        const WholeFileReader::Result result = WholeFileReader::read(path(u"none"_s), 64);
        QVERIFY(result.isMissing());
        QVERIFY(!result.bytes);
    }

    // A FIFO with no writer would make an open wait for ever: it is refused without being opened.
    void refusesAFifoAndAFolder()
    {
        QCOMPARE(::mkfifo(QFile::encodeName(path(u"fifo"_s)).constData(), 0600), 0);
        WholeFileReader::Result result = WholeFileReader::read(path(u"fifo"_s), 64);
        QVERIFY(!result.bytes);
        QCOMPARE(result.error, u"it is a FIFO, not a regular file"_s);
        result = WholeFileReader::read(m_folder.path(), 64);
        QVERIFY(!result.bytes);
        QCOMPARE(result.error, u"it is a folder, not a regular file"_s);
    }
};

QTEST_GUILESS_MAIN(tst_WholeFileReader)
#include "tst_WholeFileReader.moc"
