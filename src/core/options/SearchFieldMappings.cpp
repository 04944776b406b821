/*
 * Keeps the mappings in a vector for their order and a hash from property name to vector position
 * for lookup. Positions stay valid because entries are replaced or appended, not removed.
 */
#include "core/options/SearchFieldMappings.h"

namespace vozurive {

void SearchFieldMappings::insert(SearchFieldMap map)
{
    const auto found = m_index.constFind(map.clientProperty());
    if (found != m_index.constEnd()) {
        m_maps[std::size_t(*found)] = std::move(map);
        return;
    }
    // Index before appending: the size is still the new entry's position, and the move below takes
    // the name away.
    m_index.insert(map.clientProperty(), qsizetype(m_maps.size()));
    m_maps.push_back(std::move(map));
}

// The pointer aims into the vector, so it must not be kept across a later insert(), which may
// reallocate.
const SearchFieldMap *SearchFieldMappings::find(const QString &clientProperty) const
{
    const auto found = m_index.constFind(clientProperty);
    return found == m_index.constEnd() ? nullptr : &m_maps[std::size_t(*found)];
}

} // namespace vozurive
