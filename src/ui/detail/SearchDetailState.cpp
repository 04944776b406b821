/*
 * Drives the detail screen from an invisible measuring pass to a display pass, and back again when
 * the window or text size changes. Each build queues the resize, measure and reset steps, and one
 * zero-delay timer runs all that are queued. A step that changes the state leads to one
 * rebuildRequested, whose build queues the steps again; the cycle rests once a run changes
 * nothing. The section heights live in a registry that is replaced on every start over.
 */
#include "ui/detail/SearchDetailState.h"

#include "core/log/CustomLogger.h"

#include <QTimer>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {
QString boolText(bool value)
{
    return value ? u"true"_s : u"false"_s;
}
} // namespace

QString toString(SearchDetailScrollType)
{
    return u"SearchDetailScrollType.scrollBodySlivers"_s;
}

SearchDetailState::SearchDetailState(const DetailVisibilityToggles &toggles, QObject *parent)
    : QObject(parent)
    , m_visibilityToggles(toggles)
    , m_bodyHeights(std::make_unique<BodyHeightsCalculator>())
{ }

void SearchDetailState::initState()
{
    clog().info(u"initState - SearchDetail"_s);
    m_offstage = true;
    m_calculatedHeightsVerticalSize.reset();
    m_scrollType = SearchDetailScrollType::scrollBodySlivers;
    // Points into the current registry, so it has to be fetched again whenever the registry is
    // replaced.
    m_resizeKey = &m_bodyHeights->section(u"body.sizer"_s);
    registerFrameSteps();
}

void SearchDetailState::addSearchDetailCallbacks()
{
    m_registryBuilt = true;
    registerFrameSteps();
}

void SearchDetailState::registerFrameSteps()
{
    m_steps.push_back(&SearchDetailState::resizeStep);
    m_steps.push_back(&SearchDetailState::measureStep);
    m_steps.push_back(&SearchDetailState::resetStep);
    // Several registrations before the event loop turns share one timer: initState() and a build
    // right after it queue six steps but one run.
    if (!m_runScheduled) {
        m_runScheduled = true;
        // Queued behind the layout requests of this frame's build.
        QTimer::singleShot(0, this, [this] {
            // dispose() or a direct runFrameSteps() clears the flag, and the timer then finds
            // nothing to do.
            if (m_runScheduled)
                runFrameSteps();
        });
    }
}

void SearchDetailState::sizeChanged(const QSize &size)
{
    clog().debug(u"resized to "_s + QString::number(size.width()) + u'x' + QString::number(size.height()));
    startOver();
}

void SearchDetailState::textSizeChanged()
{
    clog().debug(u"text size changed"_s);
    startOver();
}

void SearchDetailState::startOver()
{
    m_resized = true;
    // The change redraws the screen, which registers the steps of the frame.
    registerFrameSteps();
}

void SearchDetailState::runFrameSteps()
{
    m_runScheduled = false;
    std::vector<void (SearchDetailState::*)()> steps;
    // The list is taken out first, so steps registered during this run wait for the next one and
    // do not disturb the loop.
    steps.swap(m_steps);
    m_changed = false;
    for (auto step : steps)
        (this->*step)();
    if (m_changed) {
        // Cleared before the signal, since a connected rebuild may come straight back into this
        // object.
        m_changed = false;
        emit rebuildRequested();
    }
}

QString SearchDetailState::passValues() const
{
    return u"offstage: "_s + boolText(m_offstage) + u" resized: "_s + boolText(m_resized);
}

void SearchDetailState::resizeStep()
{
    if (!m_resized) {
        clog().trace(u"resize step - "_s + passValues());
        return;
    }
    clog().debug(u"resize step - "_s + passValues());
    clog().trace(u"resize seen"_s);
    // Destroys the old registry with its sections; pointers into it, such as m_resizeKey, end
    // here.
    m_bodyHeights = std::make_unique<BodyHeightsCalculator>();
    m_resizeKey = &m_bodyHeights->section(u"body.sizer"_s);
    m_registryBuilt = false;
    clog().debug(u"setting offstage to true"_s);
    m_offstage = true;
    m_calculatedHeightsVerticalSize.reset();
    m_changed = true;
}

void SearchDetailState::measureStep()
{
    // A new registry holds no sections until the measuring pass is built for it: two size changes
    // before one frame register two sets of steps, and the second set's measure step comes first.
    if (m_resized || !m_registryBuilt || !(m_offstage || !m_calculatedHeightsVerticalSize)) {
        clog().trace(u"measure step - "_s + passValues());
        return;
    }
    clog().debug(u"measure step - "_s + passValues());
    try {
        // Must come before the switch to the display pass, which relies on the measured heights.
        // On an exception m_changed stays unset, so no rebuild is asked for and a failure cannot
        // loop.
        if (recalcHeights)
            recalcHeights();
    } catch (const std::exception &) {
        // Already logged; the screen stays in the measuring pass until its next build.
        return;
    }
    clog().debug(u"setting offstage to false for the display pass"_s);
    m_offstage = false;
    // Holding a value, even 0, marks the measuring as done, so a second measure step in the same
    // run is skipped.
    m_calculatedHeightsVerticalSize = windowHeight ? windowHeight() : 0;
    m_changed = true;
}

void SearchDetailState::resetStep()
{
    // Runs last because measureStep() reads the flag to skip the frame in which the registry was
    // just replaced.
    if (m_resized) {
        clog().debug(u"setting resized to false"_s);
        m_resized = false;
    }
}

void SearchDetailState::dispose()
{
    m_offstage = true;
    m_steps.clear();
    m_runScheduled = false;
}

} // namespace vozurive
