#pragma once

#include "answers/RecordJson.h"
#include "data/Dataset.h"
#include "query/QueryParameters.h"
#include "search/LocationDistances.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace vozurive::service {

// Typeahead: every word typed must start a word of the suggestion (case and accents ignored).
// Suggestions come in groups (doctors, locations, specialties, services, conditions, location
// types, and the typed keyword itself); the rows are shared out among the groups in turn.
//
// A suggestion is offered for a kind of search (include_doctors, include_locations) only when the
// search that the client's panel of that kind starts with it finds something: the panel puts the
// suggestion into parameters reset to the published defaults (default radius, care locations
// without pharmacies) and searches around the same origin. So a suggestion must lie within the
// smaller of the requested radius and the default search radius, pharmacies are never suggested
// for locations, and a term is suggested for a kind only when a record of that kind within that
// radius has it. The typed keyword is offered when its keyword search finds something.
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

    class NearestDoctors;

    // Offers `near` the doctors within the radius whose first word starts with `word` (which
    // `startsWithWord` tells for a doctor), as (0, miles, index), until it holds the nearest of them.
    template<typename StartsWith>
    void offerByFirstWord(NearestDoctors &near, const std::string &word,
                          const LocationDistances::Table &distances, double radius,
                          StartsWith startsWithWord) const;
    // The places in m_terms of the terms with a word that starts with `start`, in order.
    std::vector<uint32_t> termsWithWordStarting(const std::string &start) const;
    bool doctorKeywordFinds(const std::vector<std::string> &typed, const std::vector<double> &miles,
                            double radius) const;
    bool locationKeywordFinds(const std::vector<std::string> &typed, const std::vector<double> &miles,
                              double radius) const;
    // The doctor's nearest location, the first listed of equally near ones; the doctor must have one.
    uint32_t nearestLocation(uint32_t doctor, const std::vector<double> &miles) const
    {
        const auto locations = m_dataset.doctorLocations(doctor);
        return *std::min_element(locations.begin(), locations.end(),
                                 [&](uint32_t a, uint32_t b) { return miles[a] < miles[b]; });
    }
    // Miles to the doctor's nearest location; infinity when it has none.
    double nearestPractice(uint32_t doctor, const std::vector<double> &miles) const
    {
        return m_dataset.doctorLocations(doctor).empty() ? std::numeric_limits<double>::infinity()
                                                         : miles[nearestLocation(doctor, miles)];
    }

    const Dataset &m_dataset;
    const LocationDistances &m_distances;
    std::vector<TermEntry> m_terms;
    // Every word of every term with the term's place in m_terms, in the order of the words.
    std::vector<std::pair<std::string, uint32_t>> m_termWords;
};

} // namespace vozurive::service
