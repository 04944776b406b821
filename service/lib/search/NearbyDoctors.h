#pragma once

#include "data/Dataset.h"
#include "geo/GeoPoint.h"
#include "search/BoundedCache.h"
#include "search/IndexBits.h"
#include "search/LocationDistances.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vozurive::service {

// The doctors a search may find in an area: those with a location within the radius of the origin
// that passes the location filters (its name, its types), or, closest only, those whose nearest
// location is such a one. Made once per area and kept for the requests that follow, within a budget
// of bytes: a client searches the same area again and again with other keywords, filters and
// orders, and making the set reads every doctor at every location of the area. Safe to use from any
// number of request threads.
class NearbyDoctors
{
public:
    struct Area
    {
        GeoPoint origin;
        int radiusMiles = 0;
        std::vector<std::string> locationNameWords; // none: any name
        std::optional<std::vector<TermId>> locationTypes; // none: any type
        bool closestOnly = false;
    };

    struct Doctors
    {
        std::shared_ptr<const LocationDistances::Table> distances; // from the area's origin
        int radiusMiles = 0;
        IndexBits locations; // the locations passing the area's radius and filters
        IndexBits doctors;
        size_t bytes() const { return locations.bytes() + doctors.bytes(); }
    };

    // Some hundred areas of a million doctors.
    static constexpr size_t budgetBytes = 16 * 1024 * 1024;

    NearbyDoctors(const Dataset &dataset, const LocationDistances &distances);

    std::shared_ptr<const Doctors> in(const Area &area) const;

    // The doctors who practise at a location, in increasing order.
    std::span<const uint32_t> doctorsAt(uint32_t location) const
    {
        return { m_doctors.data() + m_firstDoctor[location], m_doctors.data() + m_firstDoctor[location + 1] };
    }

private:
    Doctors make(const Area &area) const;

    const Dataset &m_dataset;
    const LocationDistances &m_distances;
    // Location i's doctors: m_doctors[m_firstDoctor[i] … m_firstDoctor[i + 1]).
    std::vector<uint32_t> m_firstDoctor;
    std::vector<uint32_t> m_doctors;
    mutable BoundedCache<Doctors> m_kept;
};

} // namespace vozurive::service
