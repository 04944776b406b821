/*
 * Checks the stack of pages the user moves through: the navigator takes over each page pushed,
 * deletes the one that is popped or replaced, and keeps the bottom one. A QPointer turns null when
 * its widget is destroyed, which is how the tests see a deletion. The last test adds PageRouter,
 * which ties the back arrow of a page to the stack.
 */
#include "ui/app/AppContext.h"
#include "ui/app/PageRequests.h"
#include "ui/shell/Navigator.h"
#include "ui/shell/PageRouter.h"
#include "ui/widgets/PageAppBar.h"

#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using namespace vozurive;

class tst_Navigator : public QObject
{
    Q_OBJECT

private slots:
    void popDeletesTheTopPageAndKeepsTheOneBelow()
    {
        Navigator navigator;
        auto *home = new QWidget;
        navigator.push(home);
        QPointer<QWidget> page = new QWidget;
        navigator.push(page);
        QCOMPARE(navigator.depth(), 2);
        QCOMPARE(navigator.top(), page.data());

        navigator.pop();
        QCOMPARE(navigator.top(), home);
        // The page leaves the stack at once, but its deletion may wait for the event loop, so it
        // is polled for.
        QTRY_VERIFY(page.isNull());
        navigator.pop(); // the home page stays
        QCOMPARE(navigator.depth(), 1);
    }

    void replaceSwapsAPageOnlyWhileItIsThere()
    {
        Navigator navigator;
        navigator.push(new QWidget);
        QPointer<QWidget> loading = new QWidget;
        navigator.push(loading);
        auto *result = new QWidget;
        QVERIFY(navigator.replace(loading, result));
        QCOMPARE(navigator.top(), result);
        QCOMPARE(navigator.depth(), 2);
        QTRY_VERIFY(loading.isNull());

        QPointer<QWidget> late = new QWidget;
        // The loading page is gone by now, so there is nothing to replace. The navigator still
        // takes over the late page and deletes it right away, so the caller has nothing to free in
        // either case.
        QVERIFY(!navigator.replace(loading, late));
        QVERIFY(late.isNull());
        QCOMPARE(navigator.depth(), 2);
    }

    // The tapped control gets keyboard focus back when the page it opened goes, also when that page
    // replaced a loading page on the way.
    void focusReturnsToWhereThePageWasOpened()
    {
        Navigator navigator;
        auto *home = new QWidget;
        auto *column = new QVBoxLayout(home);
        auto *first = new QToolButton;
        auto *tapped = new QToolButton;
        column->addWidget(first);
        column->addWidget(tapped);
        navigator.push(home);
        navigator.show();
        // Active and not merely exposed, because hasFocus() is true only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(&navigator));
        // The second button is used on purpose: focus that merely went to the first control of the
        // page would not pass.
        tapped->setFocus();
        QVERIFY(tapped->hasFocus());

        auto *loading = new QWidget;
        navigator.push(loading);
        auto *result = new QToolButton;
        QVERIFY(navigator.replace(loading, result));
        QVERIFY(!tapped->hasFocus());
        navigator.pop();
        QVERIFY(tapped->hasFocus());
    }

    void backArrowOfAPageClosesIt()
    {
        Navigator navigator;
        PageRequests pages;
        const AppContext context;
        PageRouter router(&navigator, &pages, context);
        navigator.push(new QWidget);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        auto *bar = new PageAppBar(u"Details"_s, page);
        column->addWidget(bar);
        // Opening pushes the page, making the depth 2, and connects its arrow. Without that
        // connection the click would leave the depth at 2.
        router.open(page, bar);
        bar->backButton()->click();
        QCOMPARE(navigator.depth(), 1);
    }
};

QTEST_MAIN(tst_Navigator)
#include "tst_Navigator.moc"
