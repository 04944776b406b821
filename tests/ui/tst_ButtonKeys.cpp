/*
 * Sends single keys to focused buttons and checks how often each one is activated, with ButtonKeys
 * installed on the whole application beforehand. The data function crosses every button maker with
 * every key, and each resulting row fills a fresh ButtonUnderTest. The test then lays the button
 * out in its window, hooks up a counter for clicks or menu openings, and compares that count with
 * the row's. Check boxes have a test of their own, as they answer to Space but not to Enter.
 */
#include "ui/widgets/ButtonKeys.h"
#include "ui/widgets/PageAppBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

// A key pressed and released on the focused widget, as a keyboard sends it.
struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// One kind of button the screens make, in a window of its own, and how often it was activated.
struct ButtonUnderTest
{
    QWidget window;
    // Made without a parent; the window owns it once the test adds it to the layout.
    QAbstractButton *button = nullptr;
    // Stays null for kinds counted by their clicks; the test chooses what to count by this.
    QMenu *menu = nullptr;
    int activations = 0;
};

using MakeButton = std::function<void(ButtonUnderTest &)>;

void iconButton(ButtonUnderTest &made)
{
    made.button = PageAppBar::iconButton(u"menu"_s, u"Open Vozurive Menu"_s, 30, 22);
}

void flatPushButton(ButtonUnderTest &made)
{
    auto *entry = new QPushButton(u"Settings"_s);
    entry->setFlat(true);
    made.button = entry;
}

void checkableToolButton(ButtonUnderTest &made)
{
    iconButton(made);
    made.button->setCheckable(true);
}

// A button that opens its menu at once, as "More actions" does: activated when the menu shows.
void menuButton(ButtonUnderTest &made)
{
    auto *button = PageAppBar::iconButton(u"more_vert"_s, u"More actions"_s, 34, 22);
    // setMenu does not take ownership, so the window is the menu's parent.
    made.menu = new QMenu(&made.window);
    made.menu->addAction(u"Copy link"_s);
    button->setMenu(made.menu);
    button->setPopupMode(QToolButton::InstantPopup);
    made.button = button;
}

} // namespace

// Lets the test table's columns hold these types; the macro specialises a Qt template and so must
// stand outside the namespace.
Q_DECLARE_METATYPE(MakeButton)
Q_DECLARE_METATYPE(Key)

class tst_ButtonKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ButtonKeys::install(*qApp); }

    void buttonsTakeEnterAndSpace_data()
    {
        QTest::addColumn<MakeButton>("make");
        QTest::addColumn<Key>("key");
        QTest::addColumn<int>("activations");
        const struct
        {
            const char *name;
            MakeButton make;
        } kinds[] = { { "app bar button", iconButton },
                      { "drawer entry", flatPushButton },
                      { "bookmark toggle", checkableToolButton },
                      { "menu button", menuButton } };
        const struct
        {
            const char *name;
            Key key;
            // The keypad's Enter carries KeypadModifier and must still activate, while Ctrl must
            // not.
            int activations;
        } keys[] = { { "Return", { Qt::Key_Return, Qt::NoModifier }, 1 },
                     { "Enter", { Qt::Key_Enter, Qt::KeypadModifier }, 1 },
                     { "Space", { Qt::Key_Space, Qt::NoModifier }, 1 },
                     { "Ctrl+Return", { Qt::Key_Return, Qt::ControlModifier }, 0 },
                     { "a letter", { Qt::Key_A, Qt::NoModifier }, 0 } };
        for (const auto &kind : kinds) {
            for (const auto &key : keys)
                QTest::addRow("%s, %s", kind.name, key.name) << kind.make << key.key << key.activations;
        }
    }

    void buttonsTakeEnterAndSpace()
    {
        QFETCH(MakeButton, make);
        QFETCH(Key, key);
        QFETCH(int, activations);
        ButtonUnderTest made;
        make(made);
        auto *layout = new QVBoxLayout(&made.window);
        layout->addWidget(made.button);
        if (made.menu) {
            // The menu runs its own loop: it is counted and closed once it shows.
            connect(made.menu, &QMenu::aboutToShow, made.menu, [&made] {
                ++made.activations;
                // aboutToShow comes before the menu is visible, so the close waits for the menu's
                // own loop; without it keyClick would not return.
                QTimer::singleShot(0, made.menu, &QMenu::close);
            });
        } else {
            connect(made.button, &QAbstractButton::clicked, &made.window, [&made] { ++made.activations; });
        }
        made.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&made.window));
        made.button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(made.button, key.key, key.modifiers);
        QCOMPARE(made.activations, activations);
        QVERIFY(!made.button->isDown());
        // The toggle starts unchecked, so Return's one activation leaves it checked and
        // Ctrl+Return's none leaves it unchecked; a double activation would undo itself.
        if (made.button->isCheckable())
            QCOMPARE(made.button->isChecked(), activations == 1);
    }

    // Enter in a form belongs to the form: a check box is not toggled by it.
    void checkBoxesKeepEnterForTheirForm()
    {
        QCheckBox box(u"Accepting new patients"_s);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setFocus();
        QTest::keyClick(&box, Qt::Key_Return);
        QVERIFY(!box.isChecked());
        // Space proves that keys do reach the box, so the unchecked state after Return was not
        // just a lost key.
        QTest::keyClick(&box, Qt::Key_Space);
        QVERIFY(box.isChecked());
    }
};

QTEST_MAIN(tst_ButtonKeys)
#include "tst_ButtonKeys.moc"
