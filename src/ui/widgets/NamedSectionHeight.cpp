/*
 * Reads live sizes through a guarded widget pointer and keeps a separate snapshot of heights by
 * name.
 */
#include "ui/widgets/NamedSectionHeight.h"

namespace vozurive {

int NamedSectionHeight::height() const
{
    return m_widget ? m_widget->height() : 0;
}

std::optional<QSize> NamedSectionHeight::size() const
{
    if (!m_widget)
        return std::nullopt;
    return m_widget->size();
}

// Entries are held by pointer and never removed here, so the returned reference stays valid as
// names are added.
NamedSectionHeight &NamedSectionRegistry::section(const QString &name)
{
    auto found = m_sections.find(name);
    if (found == m_sections.end())
        found = m_sections.emplace(name, std::make_unique<NamedSectionHeight>(name)).first;
    return *found->second;
}

void NamedSectionRegistry::keepHeights()
{
    std::map<QString, int> heights;
    for (const auto &[name, entry] : m_sections)
        heights.emplace(name, entry->height());
    m_keptHeights = std::move(heights);
}

int NamedSectionRegistry::keptHeight(const QString &name) const
{
    // Zero can also mean a name added after the snapshot, or a part without a widget then.
    if (!m_keptHeights)
        return 0;
    const auto found = m_keptHeights->find(name);
    return found == m_keptHeights->end() ? 0 : found->second;
}

} // namespace vozurive
