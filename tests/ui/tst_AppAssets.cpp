/*
 * Checks the program's packaged assets: that the SVG drawings load, that the desktop entry and
 * metainfo pass their external validators, and that the desktop entry registers the program for
 * its links. The first two tests are data-driven: Qt Test fills a table from the matching _data
 * slot, then runs the test once per row. The last reads the desktop entry itself, so it needs no
 * installed tool.
 */
#include "ui/widgets/ProfileImage.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

// Adjacent literals are joined at compile time, so the macro must expand to a string literal.
const QString assetsDir = QStringLiteral(VOZURIVE_FIXTURES_DIR "/../../assets");

} // namespace

class tst_AppAssets : public QObject
{
    Q_OBJECT

private slots:
    void svgAssetsAreCompiledInAndDrawable_data()
    {
        // Column names and types must match the QFETCH calls that read them.
        QTest::addColumn<QString>("path");
        for (const char *name : { "tab-doctor", "tab-location", "profile-square-doctor",
                                  "profile-square-location", "dadudelogo" })
            QTest::newRow(name) << u"assets/svg/%1.svg"_s.arg(QLatin1String(name));
        QTest::newRow("application icon") << u"assets/icons/vozurive.svg"_s;
    }

    void svgAssetsAreCompiledInAndDrawable()
    {
        QFETCH(QString, path);
        QSvgRenderer *renderer = ProfileImage::svgRenderer(path);
        QVERIFY(renderer->isValid());
        QVERIFY(!renderer->defaultSize().isEmpty());
    }

    void desktopEntryAndMetainfoValidate_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop entry")
            << "desktop-file-validate" << QStringList { assetsDir + u"/vozurive.desktop"_s };
        // Without network access, the result does not depend on a connection.
        QTest::newRow("metainfo") << "appstreamcli"
                                  << QStringList { u"validate"_s, u"--no-net"_s,
                                                   assetsDir + u"/org.vozurive.Vozurive.metainfo.xml"_s };
    }

    void desktopEntryAndMetainfoValidate()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        const QString program = QStandardPaths::findExecutable(tool);
        if (program.isEmpty())
            QSKIP("the validator is not installed");
        QProcess validator;
        validator.start(program, arguments);
        // False also when the validator could not start, not only after 60 seconds.
        QVERIFY(validator.waitForFinished(60000));
        const QString output =
            QString::fromUtf8(validator.readAllStandardOutput() + validator.readAllStandardError());
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        QVERIFY2(validator.exitStatus() == QProcess::NormalExit && validator.exitCode() == 0,
                 qPrintable(output));
    }

    void desktopEntryOpensRecordLinks()
    {
        // The desktop hands vozurive: links to the program, one link as its argument.
        QFile file(assetsDir + u"/vozurive.desktop"_s);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QMap<QString, QString> keys;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const qsizetype equals = line.indexOf(u'=');
            // Skips group headers and blank lines. "Exec=vozurive %u" splits at index 4; later
            // equals signs stay in the value, and a repeated key keeps its last value.
            if (equals > 0)
                keys.insert(line.left(equals), line.mid(equals + 1));
        }
        QVERIFY(keys.value(u"MimeType"_s).split(u';').contains(u"x-scheme-handler/vozurive"_s));
        QCOMPARE(keys.value(u"Exec"_s), u"vozurive %u"_s);
    }
};

QTEST_MAIN(tst_AppAssets)
#include "tst_AppAssets.moc"
