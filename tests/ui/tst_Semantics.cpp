#include "ui/widgets/Semantics.h"
#include "ui/widgets/Tappable.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

// The interface stays in Qt's accessibility cache, so callers must not delete it.
QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// Reads direct children only, so a label nested in a plain container appears here just when the
// widget's interface lifts it to its own level. The widget must have an interface, as the pointer
// is used unchecked.
QStringList childNames(QWidget *widget)
{
    QStringList names;
    QAccessibleInterface *iface = accessible(widget);
    for (int i = 0; i < iface->childCount(); ++i)
        names.append(iface->child(i)->text(QAccessible::Name));
    return names;
}

} // namespace

class tst_Semantics : public QObject
{
    Q_OBJECT

private slots:
    void labelAndHintAreRead()
    {
        Semantics node;
        node.setLabel(u"Doctor Ann Lee, 2.5 miles away"_s);
        node.setHint(u"Tap to view details for Ann Lee."_s);
        // Fetched once and kept: the role read after setButton(true) shows that the same interface
        // follows later changes to the node.
        QAccessibleInterface *iface = accessible(&node);
        QCOMPARE(iface->text(QAccessible::Name), u"Doctor Ann Lee, 2.5 miles away"_s);
        QCOMPARE(iface->text(QAccessible::Description), u"Tap to view details for Ann Lee."_s);
        QVERIFY(iface->role() != QAccessible::Button);
        node.setButton(true);
        QCOMPARE(iface->role(), QAccessible::Button);
    }

    void excludedContentHasNoChildren()
    {
        auto *text = new QLabel(u"Ann Lee"_s);
        Semantics node(u"Doctor Ann Lee"_s, text);
        // A node built with both a label and content starts out excluding that content, so the
        // child count is 0 until exclusion is switched off.
        QCOMPARE(accessible(&node)->childCount(), 0);
        node.setExcludeSemantics(false);
        QCOMPARE(childNames(&node), QStringList { u"Ann Lee"_s });
    }

    // Children are found through unlabelled containers, hidden nodes are left out and nested
    // nodes keep their own labels.
    void childrenSkipHiddenNodesAndLookThroughContainers()
    {
        Semantics card;
        card.setContainer(true);
        auto *column = new QVBoxLayout(&card);
        auto *box = new QWidget;
        auto *inner = new QVBoxLayout(box);
        // The nested node stands for its content: "Left" is expected among the names below,
        // "photo" is not.
        inner->addWidget(new Semantics(u"Left"_s, new QLabel(u"photo"_s)));
        inner->addWidget(Semantics::hidden(new QLabel(u"Ann Lee"_s)));
        column->addWidget(box);
        column->addWidget(new QLabel(u"Cardiology"_s));
        auto *gone = new QLabel(u"not shown"_s);
        column->addWidget(gone);
        // The card is never shown, so none of these widgets is on screen; the explicit hide() is
        // what sets this one apart.
        gone->hide();

        QCOMPARE(accessible(&card)->role(), QAccessible::Grouping);
        QCOMPARE(childNames(&card), (QStringList { u"Left"_s, u"Cardiology"_s }));
        QAccessibleInterface *first = accessible(&card)->child(0);
        // The first child is a child widget of the box, not of the card, so indexOfChild has to
        // look through containers just as child() does.
        QCOMPARE(accessible(&card)->indexOfChild(first), 0);
    }

