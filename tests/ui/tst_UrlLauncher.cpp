#include "widgets/UrlLauncher.h"

#include <QStandardPaths>
#include <QTest>
#include <qcoro/qcorotask.h>

using namespace vozurive;

class tst_UrlLauncher : public QObject
{
    Q_OBJECT

private slots:
    // The desktop is asked only about well-formed schemes, and a scheme without a handler
    // cannot be launched.
    void canLaunchNeedsAHandler_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("scheme without handler") << QUrl(QStringLiteral("vozurive-no-such-handler:thing"));
        QTest::newRow("invalid URL") << QUrl(QStringLiteral("http://exa mple.org"), QUrl::StrictMode);
        QTest::newRow("no scheme") << QUrl(QStringLiteral("just/a/path"));
    }

    void canLaunchNeedsAHandler()
    {
        QFETCH(QUrl, url);
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
            QSKIP("xdg-mime is not installed");
        DesktopUrlLauncher launcher;
        QVERIFY(!QCoro::waitFor(launcher.canLaunch(url)));
    }
};

QTEST_GUILESS_MAIN(tst_UrlLauncher)
#include "tst_UrlLauncher.moc"
