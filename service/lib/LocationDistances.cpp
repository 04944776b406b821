#include "LocationDistances.h"

namespace vozurive::service {

std::shared_ptr<const LocationDistances::Table> LocationDistances::from(const GeoPoint &origin) const
{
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
    auto table = std::make_shared<Table>(m_locations.size());
    for (size_t i = 0; i < m_locations.size(); ++i)
        (*table)[i] = distanceMiles(origin, m_locations[i].point);
    std::lock_guard lock(m_mutex);
    m_recent[m_next] = { origin, table };
    m_next = (m_next + 1) % kept;
    return table;
}

} // namespace vozurive::service
