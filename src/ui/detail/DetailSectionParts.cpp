/*
 * Makes the building blocks that the measuring pass and the display pass of a detail screen share.
 * In the offstage pass the pieces get no fixed height and are attached to the registry under their
 * names; in the display pass the same names look up the heights kept from before. Both passes must
 * therefore use identical section names, and the measuring pass has to come first.
 */
#include "ui/detail/DetailSectionParts.h"

#include "core/log/VozuriveError.h"
#include "ui/app/AppContext.h"
#include "ui/detail/BodyHeightsCalculator.h"
#include "ui/detail/DetailVisibilityToggles.h"
#include "ui/detail/MultiViewOffstage.h"
#include "ui/detail/SearchDetailRecord.h"
#include "ui/widgets/BorderContainer.h"
#include "ui/widgets/SectionHeader.h"

namespace vozurive {

using namespace Qt::StringLiterals;

// The record, registry, switches and context are held by reference and must outlive this object;
// only the search options are shared.
DetailSectionParts::DetailSectionParts(const SearchDetailRecord &record, BodyHeightsCalculator &bodyHeights,
                                       const DetailVisibilityToggles &toggles, const AppContext &context,
                                       std::shared_ptr<const SearchOptions> searchOptions, bool offstage,
                                       QWidget *owner)
    : m_record(record)
    , m_bodyHeights(bodyHeights)
    , m_toggles(toggles)
    , m_context(context)
    , m_searchOptions(std::move(searchOptions))
    , m_offstage(offstage)
    , m_owner(owner)
{ }

const SearchOptions &DetailSectionParts::searchOptions() const
{
    // The options may be null at construction; the failure comes only when a piece really needs
    // them.
    if (!m_searchOptions)
        throw VozuriveError(u"The search options are not loaded"_s);
    return *m_searchOptions;
}

std::optional<int> DetailSectionParts::measuredHeight(const QString &name) const
{
    // A fixed height here would make the pass measure its own earlier result instead of the
    // content's natural height.
    if (m_offstage)
        return std::nullopt;
    return m_bodyHeights.keptHeight(name);
}

QWidget *DetailSectionParts::keyed(const QString &name, QWidget *widget) const
{
    return m_bodyHeights.section(name).attach(widget);
}

SectionHeader *DetailSectionParts::header(const QString &name, bool hasData, const QString &text,
                                          const QString &semanticLabel) const
{
    const QString headerName = name + u".sectionHeader"_s;
    // Stays 0 in the measuring pass, where no kept height is looked up.
    int extent = 0;
    if (!m_offstage) {
        // The pinned headers are as high as the address heading. Without an address block that
        // heading is not built; the header keeps its own measured height instead of vanishing.
        extent = m_bodyHeights.keptHeight(u"body.headingInfo.primaryLocationName"_s);
        if (extent <= 0)
            extent = m_bodyHeights.keptHeight(headerName);
    }
    return new SectionHeader(headerName, hasData, &m_bodyHeights.section(headerName), m_offstage, text,
                             extent, semanticLabel, m_owner);
}

MultiViewOffstage *DetailSectionParts::section(const QString &name, bool hasData, bool show, int insetTop,
                                               int insetBottom, bool drawBorder,
                                               const std::function<QWidget *()> &build) const
{
    // The lambda captures this call's arguments by reference, so it may run only until section()
    // returns.
    return new MultiViewOffstage(
        [&]() -> QWidget * {
            BorderContainer::Options options;
            options.padding = QMargins(0, insetTop, 0, insetBottom);
            // Read under the same name that keyed() attaches the box to, so a box gets back its
            // own measured height.
            options.height = measuredHeight(name);
            options.drawBorder = drawBorder;
            return keyed(name, new BorderContainer(name, build, options));
        },
        name, hasData, m_offstage, show, bodyViewType, m_owner);
}

} // namespace vozurive
