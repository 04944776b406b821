#pragma once

#include "ui/detail/BodyHeightsCalculator.h"
#include "ui/detail/DetailVisibilityToggles.h"

#include <QObject>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vozurive {

// How the detail screen scrolls: the heading rows stay, the body scrolls under pinned headers.
enum class SearchDetailScrollType { scrollBodySlivers };

// "SearchDetailScrollType." followed by the value's name.
QString toString(SearchDetailScrollType type);

// What the detail screen knows apart from its widgets: the visibility switches, the registry of
// section heights, and the two-pass cycle. Every build registers three steps that run once after
// the frame (resize, measure, reset, in this order); a step's state change takes effect at once and
// asks for one rebuild after the steps have run. The measuring pass (offstage) is followed by the
// display pass; a size change starts over with a new registry.
class SearchDetailState : public QObject
{
    Q_OBJECT

public:
    explicit SearchDetailState(const DetailVisibilityToggles &toggles = {}, QObject *parent = nullptr);

    const DetailVisibilityToggles &visibilityToggles() const { return m_visibilityToggles; }
    BodyHeightsCalculator &bodyHeights() { return *m_bodyHeights; }
    bool offstage() const { return m_offstage; }
    std::optional<int> calculatedHeightsVerticalSize() const { return m_calculatedHeightsVerticalSize; }
    bool resized() const { return m_resized; }
    SearchDetailScrollType scrollType() const { return m_scrollType; }
    // The key of the size-change detector ("body.sizer" of the current registry).
    NamedSectionHeight *resizeKey() const { return m_resizeKey; }

    // Measures the sections (the screen calls calculateBodyHeight through it).
    std::function<void()> recalcHeights;
    // The window height now.
    std::function<int()> windowHeight;

    // Logs "initState - SearchDetail", starts in the measuring pass and registers a set of steps.
    void initState();
    // What every build does: its sections are in the current registry; registers the three
    // after-frame steps and makes sure they run after the frame.
    void addSearchDetailCallbacks();
    // The size-change listener: logs "resized to " and the size, and sets `resized`.
    void sizeChanged(const QSize &size);
    // A new text size changes every height as a new window size does: the same start over.
    void textSizeChanged();
    // Runs the registered steps in order (normally after the frame, from the event loop). Emits
    // rebuildRequested once when a step changed the state.
    void runFrameSteps();
    int pendingSteps() const { return int(m_steps.size()); }
    void dispose();

signals:
    void rebuildRequested();

private:
    void registerFrameSteps();
    void startOver();
    void resizeStep();
    void measureStep();
    void resetStep();
    QString passValues() const;

    DetailVisibilityToggles m_visibilityToggles;
    std::unique_ptr<BodyHeightsCalculator> m_bodyHeights;
    bool m_offstage = true;
    std::optional<int> m_calculatedHeightsVerticalSize;
    NamedSectionHeight *m_resizeKey = nullptr;
    SearchDetailScrollType m_scrollType = SearchDetailScrollType::scrollBodySlivers;
    bool m_resized = false;
    // Whether a build has made its sections since the registry was made.
    bool m_registryBuilt = false;
    std::vector<void (SearchDetailState::*)()> m_steps;
    bool m_runScheduled = false;
    bool m_changed = false;
};

} // namespace vozurive
