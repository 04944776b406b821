#pragma once

#include "data/Dataset.h"
#include "query/QueryParameters.h"
#include "search/IndexBits.h"
#include "search/TermMembers.h"
#include "text/JsonWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vozurive::service {

// The filters of one search that the answer counts, and their counts. Each filter's counts are
// taken over the matches that pass every *other* filter, so a list filter shows how many matches
// each further value would add and a yes/no filter how many matches have that property.
//
// The counts describe the matches an answer can return: of the records passing every filter, only
// the returned ones count (addReturned), and no count exceeds the most matches an answer holds.
// So with no filter set, "All" and each yes/no filter's two counts add up to the length of the
// list.
class FacetCounts
{
public:
    // A list filter: a record passes when it has any of the selected values.
    struct ListFacet
    {
        std::string clientProperty;
        std::string wireName;
        std::string description;
        TermKind kind;
    };
    // A one-of filter (gender): wire value and client value of each choice.
    struct ChoiceFacet
    {
        std::string clientProperty;
        std::string wireName;
        std::string description;
        std::vector<std::pair<std::string, std::string>> choices;
    };
    struct FlagFacet
    {
        std::string clientProperty;
        std::string wireName;
        std::string description;
        unsigned bit;
    };
    // Yes/no filters shown together under one heading.
    struct FlagGroup
    {
        std::string clientProperty;
        std::string description;
        std::vector<FlagFacet> flags;
    };

    // A record as the facets see it: its values of each list facet (in the order of the list
    // facets), its choice (index into the choices) and its flag bits.
    struct RecordView
    {
        static constexpr size_t maxLists = 4;
        std::array<std::span<const TermId>, maxLists> lists {};
        int choice = -1;
        uint32_t flags = 0;
    };

    // A search's records as sets, for counting many records at once (addAll): by list facet the
    // members of each term (by term id), the members of each choice and of each flag bit.
    struct RecordSets
    {
        std::array<std::span<const TermMembers>, RecordView::maxLists> terms {};
        std::vector<const IndexBits *> choices;
        std::array<const IndexBits *, 32> flags {};
    };

    FacetCounts(const Dataset &dataset, std::vector<ListFacet> lists, std::optional<ChoiceFacet> choice,
                std::vector<FlagGroup> groups, const QueryValues &query);

    // Whether the request filters by any of the facets: when not, add() passes every record.
    bool filters() const { return !m_activeFacets.empty(); }
    // Whether the request filters by any of the flag bits `bits`.
    bool filtersFlags(uint32_t bits) const;
    // True when the record passes every filter: it is a match, counted by addReturned() if the
    // answer returns it. A record failing exactly one filter is counted for that filter here.
    bool add(const RecordView &record);
    // The records passing one facet's filter, as a set to intersect with: the set's words, each
    // inverted when `flip` is all ones.
    struct Passing
    {
        const uint64_t *words;
        uint64_t flip;
        uint64_t at(size_t i) const { return words[i] ^ flip; }
    };
    // The records passing every filter and how many they are, told from the sets they were counted
    // from instead of a set of their own: for a million records, writing one would be the largest
    // part of the counting.
    class Passed
    {
    public:
        size_t count() const { return m_count; }
        // The size of the sets: every record is below it.
        size_t size() const { return m_records->size(); }
        bool test(uint32_t record) const
        {
            if (!m_records->test(record))
                return false;
            return std::all_of(m_passes.begin(), m_passes.end(), [&](const Passing &pass) {
                return (pass.at(record / 64) >> (record % 64)) & 1;
            });
        }
        // Calls visit(record) for every one in increasing order.
        template<typename Visit> void forEach(Visit visit) const
        {
            const auto words = m_records->words();
            for (size_t i = 0; i < words.size(); ++i) {
                uint64_t word = words[i];
                for (const Passing &pass : m_passes)
                    word &= pass.at(i);
                for (; word != 0; word &= word - 1)
                    visit(uint32_t(i * 64 + size_t(std::countr_zero(word))));
            }
        }

    private:
        friend class FacetCounts;
        const IndexBits *m_records = nullptr;
        std::vector<IndexBits> m_madeSets; // the list filters' sets, whose words m_passes read
        std::vector<Passing> m_passes;
        size_t m_count = 0;
    };
    // Counts every record of `records` as add() counts each, every count told up to `cap` (write()
    // shows none above it, so the counting stops there where it can). `records` must outlive the
    // answer.
    Passed addAll(const IndexBits &records, const RecordSets &sets, size_t cap);
    // Counts a match that the answer returns.
    void addReturned(const RecordView &record);

    // Writes the "filter_counts" list of the answer; no count is above `cap`.
    void write(JsonWriter &out, size_t cap) const;

private:
    struct ListState
    {
        ListFacet facet;
        bool active = false;
        std::vector<char> selected; // by term id: whether the filter asks for it
        std::vector<int> counts; // by term id
    };
    struct FlagState
    {
        FlagFacet facet;
        std::optional<bool> wanted;
        int counts[2] = { 0, 0 }; // of the records failing this filter alone: false, true
    };

    bool passes(size_t facet, const RecordView &record) const;
    void countChoice(const RecordView &record);
    void count(size_t facet, const RecordView &record);
    int flagCount(const FlagState &flag, bool value) const;
    Passing passing(size_t facet, const RecordSets &sets, size_t size,
                    std::vector<IndexBits> &madeSets) const;
    // How many records fail each filter alone, counted on one walk over the words: a flag's, the
    // choice's (also by choice) and a list's by term, a block of words at a time until every term
    // reached the cap.
    static constexpr size_t maxFacets = 40;
    static constexpr size_t maxChoices = 4;
    struct Failing
    {
        size_t count = 0;
        std::vector<size_t> byChoice;
        // A list filter's: by term id, the count and where its members go on from.
        std::vector<size_t> byTerm;
        std::vector<size_t> nextMember;
    };
    // The number of records passing every filter.
    size_t walkAll(const IndexBits &records, const RecordSets &sets, const std::vector<Passing> &passes,
                   std::vector<Failing> &failing, size_t cap) const;
    void countFailing(size_t facet, const Failing &failing, size_t cap);

    const Dataset &m_dataset;
    std::vector<ListState> m_lists;
    std::optional<ChoiceFacet> m_choice;
    int m_choiceWanted = -1;
    std::vector<int> m_choiceCounts;
    int m_choiceAll = 0;
    std::vector<FlagGroup> m_groups;
    std::vector<FlagState> m_flags; // all groups' flags in order
    uint32_t m_flagMask = 0; // the bits of all flags
    // The records passing every filter, and how many of them have each flag bit: a flag's counts
    // add these to the records failing that flag alone.
    int m_passedAll = 0;
    std::array<int, 32> m_setInPassedAll {};
    std::vector<size_t> m_activeFacets; // the facets this request filters by; the others pass all
};

} // namespace vozurive::service
