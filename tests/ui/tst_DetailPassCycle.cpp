/*
 * Drives a SearchDetailState by hand through its two passes, a measuring one that is kept offstage
 * and a display one, and checks the height bookkeeping beneath it. A build registers steps, and
 * the end of the frame runs them: they measure, leave the offstage state and ask for a rebuild,
 * which the test then plays by building again. Counting recalculations and rebuild requests shows
 * whether a pass ran too often or too early. A size change sends the state back to measuring with
 * a fresh registry of sections. The later tests leave the cycle aside and use
 * BodyHeightsCalculator and the visibility toggles directly, with plain widgets of fixed height.
 */
#include "CardTestSupport.h"
#include "core/records/Doctor.h"
#include "core/records/Location.h"
#include "support/LogCapture.h"
#include "support/ParsedJson.h"
#include "ui/detail/SearchDetailState.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

// The measuring pass as the state sees it: every recalc counts, the window is 900 high.
struct Cycle
{
    SearchDetailState state;
    int recalcs = 0;
    bool failRecalc = false;
    // Members are initialised in the order they are declared, so the spy has to stay below the
    // state it listens to.
    QSignalSpy rebuilds { &state, &SearchDetailState::rebuildRequested };

    explicit Cycle()
    {
        // The callback holds this Cycle's address, so the object must stay where it was built. A
        // call is counted before it throws, which makes failed attempts visible in the count too.
        state.recalcHeights = [this] {
            ++recalcs;
            if (failRecalc)
                throw std::runtime_error("no heights");
        };
        state.windowHeight = [] { return 900; };
    }

    // A build: what every build of the screen does to the cycle.
    void build() { state.addSearchDetailCallbacks(); }
    // The frame ends: the registered steps run.
    void frame() { state.runFrameSteps(); }
};

// The fixture serves as it is for the case with chips. For the other case three entries are
// switched off or emptied in the JSON before it is parsed, so both locations come through the same
// reader.
Location locationWithChips(bool chips)
{
    Json detail = test::fixture(u"records/location-detail.json"_s)["detail"];
    if (!chips) {
        detail["open_when"]["now"] = false;
        detail["flags"] = Json::object();
        detail["reserve_my_spot"] = Json::object();
    }
    return Location::fromDetailJson(test::parsed(detail));
}

// The widget has no parent, so the caller must delete it. It is never shown: resize alone gives it
// the height that a section reads back.
QWidget *box(int height)
{
    auto *widget = new QWidget;
    widget->resize(100, height);
    return widget;
}

} // namespace

class tst_DetailPassCycle : public QObject
{
    Q_OBJECT

private slots:
    void openingMeasuresOnceThenShowsTheDisplayPass()
    {
        Cycle cycle;
        cycle.state.initState();
        QVERIFY(cycle.state.offstage());
        cycle.build(); // the measuring pass
        QCOMPARE(cycle.state.pendingSteps(), 6);
        cycle.frame();
        QCOMPARE(cycle.recalcs, 1);
        QVERIFY(!cycle.state.offstage());
        // Matches the 900 of the stubbed window, as the recalc callback supplies no number.
        QCOMPARE(cycle.state.calculatedHeightsVerticalSize(), std::optional<int>(900));
        QCOMPARE(cycle.rebuilds.count(), 1);

        cycle.build(); // the display pass
        cycle.frame();
        cycle.build(); // a later redraw
        cycle.frame();
        // Both counts stay at one after two more builds. If the display pass measured or asked for
        // a rebuild again, each rebuild would bring on the next without end.
        QCOMPARE(cycle.recalcs, 1);
        QCOMPARE(cycle.rebuilds.count(), 1);
    }

    void stepsRunAfterTheFrameFromTheEventLoop()
    {
        Cycle cycle;
        cycle.state.initState();
        cycle.build();
        QCOMPARE(cycle.recalcs, 0); // nothing runs inside the build
        // frame() is not called here: the wait spins the event loop, and the state has to run its
        // own steps from there.
        QTRY_COMPARE(cycle.rebuilds.count(), 1);
        QCOMPARE(cycle.recalcs, 1);
        QCOMPARE(cycle.state.pendingSteps(), 0);
    }