    void pressActionCarriesTheHintAndRequestsTheTap()
    {
        Semantics node;
        node.setHint(u"Tap to view details for Clinic"_s);
        QSignalSpy taps(&node, &Semantics::tapRequested);
        QAccessibleActionInterface *actions = accessible(&node)->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(), QStringList { QAccessibleActionInterface::pressAction() });
        QCOMPARE(actions->localizedActionDescription(QAccessibleActionInterface::pressAction()),
                 u"Tap to view details for Clinic"_s);
        // Neither setButton(true) nor any content is needed for the press action, and the signal
        // arrives before doAction returns.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(taps.size(), 1);
    }

    // A further action is listed after the tap by its text without the mnemonic, only while it is
    // enabled, and not at all once deleted; asking for it triggers it and requests no tap.
    void offeredActionsFollowTheirAction()
    {
        const QString press = QAccessibleActionInterface::pressAction();
        Semantics node;
        node.setButton(true);
        auto *copy = new QAction(u"&Copy"_s, &node);
        copy->setStatusTip(u"Copy the number"_s);
        copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
        node.addAccessibleAction(copy);
        node.addAccessibleAction(copy);
        QSignalSpy taps(&node, &Semantics::tapRequested);
        QSignalSpy triggered(copy, &QAction::triggered);
        QAccessibleActionInterface *actions = accessible(&node)->actionInterface();
        QCOMPARE(actions->actionNames(), (QStringList { press, u"Copy"_s }));
        QCOMPARE(actions->localizedActionDescription(u"Copy"_s), u"Copy the number"_s);
        QCOMPARE(actions->keyBindingsForAction(u"Copy"_s), QStringList { u"Ctrl+C"_s });
        actions->doAction(u"Copy"_s);
        QCOMPARE(triggered.size(), 1);
        QCOMPARE(taps.size(), 0);

        copy->setEnabled(false);
        QCOMPARE(actions->actionNames(), QStringList { press });
        actions->doAction(u"Copy"_s);
        QCOMPARE(triggered.size(), 1);

        delete copy;
        QVERIFY(node.accessibleActions().isEmpty());
        QCOMPARE(actions->actionNames(), QStringList { press });
        actions->doAction(u"Copy"_s);
        QCOMPARE(taps.size(), 0);

        // A node without a tap offers its further actions alone.
        Semantics text(u"562-555-0100"_s, new QLabel(u"562-555-0100"_s));
        auto *copyText = new QAction(u"Copy"_s, &text);
        text.addAccessibleAction(copyText);
        QCOMPARE(accessible(&text)->actionInterface()->actionNames(), QStringList { u"Copy"_s });
    }

    // Qt Test runs this slot first and then calls the slot of the same name without _data once for
    // each row.
    void tappableIsTappedByAWholeClickOrItsKeys_data()
    {
        QTest::addColumn<std::function<void(QWidget *)>>("gesture");
        QTest::addColumn<int>("taps");
        // Both points rely on the 100 by 40 size set in the test: x = 10 lies on the widget, x =
        // 500 to the right of it.
        const QPoint inside(10, 10);
        const QPoint outside(500, 10);
        QTest::newRow("left click") << std::function([=](QWidget *w) {
            QTest::mouseClick(w, Qt::LeftButton, {}, inside);
        }) << 1;
        QTest::newRow("right click") << std::function([=](QWidget *w) {
            QTest::mouseClick(w, Qt::RightButton, {}, inside);
        }) << 0;
        QTest::newRow("pressed on it, released off it") << std::function([=](QWidget *w) {
            QTest::mousePress(w, Qt::LeftButton, {}, inside);
            QTest::mouseRelease(w, Qt::LeftButton, {}, outside);
        }) << 0;
        QTest::newRow("released on it, not pressed on it")
            << std::function([=](QWidget *w) { QTest::mouseRelease(w, Qt::LeftButton, {}, inside); }) << 0;
        QTest::newRow("Return") << std::function([](QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }) << 1;
        QTest::newRow("Enter") << std::function([](QWidget *w) { QTest::keyClick(w, Qt::Key_Enter); }) << 1;
        QTest::newRow("Space") << std::function([](QWidget *w) { QTest::keyClick(w, Qt::Key_Space); }) << 1;
        QTest::newRow("a letter") << std::function([](QWidget *w) { QTest::keyClick(w, Qt::Key_A); }) << 0;
    }

    void tappableIsTappedByAWholeClickOrItsKeys()
    {
        QFETCH(std::function<void(QWidget *)>, gesture);
        QFETCH(int, taps);
        Tappable node;
        node.resize(100, 40);
        // Mouse and key taps arrive through the same Semantics signal as the accessible press
        // action.
        QSignalSpy tapped(&node, &Semantics::tapRequested);
        gesture(&node);
        QCOMPARE(tapped.size(), taps);
        QVERIFY(node.focusPolicy() & Qt::TabFocus);
    }
};

// Supplies main() with a QApplication. The .moc include after it is needed because a Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(tst_Semantics)
#include "tst_Semantics.moc"
