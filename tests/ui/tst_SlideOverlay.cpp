/*
 * Checks how SlideOverlay sheets hold keyboard focus, close on Escape, give focus back and find
 * their width. Screen shows a window with buttons behind a closed overlay and leaves focus on the
 * second of them; each test then opens the overlay and sends keys. The effect is mostly read from
 * QApplication::focusWidget(), which is shared by the whole application and needs the window to be
 * on screen.
 */
#include "KeyboardTestSupport.h"
#include "ui/widgets/ReadableColumn.h"
#include "ui/widgets/SlideOverlay.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

// A window with two buttons behind an overlay whose sheet holds a label and three buttons.
struct Screen
{
    // Owns the buttons behind the overlay once the layout has taken them in; the lists below only
    // point to them and delete nothing.
    QWidget window;
    QList<QPushButton *> behind;
    QList<QPushButton *> controls;
    QLabel *text = nullptr;
    SlideOverlay *overlay = nullptr;
    int pressedBehind = 0;

    explicit Screen(int width = 480)
    {
        auto *column = new QVBoxLayout(&window);
        for (const QString &name : { u"Card A"_s, u"Card B"_s }) {
            behind.append(new QPushButton(name));
            QObject::connect(behind.back(), &QPushButton::clicked, [this] { ++pressedBehind; });
            column->addWidget(behind.back());
        }
        auto *sheet = new QWidget;
        auto *rows = new QVBoxLayout(sheet);
        text = new QLabel(u"Refine"_s);
        rows->addWidget(text);
        for (const QString &name : { u"Back"_s, u"Female"_s, u"Male"_s }) {
            controls.append(new QPushButton(name));
            rows->addWidget(controls.back());
        }
        // With std::nullopt the sheet gets no width of its own, which the width test at the end
        // relies on. The overlay stays closed until a test calls open().
        overlay = new SlideOverlay(SlideOverlay::Edge::right, sheet, &window, std::nullopt);
        window.resize(width, 400);
        window.show();
        // Ends the whole run, since the focus checks mean nothing without a window on screen.
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
        // Card B is where focus must return once the overlays are closed. The second button is
        // used so that Shift+Tab still has Card A to go to.
        behind[1]->setFocus();
    }

    // Gives -1 for a widget that is not one of the sheet's buttons, so focus that escapes shows up
    // in the recorded lists.
    int controlIndex(QWidget *widget) const { return int(controls.indexOf(widget)); }
};

} // namespace

class tst_SlideOverlay : public QObject
{
    Q_OBJECT

private slots:
    void tabAndShiftTabStayInsideTheSheet()
    {
        Screen screen;
        screen.overlay->open();
        // The label in the sheet takes no focus, so only the three buttons are stops.
        QCOMPARE(screen.overlay->tabStops(),
                 QList<QWidget *>(screen.controls.begin(), screen.controls.end()));
        QCOMPARE(QApplication::focusWidget(), screen.controls[0]);

        QList<int> forward;
        for (int i = 0; i < 4; ++i) {
            test::pressTab();
            forward.append(screen.controlIndex(QApplication::focusWidget()));
        }
        // Focus starts on button 0, so four Tabs over three buttons give 1, 2, then round to 0 and
        // on to 1.
        QCOMPARE(forward, (QList<int> { 1, 2, 0, 1 }));

        QList<int> backward;
        for (int i = 0; i < 4; ++i) {
            test::pressTab(false);
            backward.append(screen.controlIndex(QApplication::focusWidget()));
        }
        // Goes on from button 1, where the forward run ended: 0, round to 2, then 1 and 0.
        QCOMPARE(backward, (QList<int> { 0, 2, 1, 0 }));
    }

    // Focus that something moves behind the open sheet comes back into it, so Enter acts there.
    void nothingBehindTheSheetKeepsFocus()
    {
        Screen screen;
        screen.overlay->open();
        // Moves to the second control first, so that returning to the last focused control can be
        // told from returning to the first one.
        QTest::keyClick(screen.controls[0], Qt::Key_Tab);
        screen.behind[0]->setFocus();
        QCOMPARE(QApplication::focusWidget(), screen.controls[1]);
        // Sent to whatever has focus: if that were still a card, its click would be counted in
        // pressedBehind.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(screen.pressedBehind, 0);
    }

    void escapeClosesTheTopOverlay_data()
    {
        // The column holds a name rather than a widget, because the widgets do not exist yet when
        // the rows are made.
        QTest::addColumn<QString>("focus");
        QTest::newRow("on a control of the sheet") << u"control"_s;
        QTest::newRow("on the sheet below") << u"text"_s;
        QTest::newRow("on the scrim") << u"scrim"_s;
    }

    void escapeClosesTheTopOverlay()
    {
        QFETCH(QString, focus);

        Screen screen;
        auto *menu = new QPushButton(u"Home"_s);
        // Opened after the other overlay, the drawer is the top one, and focus moves on to its
        // button.
        auto *drawer = new SlideOverlay(SlideOverlay::Edge::left, menu, &screen.window, 300);
        screen.overlay->open();
        drawer->open();
        QCOMPARE(SlideOverlay::topOpenOverlay(&screen.window), drawer);
        QCOMPARE(QApplication::focusWidget(), menu);

        // The key goes straight to this widget whatever has focus. The label belongs to the lower
        // sheet, yet Escape there must still close the drawer, not its own sheet.
        QWidget *target = focus == u"control"_s ? static_cast<QWidget *>(menu)
            : focus == u"text"_s                ? static_cast<QWidget *>(screen.text)
                                                : static_cast<QWidget *>(drawer);
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!drawer->isOpen());
        QVERIFY(screen.overlay->isOpen());
        QCOMPARE(SlideOverlay::topOpenOverlay(&screen.window), screen.overlay);

        QSignalSpy closed(screen.overlay, &SlideOverlay::closed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!screen.overlay->isOpen());
        // isOpen() turns false at once, while closed may follow later, so the signal is waited
        // for.
        QTRY_COMPARE(closed.size(), 1);
        // Focus goes back to where it was before the sheets opened, and Tab works as usual again.
        QTRY_COMPARE(QApplication::focusWidget(), screen.behind[1]);
        test::pressTab(false);
        QCOMPARE(QApplication::focusWidget(), screen.behind[0]);
    }

    void sheetWithoutWidthKeepsToTheReadableWidth_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("sheetWidth");
        QTest::newRow("narrow window") << 480 << 480;
        // A wide window does not stretch the sheet beyond readableWidth, while the narrow one is
        // filled completely.
        QTest::newRow("wide window") << 1280 << readableWidth;
    }

    void sheetWithoutWidthKeepsToTheReadableWidth()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, sheetWidth);

        Screen screen(windowWidth);
        screen.overlay->open();
        // The sheet sits at the right edge, so its left is the window width less its own: 480 -
        // 480 = 0 in the narrow window. The check retries until the sheet has reached that place.
        QTRY_COMPARE(screen.overlay->sheet()->geometry(),
                     QRect(windowWidth - sheetWidth, 0, sheetWidth, screen.window.height()));
    }
};

QTEST_MAIN(tst_SlideOverlay)
#include "tst_SlideOverlay.moc"
