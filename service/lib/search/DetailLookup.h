#pragma once

#include "answers/RecordJson.h"
#include "data/Dataset.h"
#include "query/QueryParameters.h"

#include <stdexcept>
#include <string>

namespace vozurive::service {

// A request for a record that does not exist; answered with 404 and a JSON error object.
class NotFound : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The detail of one doctor (by provider id) or location (by location id).
class DetailLookup
{
public:
    explicit DetailLookup(const Dataset &dataset)
        : m_dataset(dataset)
    { }

    // The answer as JSON text.
    std::string run(const QueryValues &query, const AnswerContext &context) const;

private:
    const Dataset &m_dataset;
};

} // namespace vozurive::service
