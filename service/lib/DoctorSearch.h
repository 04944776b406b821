#pragma once

#include "Dataset.h"
#include "QueryParameters.h"
#include "RecordJson.h"
#include "ServiceJson.h"

namespace vozurive::service {

// Doctor search: doctors with a location within the radius, matching the keyword (names,
// specialties, conditions, services, location types), the name, the location name and type and
// every filter; sorted by the requested order, with the filter counts over all matches.
class DoctorSearch
{
public:
    explicit DoctorSearch(const Dataset &dataset) : m_dataset(dataset) {}

    Json run(const QueryValues &query, const AnswerContext &context) const;

private:
    const Dataset &m_dataset;
};

} // namespace vozurive::service
