#include "widgets/Semantics.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace vozurive;

namespace {

QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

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
        node.setLabel(QStringLiteral("Doctor Ann Lee, 2.5 miles away"));
        node.setHint(QStringLiteral("Tap to view details for Ann Lee."));
        QAccessibleInterface *iface = accessible(&node);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Doctor Ann Lee, 2.5 miles away"));
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Tap to view details for Ann Lee."));
        QVERIFY(iface->role() != QAccessible::Button);
        node.setButton(true);
        QCOMPARE(iface->role(), QAccessible::Button);
    }

    void excludedContentHasNoChildren()
    {
        auto *text = new QLabel(QStringLiteral("Ann Lee"));
        Semantics node(QStringLiteral("Doctor Ann Lee"), text);
        QCOMPARE(accessible(&node)->childCount(), 0);
        node.setExcludeSemantics(false);
        QCOMPARE(childNames(&node), QStringList{QStringLiteral("Ann Lee")});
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
        inner->addWidget(new Semantics(QStringLiteral("Left"), new QLabel(QStringLiteral("photo"))));
        inner->addWidget(Semantics::hidden(new QLabel(QStringLiteral("Ann Lee"))));
        column->addWidget(box);
        column->addWidget(new QLabel(QStringLiteral("Cardiology")));
        auto *gone = new QLabel(QStringLiteral("not shown"));
        column->addWidget(gone);
        gone->hide();

        QCOMPARE(accessible(&card)->role(), QAccessible::Grouping);
        QCOMPARE(childNames(&card), (QStringList{QStringLiteral("Left"), QStringLiteral("Cardiology")}));
        QAccessibleInterface *first = accessible(&card)->child(0);
        QCOMPARE(accessible(&card)->indexOfChild(first), 0);
    }

    void pressActionCarriesTheHintAndRequestsTheTap()
    {
        Semantics node;
        node.setHint(QStringLiteral("Tap to view details for Clinic"));
        QSignalSpy taps(&node, &Semantics::tapRequested);
        QAccessibleActionInterface *actions = accessible(&node)->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        QCOMPARE(actions->localizedActionDescription(QAccessibleActionInterface::pressAction()),
                 QStringLiteral("Tap to view details for Clinic"));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(taps.size(), 1);
    }
};

QTEST_MAIN(tst_Semantics)
#include "tst_Semantics.moc"