    void aResizeStartsOverWithNewKeys()
    {
        Cycle cycle;
        cycle.state.initState();
        cycle.build();
        cycle.frame();
        cycle.build();
        cycle.frame();
        // Puts a name into the old registry, so that its absence after the resize shows that the
        // sections were not carried over.
        cycle.state.bodyHeights().section(u"body.doctor.education"_s);
        // Kept for comparing addresses; it must not be dereferenced after the resize, which
        // replaces the registry.
        const BodyHeightsCalculator *oldHeights = &cycle.state.bodyHeights();

        cycle.state.sizeChanged(QSize(600, 700));
        QVERIFY(cycle.state.resized());
        cycle.frame();
        // The resize step went back to measuring; the measure step of that frame did nothing.
        QVERIFY(cycle.state.offstage());
        QVERIFY(!cycle.state.calculatedHeightsVerticalSize());
        QVERIFY(!cycle.state.resized());
        QCOMPARE(cycle.recalcs, 1);
        // One request came from the first measuring pass and the second from the resize step.
        QCOMPARE(cycle.rebuilds.count(), 2);
        // A new registry, so a new key for every section.
        QVERIFY(&cycle.state.bodyHeights() != oldHeights);
        QCOMPARE(cycle.state.resizeKey(), &cycle.state.bodyHeights().section(u"body.sizer"_s));
        // Asked with contains(), because section() hands out an entry even for a name it has not
        // seen.
        QVERIFY(!cycle.state.bodyHeights().contains(u"body.doctor.education"_s));

        cycle.build(); // the new measuring pass
        cycle.frame();
        QCOMPARE(cycle.recalcs, 2);
        QVERIFY(!cycle.state.offstage());
        QCOMPARE(cycle.rebuilds.count(), 3);
    }

    // Two size changes before one frame (a page moved to a stack of another size) register two
    // sets of steps: the second set's measure step must wait for the new measuring pass, or it
    // takes the heights of a registry that holds no section.
    void twoSizeChangesBeforeAFrameMeasureTheNewPass()
    {
        Cycle cycle;
        cycle.state.initState();
        cycle.build();
        cycle.frame();
        cycle.build();
        cycle.frame();
        QCOMPARE(cycle.recalcs, 1);

        cycle.state.sizeChanged(QSize(400, 700));
        cycle.state.sizeChanged(QSize(800, 700));
        // The steps of both changes wait together for the same frame.
        QCOMPARE(cycle.state.pendingSteps(), 6);
        cycle.frame();
        QVERIFY(cycle.state.offstage());
        QCOMPARE(cycle.recalcs, 1);
        // The two changes share one rebuild request: the count goes from 1 to 2, not to 3.
        QCOMPARE(cycle.rebuilds.count(), 2);

        cycle.build(); // the measuring pass for the new size
        cycle.frame();
        QCOMPARE(cycle.recalcs, 2);
        QVERIFY(!cycle.state.offstage());
        QCOMPARE(cycle.rebuilds.count(), 3);
    }

    void aFailedMeasureStaysInTheMeasuringPass()
    {
        Cycle cycle;
        cycle.failRecalc = true;
        cycle.state.initState();
        cycle.build();
        cycle.frame();
        // The exception does not leave frame(). The state stays offstage and asks for no rebuild,
        // so a retry has to wait for a build that comes from elsewhere.
        QVERIFY(cycle.state.offstage());
        QCOMPARE(cycle.rebuilds.count(), 0);
        // The next build tries again.
        cycle.failRecalc = false;
        cycle.build();
        cycle.frame();
        QVERIFY(!cycle.state.offstage());
    }

    void sectionsKeepTheirKeyAndMeasureZeroWhenNotBuilt()
    {
        BodyHeightsCalculator heights;
        NamedSectionHeight &first = heights.section(u"contacts"_s);
        // The same name gives the same object, so a reference to a section can be held across
        // calls.
        QCOMPARE(&heights.section(u"contacts"_s), &first);
        QCOMPARE(first.height(), 0);
        QVERIFY(!first.size());
        auto *widget = box(42);
        first.attach(widget);
        QCOMPARE(first.height(), 42);
        QCOMPARE(first.size(), std::optional<QSize>(QSize(100, 42)));
        // Has to come before the delete: it copies the 42 out of the live widget, while height()
        // falls back to 0 once the widget is gone.
        heights.keepHeights();
        delete widget;
        QCOMPARE(first.height(), 0);
        // What was kept stays, whatever happens to the widgets afterwards.
        QCOMPARE(heights.keptHeight(u"contacts"_s), 42);
        QCOMPARE(heights.keptHeight(u"never.asked"_s), 0);
    }

