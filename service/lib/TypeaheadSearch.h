#pragma once

#include "Dataset.h"
#include "LocationDistances.h"
#include "QueryParameters.h"
#include "RecordJson.h"

#include <string>
#include <vector>

namespace vozurive::service {

// Typeahead: every word typed must start a word of the suggestion (case and accents ignored).
// Suggestions come in groups (doctors, locations, specialties, services, conditions, location
// types, and the typed keyword itself); the rows are shared out among the groups in turn.
class TypeaheadSearch
{
public:
    TypeaheadSearch(const Dataset &dataset, const LocationDistances &distances);

    // The answer as JSON text.
    std::string run(const QueryValues &query, const AnswerContext &context) const;

private:
    struct TermEntry
    {
        TermKind kind;
        TermId id;
        std::vector<std::string> words;
    };

    const Dataset &m_dataset;
    const LocationDistances &m_distances;
    std::vector<TermEntry> m_terms;
};

} // namespace vozurive::service
