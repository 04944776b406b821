#include "LogCapture.h"
#include "RecordingUrlLauncher.h"
#include "ScriptedHttpServer.h"
#include "app/MyApp.h"
#include "app/Navigator.h"
#include "app/Theme.h"
#include "search/SearchMatches.h"

#include <QApplication>
#include <QTest>

using namespace vozurive;

class tst_MyApp : public QObject
{
    Q_OBJECT

private slots:
    void rootIsTheLightVozuriveWindowWithTheHomeScreen()
    {
        // The desktop asks for a dark look; the application stays light.
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::WindowText, Qt::white);
        QApplication::setPalette(dark);

        test::ScriptedHttpServer server;
        test::LogCapture log;
        const PackageInfo info{QStringLiteral("demo"), QStringLiteral("demo"), QStringLiteral("1.2.3"),
                               QStringLiteral("45")};
        MyApp window(info, server.baseUrl(), std::make_unique<test::RecordingUrlLauncher>());

        QCOMPARE(window.windowTitle(), QStringLiteral("Vozurive"));
        QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
        QCOMPARE(QApplication::palette().color(QPalette::Highlight), Theme::color(Theme::brandBlue));
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() > 200);
        QVERIFY(QApplication::palette().color(QPalette::WindowText).lightness() < 60);

        QCOMPARE(window.navigator()->depth(), 1);
        QVERIFY(qobject_cast<SearchMatches *>(window.navigator()->top()));
        QCOMPARE(window.home(), window.navigator()->top());
        QCOMPARE(window.context().hostName, server.baseUrl());
        QVERIFY(window.context().http && window.context().images && window.context().launcher);
        QCOMPARE(window.context().navigator, window.navigator());
    }
};

QTEST_MAIN(tst_MyApp)
#include "tst_MyApp.moc"
