#include "core/settings/Settings.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace Qt::StringLiterals;
using namespace vozurive;

// The kept choices go through a settings file of their own in a temporary folder.
class tst_Settings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    // A file of its own for each case: QSettings keeps what it read of a file by its name.
    int m_case = 0;

    QString path() const { return m_folder.filePath(u"vozurive-%1.conf"_s.arg(m_case)); }

    void writeFile(const QByteArray &bytes)
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    StoredSettings readBack() { return Settings(path()).read(); }

    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_folder.isValid()); }
    void init() { ++m_case; }

    void nothingKeptGivesDefaults()
    {
        test::LogCapture log;
        QCOMPARE(readBack(), StoredSettings());
        QVERIFY(readBack().origin.isDefault());
        QVERIFY(log.entries().isEmpty());
    }

    void writtenWholeAndReadBack()
    {
        StoredSettings chosen;
        chosen.origin = SearchOrigin { -118.35, 33.96, u"Inglewood, CA 90301"_s };
        chosen.serviceUrl = u"https://search.example.org"_s;
        chosen.windowGeometry = QByteArray("\x01\xd9\xd0\xcb\x00\x03", 6);
        chosen.selectedTab = 1;
        chosen.textSize = 150;
        chosen.colorScheme = ColorSchemeChoice::dark;
        QVERIFY(Settings(path()).write(chosen));
        QCOMPARE(readBack(), chosen);
        // In the format of QSettings, which reads it as the choices written.
        const QSettings store(path(), QSettings::IniFormat);
        QCOMPARE(store.status(), QSettings::NoError);
        QCOMPARE(store.value(u"origin/label"_s).toString(), u"Inglewood, CA 90301"_s);
        QCOMPARE(store.value(u"window/geometry"_s).toByteArray(), chosen.windowGeometry);
        // The keys a reader of the earlier version knows are all there, as they were; the new
        // choices are keys of their own beside them.
        QCOMPARE(store.allKeys(),
                 (QStringList { u"appearance/color-scheme"_s, u"appearance/text-size"_s, u"origin/label"_s,
                                u"origin/latitude"_s, u"origin/longitude"_s, u"service/url"_s,
                                u"window/geometry"_s, u"window/tab"_s }));
        QCOMPARE(store.value(u"service/url"_s).toString(), *chosen.serviceUrl);
        QCOMPARE(store.value(u"window/tab"_s).toString(), u"1"_s);
        QCOMPARE(store.value(u"appearance/text-size"_s).toString(), u"150"_s);
        QCOMPARE(store.value(u"appearance/color-scheme"_s).toString(), u"dark"_s);

        // A later write replaces the whole: choices taken back are gone from the file.
        StoredSettings later;
        later.selectedTab = 0;
        QVERIFY(Settings(path()).write(later));
        QCOMPARE(readBack(), later);
        const QByteArray text = fileBytes();
        QVERIFY(!text.contains("origin"));
        QVERIFY(!text.contains("example.org"));
        // Nothing is left beside it.
        QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden).filter(u"-%1."_s.arg(m_case)),
                 QStringList { QFileInfo(path()).fileName() });
    }

    // Whatever the choices hold, they read back as written: texts with the characters the format
    // gives a meaning to, and geometries of every byte.
    void oddValuesReadBack_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QByteArray>("geometry");
        QByteArray everyByte;
        for (int byte = 0; byte < 256; ++byte)
            everyByte += char(byte);
        QTest::newRow("format characters") << u"a,b;c=d \"e\" \\ [f] #g"_s << QByteArray(",;=\"\\()@");
        QTest::newRow("spaces at the ends") << u"  Long Beach  "_s << QByteArray(" x ");
        QTest::newRow("typed-value look-alikes") << u"@ByteArray(x)"_s << QByteArray("@Invalid()");
        QTest::newRow("a lone @") << u"@"_s << QByteArray("@");
        QTest::newRow("control characters before hex digits") << u"\x01a\tb\nc\x7f"
                                                                 "0"_s
                                                              << QByteArray("\x01"
                                                                            "a\x80"
                                                                            "F\xff"
                                                                            "9",
                                                                            6);
        QTest::newRow("not ASCII") << u"Peñasco, Curaçao – 東京 🏥"_s << everyByte;
        QTest::newRow("empty") << QString() << QByteArray(1, '\0');
    }

    void oddValuesReadBack()
    {
        QFETCH(QString, label);
        QFETCH(QByteArray, geometry);
        StoredSettings chosen;
        chosen.origin = SearchOrigin { -118.35, 33.96, label };
        chosen.windowGeometry = geometry;
        test::LogCapture log;
        QVERIFY(Settings(path()).write(chosen));
        QCOMPARE(readBack(), chosen);
        QVERIFY2(log.entries().isEmpty(), qPrintable(log.plainEntries().join(u'\n')));
    }

    // A place name with a comma, as QSettings writes it (quoted) and as a person may (not quoted).
    void labelWithAComma_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("quoted") << QByteArray("label=\"Inglewood, CA 90301\"");
        QTest::newRow("by hand") << QByteArray("label=Inglewood, CA 90301");
    }

    void labelWithAComma()
    {
        QFETCH(QByteArray, line);
        writeFile("[origin]\nlongitude=-118.35\nlatitude=33.96\n" + line + "\n");
        QCOMPARE(readBack().origin.label, u"Inglewood, CA 90301"_s);
    }

    // A stored value that is unreadable or out of range is ignored with a log line; the others stay.
    void badValuesIgnored_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("originKept");
        QTest::addColumn<bool>("urlKept");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("logged");
        const QByteArray goodOrigin = "[origin]\nlongitude=-118.35\nlatitude=33.96\nlabel=Inglewood\n";
        const QByteArray goodRest = "[service]\nurl=https://search.example.org\n[window]\ntab=1\n";
        QTest::newRow("all good") << goodOrigin + goodRest << true << true << 1 << QString();
        QTest::newRow("longitude past 180") << "[origin]\nlongitude=-180.5\nlatitude=33.96\n" + goodRest
                                            << false << true << 1 << u"longitude"_s;
        QTest::newRow("latitude past the pole")
            << "[origin]\nlongitude=-118\nlatitude=90.01\n" + goodRest << false << true << 1 << u"latitude"_s;
        QTest::newRow("longitude no number") << "[origin]\nlongitude=west\nlatitude=33.96\n" + goodRest
                                             << false << true << 1 << u"longitude"_s;
        QTest::newRow("latitude missing")
            << "[origin]\nlongitude=-118.35\n" + goodRest << false << true << 1 << u"latitude"_s;
        QTest::newRow("not a number at all")
            << "[origin]\nlongitude=nan\nlatitude=inf\n" + goodRest << false << true << 1 << u"longitude"_s;
        QTest::newRow("label too long")
            << "[origin]\nlongitude=-118.35\nlatitude=33.96\nlabel=" + QByteArray(121, 'x') + "\n" + goodRest
            << false << true << 1 << u"place name is longer"_s;
        QTest::newRow("plain http to another host")
            << goodOrigin + "[service]\nurl=http://search.example.org\n[window]\ntab=1\n"
            << true << false << 1 << u"plain http"_s;
        QTest::newRow("url not a url") << goodOrigin + "[service]\nurl=::::\n[window]\ntab=1\n"
                                       << true << false << 1 << u"service/url"_s;
        QTest::newRow("url too long") << goodOrigin + "[service]\nurl=https://search.example.org/"
                + QByteArray(2040, 'a') + "\n[window]\ntab=1\n"
                                      << true << false << 1 << u"longer than 2048"_s;
        QTest::newRow("tab out of range")
            << goodOrigin + "[service]\nurl=https://search.example.org\n[window]\ntab=7\n"
            << true << true << 0 << u"window/tab"_s;
        QTest::newRow("tab no number")
            << goodOrigin + "[service]\nurl=https://search.example.org\n[window]\ntab=doctors\n"
            << true << true << 0 << u"window/tab"_s;
    }

    void badValuesIgnored()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, originKept);
        QFETCH(bool, urlKept);
        QFETCH(int, tab);
        QFETCH(QString, logged);
        writeFile(file);
        test::LogCapture log;
        const StoredSettings settings = readBack();
        const SearchOrigin kept { -118.35, 33.96, u"Inglewood"_s };
        QCOMPARE(settings.origin, originKept ? kept : SearchOrigin());
        QCOMPARE(settings.serviceUrl,
                 urlKept ? std::optional<QString>(u"https://search.example.org"_s) : std::nullopt);
        QCOMPARE(settings.selectedTab, tab);
        const QStringList entries = log.plainEntries();
        if (logged.isEmpty()) {
            QVERIFY(entries.isEmpty());
        } else {
            QCOMPARE(entries.size(), 1);
            QVERIFY2(entries.first().contains(logged), qPrintable(entries.first()));
            QVERIFY(entries.first().contains(u"the default is used"_s));
        }
    }

    // The text size is one of the steps offered and the scheme one of its three names; anything else
    // is ignored with a log line, and the other choices stay.
    void appearanceValues_data()
    {
        QTest::addColumn<QByteArray>("appearance");
        QTest::addColumn<int>("textSize");
        QTest::addColumn<ColorSchemeChoice>("scheme");
        QTest::addColumn<QString>("logged");
        QTest::newRow("none kept") << QByteArray() << 100 << ColorSchemeChoice::followDesktop << QString();
        QTest::newRow("both kept") << QByteArray("text-size=200\ncolor-scheme=light\n") << 200
                                   << ColorSchemeChoice::light << QString();
        QTest::newRow("smallest step")
            << QByteArray("text-size=70\n") << 70 << ColorSchemeChoice::followDesktop << QString();
        QTest::newRow("size past 200") << QByteArray("text-size=300\ncolor-scheme=dark\n") << 100
                                       << ColorSchemeChoice::dark << u"appearance/text-size"_s;
        QTest::newRow("size between steps") << QByteArray("text-size=105\n") << 100
                                            << ColorSchemeChoice::followDesktop << u"appearance/text-size"_s;
        QTest::newRow("size no number") << QByteArray("text-size=huge\n") << 100
                                        << ColorSchemeChoice::followDesktop << u"appearance/text-size"_s;
        QTest::newRow("unknown scheme") << QByteArray("text-size=125\ncolor-scheme=purple\n") << 125
                                        << ColorSchemeChoice::followDesktop << u"appearance/color-scheme"_s;
    }

    void appearanceValues()
    {
        QFETCH(QByteArray, appearance);
        QFETCH(int, textSize);
        QFETCH(ColorSchemeChoice, scheme);
        QFETCH(QString, logged);
        writeFile("[service]\nurl=https://search.example.org\n[appearance]\n" + appearance);
        test::LogCapture log;
        const StoredSettings settings = readBack();
        QCOMPARE(settings.textSize, textSize);
        QCOMPARE(settings.colorScheme, scheme);
        QCOMPARE(settings.serviceUrl, std::optional<QString>(u"https://search.example.org"_s));
        const QStringList entries = log.plainEntries();
        QCOMPARE(entries.size(), logged.isEmpty() ? 0 : 1);
        if (!logged.isEmpty())
            QVERIFY2(entries.first().contains(logged), qPrintable(entries.first()));
    }

    // Whatever the file holds, reading it never fails: the defaults stand in for what is unreadable.
    void damagedFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("binary noise") << QByteArray("\x00\xff\xfe[\x01=\x02\n\x00", 9);
        QTest::newRow("geometry of the wrong type") << QByteArray("[window]\ngeometry=big\n");
        QTest::newRow("geometry too large")
            << "[window]\ngeometry=@ByteArray(" + QByteArray(Settings::maxGeometryBytes + 1, 'g') + ")\n";
        QTest::newRow("unclosed section") << QByteArray("[origin\nlongitude=1\n");
        QTest::newRow("larger than a settings file")
            << "[window]\ntab=1\n" + QByteArray(Settings::maxFileBytes, '\n');
    }

    // The damage is said once, when the file is read; the writes that follow work and say nothing.
    void damagedFile()
    {
        QFETCH(QByteArray, bytes);
        writeFile(bytes);
        test::LogCapture log;
        Settings settings(path());
        const StoredSettings read = settings.read();
        QVERIFY(read.origin.isDefault());
        QCOMPARE(read.serviceUrl, std::nullopt);
        QVERIFY(read.windowGeometry.isEmpty());
        QCOMPARE(read.selectedTab, 0);
        // Said at most once (binary noise may read as no keys at all).
        const QStringList said = log.matching(u"Settings: "_s);
        QVERIFY2(said.size() <= 1, qPrintable(said.join(u'\n')));

        // Choices made afterwards are kept all the same.
        StoredSettings chosen;
        chosen.selectedTab = 1;
        QVERIFY(settings.write(chosen));
        chosen.origin = SearchOrigin { -118.35, 33.96, u"Inglewood"_s };
        QVERIFY(settings.write(chosen));
        QCOMPARE(log.matching(u"Settings: "_s), said);
        QCOMPARE(readBack(), chosen);
    }

    // A FIFO or a device in place of the file is never opened (a FIFO would make the start wait for
    // ever) and never written over: the defaults are used, and each write says it was not made.
    void notARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::newRow("FIFO") << u"fifo"_s << u"it is a FIFO, not a regular file"_s;
        QTest::newRow("character device") << u"device"_s << u"it is a character device, not a regular file"_s;
        QTest::newRow("folder") << u"folder"_s << u"it is a folder, not a regular file"_s;
    }

    void notARegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        const QByteArray native = QFile::encodeName(path());
        if (kind == u"fifo"_s)
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        else if (kind == u"folder"_s)
            QVERIFY(QDir().mkdir(path()));
        // The null device's numbers, in the test's own folder: never the real /dev/null.
        else if (::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("device nodes cannot be made here");
        struct stat before;
        QCOMPARE(::stat(native.constData(), &before), 0);

        test::LogCapture log;
        Settings settings(path());
        QCOMPARE(settings.read(), StoredSettings());
        QStringList said = log.matching(u"Settings: "_s);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains(u"is not read ("_s + problem + u"); the defaults are used"_s),
                 qPrintable(said.first()));
        StoredSettings chosen;
        chosen.selectedTab = 1;
        QVERIFY(!settings.write(chosen));
        said = log.matching(u"Settings: "_s);
        QCOMPARE(said.size(), 2);
        QVERIFY2(said.last().contains(u"could not be written: "_s + problem), qPrintable(said.last()));

        struct stat after;
        QCOMPARE(::stat(native.constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
    }

    // A write that cannot complete (here a file size limit, which fails the writes as a full disk
    // does) keeps the file as it was, and says why.
    void failedWriteKeepsTheFile()
    {
        StoredSettings kept;
        kept.selectedTab = 1;
        QVERIFY(Settings(path()).write(kept));
        const QByteArray before = fileBytes();

        StoredSettings chosen;
        chosen.origin = SearchOrigin { -118.35, 33.96, u"Inglewood, CA 90301"_s };
        chosen.windowGeometry = QByteArray(2000, '\x01');
        test::LogCapture log;
        {
            const test::FileSizeLimit limit(before.size());
            QVERIFY(!Settings(path()).write(chosen));
        }
        QCOMPARE(fileBytes(), before);
        const QStringList said = log.matching(u"Settings: "_s);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains(u"could not be written: File too large"_s), qPrintable(said.first()));
        QCOMPARE(readBack(), kept);
    }

    // Where QSettings keeps the settings of organisation and application "vozurive".
    void userPath()
    {
        QStandardPaths::setTestModeEnabled(true);
        const QString path = Settings::userPath();
        QVERIFY2(path.endsWith(u"/vozurive/vozurive.conf"_s), qPrintable(path));
        QVERIFY(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
        QCOMPARE(path,
                 QSettings(QSettings::NativeFormat, QSettings::UserScope, u"vozurive"_s, u"vozurive"_s)
                     .fileName());
    }
};

QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_Settings.moc"
