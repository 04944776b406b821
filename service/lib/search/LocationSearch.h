#pragma once

#include "answers/RecordJson.h"
#include "data/Dataset.h"
#include "query/QueryParameters.h"
#include "search/BoundedCache.h"
#include "search/IndexBits.h"
#include "search/LocationDistances.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vozurive::service {

// Location search: locations within the radius matching the keyword (names, types, services,
// conditions, specialties), the location name, the name of a doctor who practises there and every
// filter; open-hours filters are evaluated at the time of the request in Pacific time.
class LocationSearch
{
public:
    LocationSearch(const Dataset &dataset, const LocationDistances &distances);

    // The answer as JSON text.
    std::string run(const QueryValues &query, const AnswerContext &context) const;

private:
    // The locations that match every word in `index` (kept between answers).
    std::shared_ptr<const IndexBits> wordMatches(const TokenIndex &index, char which,
                                                 const std::vector<std::string> &words) const;
    // The locations within the radius of the origin (kept between answers).
    std::shared_ptr<const IndexBits> within(const LocationDistances::Table &distances, const GeoPoint &origin,
                                            int radiusMiles) const;

    const Dataset &m_dataset;
    const LocationDistances &m_distances;
    // The locations by folded name and by rating (best first), and the place of each in those
    // orders, equal ones in the same place: the orders compare numbers, not texts.
    std::vector<uint32_t> m_nameOrder;
    std::vector<uint32_t> m_ratingOrder;
    std::vector<int64_t> m_nameRank;
    std::vector<int64_t> m_ratingRank;
    IndexBits m_pharmacies;
    // Sets of locations kept between answers: some two thousand of thirty thousand locations.
    static constexpr size_t keptBudget = 8 * 1024 * 1024;
    mutable BoundedCache<IndexBits> m_kept;
};

} // namespace vozurive::service
