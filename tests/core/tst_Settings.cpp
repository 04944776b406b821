#include "core/settings/Settings.h"
#include "support/LogCapture.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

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

    StoredSettings readBack()
    {
        QSettings store(path(), QSettings::IniFormat);
        return Settings(store).read();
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
        {
            QSettings store(path(), QSettings::IniFormat);
            QVERIFY(Settings(store).write(chosen));
        }
        QCOMPARE(readBack(), chosen);

        // A later write replaces the whole: choices taken back are gone from the file.
        StoredSettings later;
        later.selectedTab = 0;
        {
            QSettings store(path(), QSettings::IniFormat);
            QVERIFY(Settings(store).write(later));
        }
        QCOMPARE(readBack(), later);
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(!text.contains("origin"));
        QVERIFY(!text.contains("example.org"));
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

    // Whatever the file holds, reading it never fails: the defaults stand in for what is unreadable.
    void damagedFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("binary noise") << QByteArray("\x00\xff\xfe[\x01=\x02\n\x00", 9);
        QTest::newRow("geometry of the wrong type") << QByteArray("[window]\ngeometry=big\n");
        QTest::newRow("geometry too large")
            << "[window]\ngeometry=@ByteArray(" + QByteArray(Settings::maxGeometryBytes + 1, 'g') + ")\n";
        QTest::newRow("unclosed section") << QByteArray("[origin\nlongitude=1\n");
    }

    void damagedFile()
    {
        QFETCH(QByteArray, bytes);
        writeFile(bytes);
        test::LogCapture log;
        const StoredSettings settings = readBack();
        QVERIFY(settings.origin.isDefault());
        QCOMPARE(settings.serviceUrl, std::nullopt);
        QVERIFY(settings.windowGeometry.isEmpty());
        QCOMPARE(settings.selectedTab, 0);

        // Choices made afterwards are kept all the same.
        StoredSettings chosen;
        chosen.selectedTab = 1;
        {
            QSettings store(path(), QSettings::IniFormat);
            Settings(store).write(chosen);
        }
        QCOMPARE(readBack().selectedTab, 1);
    }

    void userStoreLocation()
    {
        QStandardPaths::setTestModeEnabled(true);
        const std::unique_ptr<QSettings> store = Settings::openUserStore();
        QVERIFY2(store->fileName().endsWith(u"/vozurive/vozurive.conf"_s), qPrintable(store->fileName()));
        QVERIFY(store->fileName().startsWith(
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
    }
};

QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_Settings.moc"
