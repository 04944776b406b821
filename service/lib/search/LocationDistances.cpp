/*
 * Keeps one distance table for each of the last few origins in a ring of entries, and sorts a
 * table's nearest-first order on demand. A caller shares ownership of its table, so replacing the
 * ring entry leaves a running search unaffected.
 */
#include "search/LocationDistances.h"

#include "search/IndexOrder.h"

namespace vozurive::service {

const std::vector<uint32_t> &LocationDistances::Table::nearestFirst() const
{
    std::call_once(m_sorted, [this] {
        m_nearestFirst =
            indexOrder(m_miles.size(), [this](uint32_t a, uint32_t b) { return m_miles[a] < m_miles[b]; });
    });
    return m_nearestFirst;
}

std::shared_ptr<const LocationDistances::Table> LocationDistances::from(const GeoPoint &origin) const
{
    // The null check passes over entries not yet filled. Coordinates must be exactly equal, so
    // even a tiny shift of the origin gets its own table.
    const auto sameOrigin = [&](const Entry &entry) {
        return entry.table && entry.origin.longitude == origin.longitude
            && entry.origin.latitude == origin.latitude;
    };
    {
        std::lock_guard lock(m_mutex);
        for (const Entry &entry : m_recent) {
            if (sameOrigin(entry))
                return entry.table;
        }
    }
    // Computed outside the lock; two requests for a new origin at once may both compute it.
    std::vector<double> miles(m_locations.size());
    for (size_t i = 0; i < m_locations.size(); ++i)
        miles[i] = distanceMiles(origin, m_locations[i].point);
    auto table = std::make_shared<const Table>(std::move(miles));
    std::lock_guard lock(m_mutex);
    m_recent[m_next] = { origin, table };
    // After entry 7 comes entry 0 again. A hit does not move this position, so the table stored
    // longest ago goes first, however often it is used.
    m_next = (m_next + 1) % kept;
    return table;
}

} // namespace vozurive::service
