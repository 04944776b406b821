/*
 * Checks how a list of sections comes out of two passes, one that measures offstage and one that
 * displays, and which widget each pass yields. MultiItemViewBuilder turns an index callback into
 * items, either all at once or as they scroll into view; MultiViewOffstage decides whether a
 * section is built at all; SectionHeader supplies the headings that MultiItemView pins while
 * scrolling. The tests count callback calls and look at the types of the resulting widgets,
 * because that is where laziness and skipped sections show.
 */
#include "CardTestSupport.h"
#include "support/LogCapture.h"
#include "ui/detail/MultiItemView.h"
#include "ui/detail/MultiItemViewBuilder.h"
#include "ui/detail/MultiViewOffstage.h"
#include "ui/widgets/BoxNoOp.h"
#include "ui/widgets/NamedSectionHeight.h"
#include "ui/widgets/PinnedHeaderList.h"
#include "ui/widgets/SectionHeader.h"
#include "ui/widgets/SectionHeading.h"
#include "ui/widgets/SliverNoOp.h"
#include "ui/widgets/SliverSubHeader.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

QWidget *label(const QString &text)
{
    return new QLabel(text);
}

} // namespace

class tst_MultiItemView : public QObject
{
    Q_OBJECT

private slots:
    void builderShowsItsErrorInPlaceOfTheList()
    {
        test::LogCapture log;
        MultiItemViewBuilder list(
            [](int index) -> QWidget * {
                // Item 0 succeeds before item 1 throws, so the list is already partly built when
                // the error arrives. One failing item gives up the whole list.
                if (index == 1)
                    throw std::runtime_error("no school name");
                return label(u"item"_s);
            },
            3, u"body.doctor.education"_s, false, MultiItemViewType::column);
        QVERIFY(list.failed());
        QCOMPARE(list.errorText(), u"Render error for body.doctor.education, message no school name"_s);
        QVERIFY(list.items().isEmpty());
        // The label of item 0 must be gone as well: a count of 2 would mean that it stayed in the
        // widget tree beside the error text.
        QCOMPARE(list.findChildren<QLabel *>().size(), 1);
        QCOMPARE(list.findChild<QLabel *>()->text(), list.errorText());
        // The capture is declared before the list, so it is already in place when building logs
        // the failure.
        QCOMPARE(
            log.matching(u"Error in MultiItemViewBuilder.build (body.doctor.education): no school name"_s)
                .size(),
            1);
    }

