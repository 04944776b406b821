/*
 * Checks how BorderContainer sizes itself around a child and what it holds when the child cannot
 * be built. The size tests pass in a finished widget; the build tests pass in a function that
 * makes one, then read failed() and child() to see which way it went.
 */
#include "support/LogCapture.h"
#include "ui/widgets/BorderContainer.h"

#include <QLabel>
#include <QTest>
#include <stdexcept>

using namespace Qt::StringLiterals;

using namespace vozurive;

class tst_BorderContainer : public QObject
{
    Q_OBJECT

private slots:
    void sizeFollowsOptions_data()
    {
        QTest::addColumn<std::optional<int>>("height");
        QTest::addColumn<std::optional<int>>("maxHeight");
        QTest::addColumn<int>("childHeight");
        QTest::addColumn<int>("expected");

        // With a child 40 high, a fixed height of 25 wins, a cap of 30 cuts it to 30 and a cap of
        // 80 leaves it at 40. The empty optionals are written with their type because it must
        // match the column's exactly.
        QTest::newRow("child's height") << std::optional<int>() << std::optional<int>() << 40 << 40;
        QTest::newRow("fixed height") << std::optional<int>(25) << std::optional<int>() << 40 << 25;
        QTest::newRow("capped by max height") << std::optional<int>() << std::optional<int>(30) << 40 << 30;
        QTest::newRow("max height above child") << std::optional<int>() << std::optional<int>(80) << 40 << 40;
    }

    void sizeFollowsOptions()
    {
        QFETCH(std::optional<int>, height);
        QFETCH(std::optional<int>, maxHeight);
        QFETCH(int, childHeight);
        QFETCH(int, expected);

        auto *child = new QWidget;
        child->setFixedHeight(childHeight);
        BorderContainer::Options options;
        options.height = height;
        options.maxHeight = maxHeight;
        BorderContainer box(u"Box"_s, child, options);
        box.adjustSize();
        QCOMPARE(box.height(), expected);
        QCOMPARE(box.objectName(), u"Box"_s);
    }

    void marginAndPaddingSurroundTheChild()
    {
        auto *child = new QWidget;
        child->setFixedSize(50, 20);
        BorderContainer::Options options;
        options.padding = QMargins(4, 3, 4, 3);
        options.margin = QMargins(2, 1, 2, 1);
        BorderContainer box(u"Padded"_s, child, options);
        box.adjustSize();
        // Width is 50 + 4 + 4 padding + 2 + 2 margin = 62; height is 20 + 3 + 3 + 1 + 1 = 28.
        QCOMPARE(box.size(), QSize(62, 28));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The child starts after margin and padding: 2 + 4 = 6 from the left, 1 + 3 = 4 from the
        // top.
        QCOMPARE(child->geometry().topLeft(), QPoint(6, 4));
    }

    void failedBuildShowsTheRenderErrorAndIsLogged()
    {
        test::LogCapture log;
        // The builder only throws, so its return type is spelled out; it would otherwise be
        // deduced as void.
        BorderContainer box(
            u"body.doctor.education"_s, []() -> QWidget * { throw std::runtime_error("no school"); },
            BorderContainer::Options {});

        QVERIFY(box.failed());
        auto *text = qobject_cast<QLabel *>(box.child());
        QVERIFY(text);
        // The box's name and the exception's text appear both in this label and in the log line.
        QCOMPARE(text->text(), u"Render error for body.doctor.education, message no school"_s);
        const QStringList errors =
            log.matching(u"Error in BorderContainer.build (body.doctor.education): no school"_s);
        QCOMPARE(errors.size(), 1);
    }

    void builderThatSucceedsHoldsItsChild()
    {
        auto *made = new QLabel(u"fine"_s);
        BorderContainer box(
            u"ok"_s, [made] { return made; }, BorderContainer::Options {});
        QVERIFY(!box.failed());
        QCOMPARE(box.child(), made);
        // As the parent, the box deletes the label when it goes out of scope.
        QCOMPARE(made->parentWidget(), &box);
    }
};

QTEST_MAIN(tst_BorderContainer)
#include "tst_BorderContainer.moc"
