/*
 * Runs the settings object against a real file and watches its change signals. A setter called
 * with a value that is already set, or one it refuses, has to stay silent, while a real change
 * must be readable from the file straight away. The text size tests use the constructor that takes
 * only an address and compare the exact list of sizes signalled. The cases share one temporary
 * folder, but a counter raised before each of them gives each its own file name.
 */
#include "core/services/ServiceUrl.h"
#include "core/settings/AppSettings.h"
#include "support/LogCapture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace vozurive;

// The one settings object of a window, over a settings file of its own.
class tst_AppSettings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    int m_case = 0;

    // Depends on init() having run: the first case gets vozurive-1.conf, the next vozurive-2.conf,
    // so no case reads what another wrote.
    QString path() const { return m_folder.filePath(u"vozurive-%1.conf"_s.arg(m_case)); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_folder.isValid()); }
    void init() { ++m_case; }

    // Each choice says when it changes, and only then; each change is in the file at once.
    void changesAreSaidAndKept()
    {
        Settings file(path());
        AppSettings settings(file, std::nullopt);
        QSignalSpy origins(&settings, &AppSettings::originChanged);
        QSignalSpy urls(&settings, &AppSettings::serviceUrlChanged);
        QSignalSpy sizes(&settings, &AppSettings::textSizeChanged);
        QSignalSpy schemes(&settings, &AppSettings::colorSchemeChanged);
        // With no stored address and none given for the run, the built-in one applies.
        QCOMPARE(settings.serviceUrl(), QLatin1String(ServiceUrl::defaultUrl));

        const SearchOrigin inglewood { -118.35, 33.96, u"Inglewood, CA 90301"_s };
        settings.setOrigin(inglewood);
        settings.setOrigin(inglewood);
        // A longitude of 200 lies outside -180 to 180, so this call must neither signal nor
        // replace the stored origin. Of the three calls only the first counts.
        settings.setOrigin(SearchOrigin { 200, 33, QString() });
        QCOMPARE(origins.size(), 1);
        QCOMPARE(origins[0][0].value<SearchOrigin>(), inglewood);
        QCOMPARE(file.read().origin, inglewood);

        settings.setServiceUrl(u"https://search.example.org"_s);
        settings.setServiceUrl(u"https://search.example.org"_s);
        QCOMPARE(urls.size(), 1);
        QCOMPARE(file.read().serviceUrl, std::optional<QString>(u"https://search.example.org"_s));

        settings.setColorScheme(ColorSchemeChoice::dark);
        settings.setColorScheme(ColorSchemeChoice::dark);
        QCOMPARE(schemes.size(), 1);
        QCOMPARE(file.read().colorScheme, ColorSchemeChoice::dark);

        settings.setTextSize(150);
        QCOMPARE(sizes.size(), 1);
        QCOMPARE(file.read().textSize, 150);
        // The earlier spies are read again to show that changing the size does not signal the
        // other settings.
        QCOMPARE(origins.size(), 1);
        QCOMPARE(urls.size(), 1);

        // Read again by the next run.
        const AppSettings next(file, std::nullopt);
        QCOMPARE(next.stored(), settings.stored());
    }

    // The address given on the command line is that of this run only.
    void commandLineAddressIsNotKept()
    {
        Settings file(path());
        StoredSettings kept;
        kept.serviceUrl = u"https://kept.example.org"_s;
        QVERIFY(file.write(kept));
        AppSettings settings(file, u"https://given.example.org"_s);
        QCOMPARE(settings.serviceUrl(), u"https://given.example.org"_s);
        // Saving an unrelated setting writes the file, which is the moment the address of this run
        // could overwrite the kept one.
        settings.setTextSize(125);
        QCOMPARE(file.read().serviceUrl, std::optional<QString>(u"https://kept.example.org"_s));
    }

    // The text size moves through the steps offered and stops at both ends.
    void textSizeSteps_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QList<int>>("sizes");
        // Seven moves but five sizes: the last two find the size already at 200 and signal
        // nothing.
        QTest::newRow("up to the largest") << 100 << u"+++++++"_s << QList<int> { 110, 125, 150, 175, 200 };
        QTest::newRow("down to the smallest") << 100 << u"-----"_s << QList<int> { 90, 80, 70 };
        QTest::newRow("back to 100") << 175 << u"0"_s << QList<int> { 100 };
        // The 0 is a marker for a start of 75, from which one move up must give 80.
        QTest::newRow("between steps") << 0 << u"+"_s << QList<int> { 80 };
    }

    void textSizeSteps()
    {
        QFETCH(int, start);
        QFETCH(QString, moves);
        QFETCH(QList<int>, sizes);
        AppSettings settings(u"http://127.0.0.1:9"_s);
        // A size between the steps (or below them) takes the step at or below it.
        settings.setTextSize(start == 0 ? 75 : start);
        // Attached only after the start size is set, so that change is not counted among the
        // moves.
        QSignalSpy changed(&settings, &AppSettings::textSizeChanged);
        for (const QChar move : moves) {
            if (move == u'+')
                settings.enlargeText();
            else if (move == u'-')
                settings.shrinkText();
            else
                settings.resetTextSize();
        }
        QList<int> said;
        for (const QList<QVariant> &signal : changed)
            said.append(signal[0].toInt());
        QCOMPARE(said, sizes);
        // Takes the last expected size, so a row needs at least one.
        QCOMPARE(settings.textSize(), sizes.back());
    }
};

QTEST_GUILESS_MAIN(tst_AppSettings)
#include "tst_AppSettings.moc"
