#pragma once

#include "Dataset.h"
#include "LocationDistances.h"
#include "QueryParameters.h"
#include "RecordJson.h"

#include <string>

namespace vozurive::service {

// Doctor search: doctors with a location within the radius, matching the keyword (names,
// specialties, conditions, services, location types), the name, the location name and type and
// every filter; sorted by the requested order, with the filter counts over the matches it returns.
class DoctorSearch
{
public:
    DoctorSearch(const Dataset &dataset, const LocationDistances &distances)
        : m_dataset(dataset)
        , m_distances(distances)
    { }

    // The answer as JSON text.
    std::string run(const QueryValues &query, const AnswerContext &context) const;

private:
    const Dataset &m_dataset;
    const LocationDistances &m_distances;
};

} // namespace vozurive::service
