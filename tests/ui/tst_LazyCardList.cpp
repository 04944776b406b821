#include "ui/widgets/LazyCardList.h"

#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace vozurive;

// Cards of a fixed height that count how often the factory made each item.
class tst_LazyCardList : public QObject
{
    Q_OBJECT

    QHash<int, int> m_made;

    LazyCardList::CardFactory factory(int height)
    {
        return [this, height](int index, QWidget *parent) {
            ++m_made[index];
            auto *card = new QWidget(parent);
            card->setMinimumHeight(height);
            card->setObjectName(QString::number(index));
            return card;
        };
    }

    static QSet<int> builtIndexes(const LazyCardList &list)
    {
        QSet<int> built;
        for (int i = 0; i < list.count(); ++i) {
            if (list.cardAt(i))
                built.insert(i);
        }
        return built;
    }

private slots:
    void init() { m_made.clear(); }

    void buildsOnlyWhatComesIntoView()
    {
        LazyCardList list;
        list.resize(400, 600);
        list.show();
        list.setItems(1000, factory(100));
        // 600 visible plus the look-ahead band, at 106 per card: a handful, never the whole list.
        QVERIFY(list.builtCount() > 0);
        QVERIFY2(list.builtCount() <= 10, qPrintable(QString::number(list.builtCount())));
        QVERIFY(list.cardAt(0));
        QVERIFY(!list.cardAt(999));

        // Scrolling down one viewport at a time builds only the cards that arrive, each once.
        QScrollBar *bar = list.verticalScrollBar();
        int previous = list.builtCount();
        while (bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + list.viewport()->height());
            const int built = list.builtCount() - previous;
            QVERIFY2(built <= 8, qPrintable(u"built %1 at %2"_s.arg(built).arg(bar->value())));
            previous = list.builtCount();
        }
        QCOMPARE(list.builtCount(), 1000);
        QCOMPARE(m_made.size(), 1000);
        for (int count : std::as_const(m_made))
            QCOMPARE(count, 1);
    }

    void releasesCardsFarOutOfView()
    {
        LazyCardList list;
        list.resize(400, 600);
        list.show();
        list.setItems(1000, factory(100));
        QScrollBar *bar = list.verticalScrollBar();

        // A short scroll and back keeps the cards.
        QPointer<QWidget> first = list.cardAt(0);
        list.keepItemState(0, u"rating"_s, 2.0);
        bar->setValue(list.viewport()->height());
        bar->setValue(0);
        QCOMPARE(list.cardAt(0), first.data());

        // Scrolling through the whole list leaves only the cards around the viewport.
        int mostAlive = 0;
        while (bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + list.viewport()->height());
            mostAlive = std::max(mostAlive, list.liveCount());
        }
        QCOMPARE(builtIndexes(list).size(), list.liveCount());
        QVERIFY2(mostAlive <= 40, qPrintable(QString::number(mostAlive)));
        QVERIFY(!list.cardAt(0));
        QTRY_VERIFY(first.isNull());
        QCOMPARE(list.widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), list.liveCount());

        // Coming back builds the card again, at the place it had.
        bar->setValue(0);
        QVERIFY(list.cardAt(0));
        QCOMPARE(list.cardAt(0)->y(), LazyCardList::spacing);
        QCOMPARE(m_made.value(0), 2);
        // What the user left on the released card is still there for the new one.
        QCOMPARE(list.itemState(0, u"rating"_s), QVariant(2.0));
        QVERIFY(!list.itemState(1, u"rating"_s).isValid());
    }

    void keepsTheFocusedCardAndTheTabOrder()
    {
        // Cards that take focus, each with a focusable part of its own.
        auto focusableCards = [this](int index, QWidget *parent) {
            ++m_made[index];
            auto *card = new QWidget(parent);
            card->setObjectName(QString::number(index));
            card->setFocusPolicy(Qt::TabFocus);
            card->setMinimumHeight(100);
            auto *part = new QWidget(card);
            part->setObjectName(QString::number(index) + u"/part"_s);
            part->setFocusPolicy(Qt::TabFocus);
            part->setGeometry(0, 50, 40, 20);
            return card;
        };
        LazyCardList list;
        list.resize(400, 600);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setItems(200, focusableCards);
        QScrollBar *bar = list.verticalScrollBar();
        QPointer<QWidget> focused = list.cardAt(1);
        focused->setFocus();
        QTRY_VERIFY(focused->hasFocus());

        bar->setValue(bar->maximum());
        QVERIFY(focused);
        QCOMPARE(list.cardAt(1), focused.data());
        // Back up: the cards between are built again, out of their creation order.
        bar->setValue(0);
        QCOMPARE(m_made.value(3), 2);

        // From card 0, Tab visits each card, then its part, in the order of the list.
        QStringList visited;
        QWidget *stop = list.cardAt(0);
        for (int i = 0; i < 10; ++i, stop = stop->nextInFocusChain())
            visited << stop->objectName();
        QCOMPARE(visited,
                 (QStringList { u"0"_s, u"0/part"_s, u"1"_s, u"1/part"_s, u"2"_s, u"2/part"_s, u"3"_s,
                                u"3/part"_s, u"4"_s, u"4/part"_s }));
    }

    void placesCardsAtTheirRealHeights()
    {
        LazyCardList list;
        list.setEstimatedHeight(40);
        list.resize(300, 500);
        list.show();
        list.setItems(50, factory(120));
        const int step = 120 + LazyCardList::spacing;
        QCOMPARE(list.cardAt(0)->height(), 120);
        QCOMPARE(list.cardAt(1)->y() - list.cardAt(0)->y(), step);
        QCOMPARE(list.cardAt(2)->y() - list.cardAt(1)->y(), step);
        QCOMPARE(list.cardAt(0)->width(), list.viewport()->width() - 2 * LazyCardList::spacing);

        // Jumping far down builds the cards there, and only those around them.
        list.ensureItemVisible(40);
        QVERIFY(list.cardAt(40));
        QVERIFY(!list.cardAt(20));
    }

    void newItemsReplaceTheOldCards()
    {
        LazyCardList list;
        list.resize(300, 400);
        list.show();
        list.setItems(20, factory(100));
        QPointer<QWidget> old = list.cardAt(0);
        list.keepItemState(0, u"rating"_s, 4.0);
        list.keepItemState(20, u"rating"_s, 4.0); // no such item: nothing kept
        list.verticalScrollBar()->setValue(500);
        list.setItems(3, factory(100));
        QVERIFY(!list.itemState(0, u"rating"_s).isValid());
        QVERIFY(old.isNull());
        QCOMPARE(list.verticalScrollBar()->value(), 0);
        QCOMPARE(builtIndexes(list), (QSet<int> { 0, 1, 2 }));
        list.clear();
        QCOMPARE(list.count(), 0);
        QCOMPARE(list.builtCount(), 0);
    }

    void aCardThatGrowsPushesTheOthersDown()
    {
        LazyCardList list;
        list.resize(300, 600);
        list.show();
        list.setItems(5, factory(100));
        QWidget *first = list.cardAt(0);
        first->setMinimumHeight(200);
        QTRY_COMPARE(list.cardAt(1)->y(), LazyCardList::spacing + 200 + LazyCardList::spacing);
    }
};

QTEST_MAIN(tst_LazyCardList)
#include "tst_LazyCardList.moc"
