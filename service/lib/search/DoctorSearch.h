#pragma once

#include "answers/DoctorMatchCache.h"
#include "answers/RecordJson.h"
#include "data/Dataset.h"
#include "query/QueryParameters.h"
#include "search/BoundedCache.h"
#include "search/FacetCounts.h"
#include "search/IndexBits.h"
#include "search/LocationDistances.h"
#include "search/NearbyDoctors.h"
#include "search/TermMembers.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vozurive::service {

// Doctor search: doctors with a location within the radius, matching the keyword (names,
// specialties, conditions, services, location types), the name, the location name and type and
// every filter; sorted by the requested order, with the filter counts over the matches it returns.
//
// A search's cost does not grow with the number of doctors it matches: the matches are sets of
// doctors, one bit each (the doctors of the area, of a keyword, of each flag, choice and term of the
// filters), intersected and counted a word of 64 doctors at a time; the answer's rows are found by
// walking the doctors in the requested order (or the locations outwards from the origin) until
// they are complete, and only their records are read.
class DoctorSearch
{
public:
    DoctorSearch(const Dataset &dataset, const LocationDistances &distances);

    // The answer as JSON text.
    std::string run(const QueryValues &query, const AnswerContext &context) const;

    // Bytes of doctors' match parts kept between answers: some fifty thousand doctors' worth.
    static constexpr size_t matchPartsBudget = 64 * 1024 * 1024;
    // Bytes of keyword and name matches kept between answers: a hundred sets of a million doctors.
    static constexpr size_t wordMatchesBudget = 16 * 1024 * 1024;

private:
    // The lists a doctor's filter counts are made of: specialties, languages, insurances and
    // affiliations.
    static constexpr size_t facetLists = 4;
    FacetCounts::RecordView facetView(uint32_t doctor, const uint32_t *flags) const;
    // The doctors matching every word in `index` (kept between answers); `which` names the index.
    std::shared_ptr<const IndexBits> wordMatches(const TokenIndex &index, char which,
                                                 const std::vector<std::string> &words) const;

    // The soonest order and the flags once slots are counted: the keys of the doctors the feeds
    // know taken from their slots, and of the demo doctors whose stored soonest slot has begun from
    // their next free demo slot; open scheduling where a feed's free slot has a booking link. Made
    // again when a feed changes or one of the slots it used begins.
    struct SlotSoonest
    {
        uint64_t generation = 0;
        int64_t validUntil = 0; // seconds since the Unix epoch
        std::vector<int64_t> keys;
        std::vector<uint32_t> order;
        std::vector<uint32_t> flags; // DoctorFlag bits
        IndexBits openScheduling; // the doctors with that flag in `flags`
    };
    // None while no feed has slots and no stored soonest slot has begun.
    std::shared_ptr<const SlotSoonest> slotSoonest(const AnswerContext &context) const;
    // Moves the demo keys of the doctors whose key has begun to their next free demo slot; the
    // earliest moment one of the keys it kept or made begins.
    int64_t advanceDemoKeys(const AnswerContext &context) const;

    const Dataset &m_dataset;
    NearbyDoctors m_nearby;
    std::vector<uint32_t> m_flags; // DoctorFlag bits
    // The doctors of each flag bit, of each gender choice and of each term of the facet lists (by
    // list, then term id): the filters and their counts as sets.
    std::vector<IndexBits> m_flagMembers;
    std::vector<IndexBits> m_choiceMembers;
    std::array<std::vector<TermMembers>, facetLists> m_termMembers;
    std::vector<int8_t> m_genderChoice; // 0 female, 1 male, -1 not known
    // Each doctor's facet lists one after the other in one array (the records' own lists lie all
    // over memory, and a search without keyword reads them for every match): list i of doctor d
    // is [starts[4d + i], starts[4d + i + 1]).
    std::vector<TermId> m_facetTerms;
    std::vector<uint32_t> m_facetTermStarts;
    // Sort orders: the soonest new-patient appointment in minutes (none last); the place of the
    // folded "last first" name among all names and of the rating among all ratings (best first),
    // equal names or ratings in the same place.
    std::vector<int64_t> m_soonest;
    std::vector<int64_t> m_nameRank;
    std::vector<int64_t> m_ratingRank;
    // The doctors in each of those orders, equal ones by doctor.
    std::vector<uint32_t> m_soonestOrder;
    std::vector<uint32_t> m_nameOrder;
    std::vector<uint32_t> m_ratingOrder;
    mutable DoctorMatchCache m_matchParts;
    mutable BoundedCache<IndexBits> m_wordMatches;
    mutable std::mutex m_slotSoonestMutex;
    mutable std::shared_ptr<const SlotSoonest> m_slotSoonest;
    // Each doctor's soonest key as the demo's slots move it (under the mutex): the stored one until
    // it begins, then its next free demo slot's.
    mutable std::vector<int64_t> m_demoKeys;
};

} // namespace vozurive::service
