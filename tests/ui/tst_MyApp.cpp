#include "RecordingUrlLauncher.h"
#include "support/LogCapture.h"
#include "support/ScriptedHttpServer.h"
#include "ui/search/SearchMatches.h"
#include "ui/shell/MyApp.h"
#include "ui/shell/Navigator.h"
#include "ui/style/Theme.h"

#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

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
        const PackageInfo info { u"demo"_s, u"demo"_s, u"1.2.3"_s, u"45"_s };
        MyApp window(info, server.baseUrl(), std::make_unique<test::RecordingUrlLauncher>());

        QCOMPARE(window.windowTitle(), u"Vozurive"_s);
        QCOMPARE(QLocale().name(), u"en_US"_s);
        QCOMPARE(QApplication::palette().color(QPalette::Highlight), Theme::color(Theme::brandBlue));
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() > 200);
        QVERIFY(QApplication::palette().color(QPalette::WindowText).lightness() < 60);

        QCOMPARE(window.navigator()->depth(), 1);
        QVERIFY(qobject_cast<SearchMatches *>(window.navigator()->top()));
        QCOMPARE(window.home(), window.navigator()->top());
        QCOMPARE(window.context().hostName, server.baseUrl());
        QVERIFY(window.context().http && window.context().images && window.context().launcher);
        QVERIFY(window.context().pages && window.router());
    }
};

QTEST_MAIN(tst_MyApp)
#include "tst_MyApp.moc"