    // The chips widget is 30 high in every row, but its height is taken off only for a location
    // that has chips while the switch is on: 800 - 40 - 250 - 30 - 7.8 = 472.2. The other three
    // rows expect 502.2.
    void bodyDetailHeight_data()
    {
        QTest::addColumn<bool>("isDoctor");
        QTest::addColumn<bool>("chips");
        QTest::addColumn<bool>("showChips");
        QTest::addColumn<double>("expected");
        // body 800, name heading 40, heading row 250, chips 30.
        QTest::newRow("doctor") << true << false << true << 800 - 40 - 250 - 7.8;
        QTest::newRow("location with chips") << false << true << true << 800 - 40 - 250 - 30 - 7.8;
        QTest::newRow("location without chips") << false << false << true << 800 - 40 - 250 - 7.8;
        QTest::newRow("location, chips switched off") << false << true << false << 800 - 40 - 250 - 7.8;
    }

    void bodyDetailHeight()
    {
        QFETCH(bool, isDoctor);
        QFETCH(bool, chips);
        QFETCH(bool, showChips);
        QFETCH(double, expected);
        BodyHeightsCalculator heights;
        // Owns the parentless boxes; the sections merely refer to them, so they must live until
        // the heights have been calculated.
        std::vector<std::unique_ptr<QWidget>> widgets;
        for (const auto &[name, height] :
             { std::pair(u"body"_s, 800), std::pair(u"nameHeading"_s, 40),
               std::pair(u"body.headingInfo"_s, 250), std::pair(u"body.location.chips"_s, 30) }) {
            widgets.emplace_back(box(height));
            heights.section(name).attach(widgets.back().get());
        }
        DetailVisibilityToggles::Switches switches;
        switches.showLocationChips = showChips;
        const DetailVisibilityToggles toggles(switches);
        const Doctor doctor =
            Doctor::fromDetailJson(test::parsed(test::fixture(u"records/doctor-detail.json"_s)["detail"]));
        const Location location = locationWithChips(chips);
        heights.calculateBodyHeight(isDoctor ? &doctor : nullptr, isDoctor ? nullptr : &location, toggles);
        QCOMPARE(heights.bodyHeight(), std::optional<int>(800));
        QVERIFY(heights.bodyDetailHeight());
        // QCOMPARE compares doubles with a relative tolerance, so rounding in the subtractions
        // does not matter.
        QCOMPARE(*heights.bodyDetailHeight(), expected);
    }

    void bodyHeightNeedsExactlyOneRecord()
    {
        // The capture must exist before the call, or the logged line is missed. With neither
        // record given, the error is both logged once and thrown.
        test::LogCapture log;
        BodyHeightsCalculator heights;
        QVERIFY_THROWS_EXCEPTION(std::exception, heights.calculateBodyHeight(nullptr, nullptr, {}));
        QCOMPARE(log.matching(u"Error calculating body height: "_s).size(), 1);
    }

    void defaultsBuildEverythingButADoctorsChipsAndDrawNoOutline()
    {
        const DetailVisibilityToggles toggles;
        QVERIFY(toggles.showNameHeading() && toggles.showHeadingInfoRow() && toggles.showHeadingAddress());
        QVERIFY(toggles.showDoctorScheduling() && toggles.showDoctorLocations()
                && toggles.showLocationChips());
        QVERIFY(!toggles.showDoctorChips());
        QVERIFY(!toggles.drawBodyWrapperBorder() && !toggles.drawHeadingWrapperBorder()
                && !toggles.drawLocationProvidersBorder());
        QCOMPARE(toString(SearchDetailScrollType::scrollBodySlivers),
                 u"SearchDetailScrollType.scrollBodySlivers"_s);
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(tst_DetailPassCycle)
#include "tst_DetailPassCycle.moc"
