/*
 * Runs DesktopUrlLauncher::canLaunch over a table of URLs and expects false for each row. Every
 * row waits for the coroutine to finish, and is skipped where xdg-mime is not installed.
 */
#include "ui/platform/UrlLauncher.h"

#include <QStandardPaths>
#include <QTest>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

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
        QTest::newRow("scheme without handler") << QUrl(u"vozurive-no-such-handler:thing"_s);
        // Strict parsing repairs nothing, so the space in the host leaves this URL invalid.
        QTest::newRow("invalid URL") << QUrl(u"http://exa mple.org"_s, QUrl::StrictMode);
        QTest::newRow("no scheme") << QUrl(u"just/a/path"_s);
    }

    void canLaunchNeedsAHandler()
    {
        QFETCH(QUrl, url);
        if (QStandardPaths::findExecutable(u"xdg-mime"_s).isEmpty())
            QSKIP("xdg-mime is not installed");
        DesktopUrlLauncher launcher;
        QVERIFY(!QCoro::waitFor(launcher.canLaunch(url)));
    }
};

QTEST_GUILESS_MAIN(tst_UrlLauncher)
#include "tst_UrlLauncher.moc"
