#pragma once

#include "ui/detail/MultiItemView.h"

#include <QMargins>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace vozurive {

struct AppContext;
class BodyHeightsCalculator;
class DetailVisibilityToggles;
class MultiViewOffstage;
class SearchDetailRecord;
class SearchOptions;
class SectionHeader;

// What the sections of one build of a detail screen are made with: the pass (offstage or not), the
// section registry, the switches, and what the cards inside need. Gives the keyed, measured pieces
// that both passes share: headers, section boxes and boxes at their measured height. Headers and
// section boxes are made as children of `owner` until they are placed, so that a build that fails
// halfway deletes what it had made with the owner.
class DetailSectionParts
{
public:
    DetailSectionParts(const SearchDetailRecord &record, BodyHeightsCalculator &bodyHeights,
                       const DetailVisibilityToggles &toggles, const AppContext &context,
                       std::shared_ptr<const SearchOptions> searchOptions, bool offstage, QWidget *owner);

    const SearchDetailRecord &record() const { return m_record; }
    BodyHeightsCalculator &bodyHeights() const { return m_bodyHeights; }
    const DetailVisibilityToggles &toggles() const { return m_toggles; }
    const AppContext &context() const { return m_context; }
    bool offstage() const { return m_offstage; }
    const SearchOptions &searchOptions() const;
    const std::shared_ptr<const SearchOptions> &sharedSearchOptions() const { return m_searchOptions; }

    // The detail screen scrolls its body as slivers; the lists inside sections are columns.
    static constexpr MultiItemViewType bodyViewType = MultiItemViewType::sliverList;
    static constexpr MultiItemViewType sectionViewType = MultiItemViewType::column;

    // No fixed height while measuring; the height measured for `name` in the display pass.
    std::optional<int> measuredHeight(const QString &name) const;
    // Puts the key of `name` on `widget`.
    QWidget *keyed(const QString &name, QWidget *widget) const;

    // The header of section `name` ("<name>.sectionHeader").
    SectionHeader *header(const QString &name, bool hasData, const QString &text,
                          const QString &semanticLabel = {}) const;
    // Section `name`: a box keyed with the name, at its measured height, with the vertical insets,
    // around what `build` makes; nothing when there is no data or the switch is off.
    MultiViewOffstage *section(const QString &name, bool hasData, bool show, int insetTop, int insetBottom,
                               bool drawBorder, const std::function<QWidget *()> &build) const;

private:
    const SearchDetailRecord &m_record;
    BodyHeightsCalculator &m_bodyHeights;
    const DetailVisibilityToggles &m_toggles;
    const AppContext &m_context;
    std::shared_ptr<const SearchOptions> m_searchOptions;
    bool m_offstage;
    QWidget *m_owner;
};

// The twelve children of a doctor's body: scheduling, specialties, practicing locations,
// insurances, ages treated and education, each after its header.
QList<QWidget *> doctorDetailSections(const DetailSectionParts &parts);
// The six children of a location's body: open hours, services and providers, each after its
// header.
QList<QWidget *> locationDetailSections(const DetailSectionParts &parts);
// The chips row of a location ("body.location.chips").
QWidget *locationChipsRow(const DetailSectionParts &parts);
// The doctor's scheduling button: "Click to schedule", "Call to schedule", or an empty box.
QWidget *schedulingButton(const DetailSectionParts &parts);

} // namespace vozurive
