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

        // Scrolling back reuses the kept cards.
        QPointer<QWidget> first = list.cardAt(0);
        bar->setValue(0);
        QCOMPARE(list.cardAt(0), first.data());
        for (int count : std::as_const(m_made))
            QCOMPARE(count, 1);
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
        list.verticalScrollBar()->setValue(500);
        list.setItems(3, factory(100));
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