    void builderBuildsEveryItemAtOnceInAColumn_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("offstage");
        QTest::newRow("empty column") << 0 << int(MultiItemViewType::column) << false;
        QTest::newRow("column") << 4 << int(MultiItemViewType::column) << false;
        // The same type is lazy when it is not offstage, as the scrolling test below shows, so
        // this row proves that offstage alone turns the lazy building off.
        QTest::newRow("sliver list while offstage") << 4 << int(MultiItemViewType::sliverList) << true;
    }

    void builderBuildsEveryItemAtOnceInAColumn()
    {
        QFETCH(int, count);
        QFETCH(int, type);
        QFETCH(bool, offstage);
        // Keeps the indexes and not just their number, so that the order is checked too: a count
        // of 4 must give 0, 1, 2, 3, each once.
        QList<int> built;
        MultiItemViewBuilder list(
            [&built](int index) {
                built.append(index);
                return label(QString::number(index));
            },
            count, u"list"_s, offstage, MultiItemViewType(type));
        QVERIFY(!list.failed());
        QCOMPARE(list.items().size(), count);
        QCOMPARE(built.size(), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(built.at(i), i);
        QVERIFY(!list.lazyList());
    }

    void builderOfASliverListBuildsItemsAsTheyScrollIntoView()
    {
        int built = 0;
        MultiItemViewBuilder list(
            [&built](int) {
                ++built;
                auto *item = label(u"item"_s);
                // A fixed height limits how many items fit: 400 / 50 = 8 fill the view, far below
                // the 200 on offer. That leaves ample room for items built ahead of the visible
                // ones.
                item->setFixedHeight(50);
                return item;
            },
            200, u"list"_s, false, MultiItemViewType::sliverList);
        list.resize(300, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QVERIFY(list.lazyList());
        // Items may be built in a later turn of the event loop than the one that exposes the
        // window, hence the retrying check. The upper bound after it needs no retry.
        QTRY_VERIFY(built > 0);
        QVERIFY(built < 200);
    }

    void offstageWrapperShowsNothingWithoutDataOrSwitch_data()
    {
        // The child appears only if hasData and show are both true. Offstage never decides that;
        // it only picks the kind of empty widget, BoxNoOp when measuring and SliverNoOp for
        // display.
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<bool>("show");
        QTest::addColumn<bool>("offstage");
        QTest::addColumn<QString>("shows");
        QTest::newRow("no data, display") << false << true << false << u"SliverNoOp"_s;
        QTest::newRow("no data, measuring") << false << true << true << u"BoxNoOp"_s;
        QTest::newRow("switched off, display") << true << false << false << u"SliverNoOp"_s;
        QTest::newRow("data, measuring") << true << true << true << u"child"_s;
        QTest::newRow("data, display") << true << true << false << u"child"_s;
    }

    void offstageWrapperShowsNothingWithoutDataOrSwitch()
    {
        QFETCH(bool, hasData);
        QFETCH(bool, show);
        QFETCH(bool, offstage);
        QFETCH(QString, shows);
        int builds = 0;
        MultiViewOffstage wrapper(
            [&builds] {
                ++builds;
                return label(u"section"_s);
            },
            u"body.location.hours"_s, hasData, offstage, show, MultiItemViewType::sliverList);
        QWidget *content = wrapper.content();
        if (shows == u"child"_s) {
            QCOMPARE(builds, 1);
            QCOMPARE(content, wrapper.child());
        } else {
            QCOMPARE(builds, 0); // a section that shows nothing is not built
            // className() includes the namespace, so "BoxNoOp" from the table is compared as
            // "vozurive::BoxNoOp".
            QCOMPARE(QByteArray(content->metaObject()->className()), (u"vozurive::"_s + shows).toLatin1());
            // Either condition is enough to take no space: a hint of zero or less (a plain QWidget
            // without a layout reports -1), or a maximum height of zero.
            QCOMPARE(wrapper.sizeHint().height() <= 0 || wrapper.maximumHeight() == 0, true);
        }
    }

    void sectionHeaderInEachPass()
    {
        NamedSectionRegistry heights;
        // The registry is declared before the headers that receive a pointer to its section, so it
        // is destroyed after them.
        NamedSectionHeight &key = heights.section(u"body.doctor.education.sectionHeader"_s);
        SectionHeader measuring(u"body.doctor.education.sectionHeader"_s, true, &key, true, u"Education"_s,
                                0);
        QVERIFY(qobject_cast<SectionHeading *>(measuring.content()));
        // The measuring header hands its heading to the key. The display header below is given its
        // height as a plain number, 23, and must take exactly that.
        QCOMPARE(key.widget(), measuring.content());
        QVERIFY(!measuring.isPinned());

        SectionHeader display(u"body.doctor.education.sectionHeader"_s, true, &key, false, u"Education"_s, 23,
                              u"Education of Ann"_s);
        QVERIFY(qobject_cast<SliverSubHeader *>(display.content()));
        QVERIFY(display.isPinned());
        QCOMPARE(display.height(), 23);
        // The optional last argument replaces the title as the name that assistive technology
        // reads; without it the name could not say whose education is listed.
        QCOMPARE(test::accessible(display.content())->text(QAccessible::Name), u"Education of Ann"_s);

        // Without data a null key is accepted in both passes, and the title and the height of 23
        // no longer matter.
        SectionHeader empty(u"x.sectionHeader"_s, false, nullptr, false, u"X"_s, 23);
        QVERIFY(qobject_cast<SliverNoOp *>(empty.content()));
        SectionHeader emptyMeasuring(u"x.sectionHeader"_s, false, nullptr, true, u"X"_s, 23);
        QVERIFY(qobject_cast<BoxNoOp *>(emptyMeasuring.content()));
    }

    void sliverViewPinsItsHeaders()
    {
        QList<QWidget *> children;
        // Headers and sections alternate in the list, so header i is at index 2 * i and its
        // section follows it.
        for (int i = 0; i < 3; ++i) {
            children.append(new SectionHeader(u"s"_s + QString::number(i), true, nullptr, false,
                                              u"Header "_s + QString::number(i), 20));
            auto *section = label(u"section"_s);
            section->setFixedHeight(300);
            children.append(section);
        }
        MultiItemView view(children, u"body.location"_s, false, MultiItemViewType::sliverList);
        QVERIFY(view.scrollView());
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Each pair is 20 + 300 = 320 high, so the headers start at 0, 320 and 640. An offset of
        // 400 lies past the second and before the third, which makes "Header 1" the pinned one.
        view.scrollView()->verticalScrollBar()->setValue(400);
        QTRY_COMPARE(view.scrollView()->pinnedHeading(), u"Header 1"_s);
        // The pinned copy is not read a second time: the heading in the list is.
        const QList<SliverSubHeader *> pinned =
            view.scrollView()->viewport()->findChildren<SliverSubHeader *>(Qt::FindDirectChildrenOnly);
        // The search was limited to direct children of the viewport, which leaves out the headings
        // that sit deeper, inside the list itself.
        QCOMPARE(pinned.size(), 1);
        QVERIFY(QAccessible::queryAccessibleInterface(pinned.first())->state().invisible);
        // Index 2 is the header of the second pair, the same one that is pinned now. It has to
        // stay readable while its copy is hidden from assistive technology.
        auto *inList =
            qobject_cast<SliverSubHeader *>(qobject_cast<SectionHeader *>(children.at(2))->content());
        QVERIFY(inList);
        QCOMPARE(QAccessible::queryAccessibleInterface(inList)->role(), QAccessible::Heading);
        QVERIFY(!QAccessible::queryAccessibleInterface(inList)->state().invisible);

        // Offstage wins over the sliver type here as well: the view becomes a plain column without
        // a scroll area.
        MultiItemView column({ label(u"a"_s), label(u"b"_s) }, u"body"_s, true,
                             MultiItemViewType::sliverList);
        QVERIFY(!column.scrollView());
        QCOMPARE(toString(MultiItemViewType::sliverList), u"MultiItemViewType.sliverList"_s);
    }
};

QTEST_MAIN(tst_MultiItemView)
#include "tst_MultiItemView.moc"
