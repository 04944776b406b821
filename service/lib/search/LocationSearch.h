#pragma once

#include "answers/RecordJson.h"
#include "data/Dataset.h"
#include "query/QueryParameters.h"
#include "search/LocationDistances.h"

#include <cstdint>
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
    const Dataset &m_dataset;
    const LocationDistances &m_distances;
    // The place of each location's folded name among all names and of its rating among all
    // ratings (best first), equal ones in the same place: the orders compare numbers, not texts.
    std::vector<int64_t> m_nameRank;
    std::vector<int64_t> m_ratingRank;
};

} // namespace vozurive::service
