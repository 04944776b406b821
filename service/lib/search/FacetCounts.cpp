/*
 * Counts, for the filters of one search, how many records each filter value would give, and writes
 * those counts as JSON. The constructor turns the query into a state per facet and a list of
 * active facets, by the facet numbering that the rest relies on. Records then go in one at a time
 * through add(), or as bit sets through addAll(), which has walkAll() find the records failing
 * exactly one filter and countFailing() put them into the same counters. The matches an answer
 * returns are added by addReturned(). write() comes last, since it only reads what the earlier
 * calls left in the counters.
 */
#include "search/FacetCounts.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <type_traits>

namespace vozurive::service {

// The facet numbers pushed to m_activeFacets must agree with the numbering that passes(), count(),
// passing() and countFailing() undo by subtraction: lists first, then the choice if there is one,
// then the flags.
FacetCounts::FacetCounts(const Dataset &dataset, std::vector<ListFacet> lists,
                         std::optional<ChoiceFacet> choice, std::vector<FlagGroup> groups,
                         const QueryValues &query)
    : m_dataset(dataset)
    , m_choice(std::move(choice))
    , m_groups(std::move(groups))
{
    // A list facet's index is used directly in the fixed arrays of RecordView, RecordSets and
    // walkAll(), so more lists than these hold would be read and written past their end.
    if (lists.size() > RecordView::maxLists)
        throw std::logic_error("too many list filters");
    for (ListFacet &facet : lists) {
        const size_t termCount = dataset.terms(facet.kind).size();
        ListState state { facet, false, std::vector<char>(termCount, 0), std::vector<int>(termCount, 0) };
        const auto values = query.list(facet.wireName);
        // The filter is active as soon as the query gives a value, even one that no term matches.
        // Then nothing is selected, so every record fails this filter instead of the filter being
        // ignored.
        state.active = !values.empty();
        for (const std::string &value : values) {
            if (const auto id = dataset.terms(facet.kind).findFolded(value))
                state.selected[*id] = 1;
        }
        if (state.active)
            m_activeFacets.push_back(m_lists.size());
        m_lists.push_back(std::move(state));
    }
    if (m_choice) {
        m_choiceCounts.assign(m_choice->choices.size(), 0);
        if (const auto wanted = query.text(m_choice->wireName)) {
            for (size_t i = 0; i < m_choice->choices.size(); ++i) {
                if (m_choice->choices[i].first == *wanted)
                    m_choiceWanted = int(i);
            }
        }
        // Unlike a list filter, a choice value that matches none of the wire values leaves
        // m_choiceWanted at -1, and the request is treated as having no such filter.
        if (m_choiceWanted >= 0)
            m_activeFacets.push_back(m_lists.size());
    }
    // With four lists and a choice the flags start at facet 5; without the choice they start at 4.
    const size_t firstFlag = m_lists.size() + (m_choice ? 1 : 0);
    for (const FlagGroup &group : m_groups) {
        for (const FlagFacet &flag : group.flags) {
            const auto wanted = query.flag(flag.wireName);
            if (wanted)
                m_activeFacets.push_back(firstFlag + m_flags.size());
            // The flags of all groups are flattened in group order. write() walks the groups in
            // the same order with one running index, so both loops have to stay alike.
            m_flags.push_back(FlagState { flag, wanted, { 0, 0 } });
            m_flagMask |= uint32_t(1) << flag.bit;
        }
    }
}

bool FacetCounts::filtersFlags(uint32_t bits) const
{
    // This tests whether a flag was given, not its value: a request for "false" filters by the
    // flag just as one for "true" does.
    return std::any_of(m_flags.begin(), m_flags.end(), [&](const FlagState &flag) {
        return flag.wanted && (bits & (uint32_t(1) << flag.facet.bit)) != 0;
    });
}

// Facets are numbered: list facets, then the choice facet (when there is one), then the flags.
bool FacetCounts::passes(size_t facet, const RecordView &record) const
{
    if (facet < m_lists.size()) {
        const ListState &list = m_lists[facet];
        if (!list.active)
            return true;
        const auto &values = record.lists[facet];
        return std::any_of(values.begin(), values.end(), [&](TermId id) { return list.selected[id] != 0; });
    }
    facet -= m_lists.size();
    if (m_choice) {
        // A record whose choice is -1 fails as soon as a choice is wanted, because m_choiceWanted
        // is then 0 or more.
        if (facet == 0)
            return m_choiceWanted < 0 || record.choice == m_choiceWanted;
        --facet;
    }
    const FlagState &flag = m_flags[facet];
    // Flags 0b100 with bit 2 give 1 here, so the record passes when true is wanted and fails when
    // false is wanted.
    return !flag.wanted || ((record.flags >> flag.facet.bit) & 1) == unsigned(*flag.wanted);
}

// "All" counts every record that passes the other filters, also one that has none of the choices
// (a doctor whose gender the directory does not say).
void FacetCounts::countChoice(const RecordView &record)
{
    ++m_choiceAll;
    if (record.choice >= 0)
        ++m_choiceCounts[size_t(record.choice)];
}

// Counts the record for a single facet, the one that add() found it to fail alone. A record that
// fails a list filter is counted under each of its own terms, which shows how many matches
// selecting that term as well would add.
void FacetCounts::count(size_t facet, const RecordView &record)
{
    if (facet < m_lists.size()) {
        for (TermId id : record.lists[facet])
            ++m_lists[facet].counts[id];
        return;
    }
    facet -= m_lists.size();
    if (m_choice) {
        if (facet == 0) {
            countChoice(record);
            return;
        }
        --facet;
    }
    ++m_flags[facet].counts[(record.flags >> m_flags[facet].facet.bit) & 1];
}

// Counts a returned match for every facet, without the dispatch per facet. The flags keep only the
// number of such records and of their set bits, from which flagCount() tells both counts.
void FacetCounts::addReturned(const RecordView &record)
{
    for (size_t i = 0; i < m_lists.size(); ++i) {
        std::vector<int> &counts = m_lists[i].counts;
        for (TermId id : record.lists[i])
            ++counts[id];
    }
    if (m_choice)
        countChoice(record);
    ++m_passedAll;
    // Clearing the lowest set bit on each turn visits only the flags the record has. With flags
    // 0b1010 and mask 0b0110 one turn is made, for bit 1.
    for (uint32_t bits = record.flags & m_flagMask; bits != 0; bits &= bits - 1)
        ++m_setInPassedAll[size_t(std::countr_zero(bits))];
}

// The returned records lacking the bit are told by subtraction. With true wanted, 10 records
// returned and 4 failing this flag alone, all 10 have the bit: true gives 0 + 10 and false gives 4
// + 0. With no filter and 3 of 10 returned having the bit, the counts are 3 and 7.
int FacetCounts::flagCount(const FlagState &flag, bool value) const
{
    const int set = m_setInPassedAll[flag.facet.bit];
    return flag.counts[value ? 1 : 0] + (value ? set : m_passedAll - set);
}

bool FacetCounts::add(const RecordView &record)
{
    // Only the facets the request filters by can fail. A record failing exactly one of them counts
    // for that one alone; failing two, for none.
    size_t failed = 0;
    int failures = 0;
    for (size_t facet : m_activeFacets) {
        if (!passes(facet, record)) {
            if (++failures == 2)
                return false;
            failed = facet;
        }
    }
    if (failures == 1) {
        count(failed, record);
        return false;
    }
    return true;
}

// Gives the words of the set passing an active facet's filter, borrowed from `sets` where possible
// and otherwise from a set appended to `madeSets`. The returned pointer has to stay valid while
// `madeSets` grows and when it moves with its owner, so it relies on an IndexBits keeping its
// words in place when moved.
FacetCounts::Passing FacetCounts::passing(size_t facet, const RecordSets &sets, size_t size,
                                          std::vector<IndexBits> &madeSets) const
{
    if (facet < m_lists.size()) {
        const ListState &list = m_lists[facet];
        const auto &terms = sets.terms[facet];
        std::vector<TermId> selected;
        // Stopping at the shorter of the two sizes leaves out selected terms for which the sets
        // have no members.
        for (TermId id = 0; id < list.selected.size() && id < terms.size(); ++id) {
            if (list.selected[id])
                selected.push_back(id);
        }
        // One selected term that is already held as bits needs no union, so its words are used as
        // they are. Otherwise the selected terms are joined in a new set, to which nothing is
        // added when none is selected.
        if (selected.size() == 1 && terms[selected.front()].asBits())
            return { terms[selected.front()].asBits()->words().data(), 0 };
        IndexBits &members = madeSets.emplace_back(size);
        for (const TermId id : selected)
            terms[id].addTo(members);
        return { members.words().data(), 0 };
    }
    facet -= m_lists.size();
    if (m_choice) {
        // Only active facets are asked for here, which is why m_choiceWanted can serve as an index
        // and, further down, the flag's wanted value can be read without a check.
        if (facet == 0)
            return { sets.choices[size_t(m_choiceWanted)]->words().data(), 0 };
        --facet;
    }
    const FlagState &flag = m_flags[facet];
    // Wanting false inverts the flag's words. This also sets the bits past the last record in the
    // final word, so the result has to be intersected with the set of records, as walkAll() and
    // Passed do.
    return { sets.flags[flag.facet.bit]->words().data(), *flag.wanted ? uint64_t(0) : ~uint64_t(0) };
}

// Goes once over the words, finding for 64 records at a time which pass every filter and which
// fail just one. `passes` and `failing` are parallel to m_activeFacets. The returned number is not
// limited by `cap`, which only lets the counting by term stop early.
VOZURIVE_COUNTS_BITS size_t FacetCounts::walkAll(const IndexBits &records, const RecordSets &sets,
                                                 const std::vector<Passing> &passes,
                                                 std::vector<Failing> &failing, size_t cap) const
{
    const std::span<const uint64_t> recordWords = records.words();
    const size_t facets = passes.size();
    // A list filter's failing words go into a block, whose terms are counted once it is full.
    constexpr size_t blockWords = 256;
    std::array<size_t, maxFacets> failingCount {};
    std::array<Passing, maxFacets> pass {};
    std::array<const uint64_t *, maxChoices> choiceWords {};
    std::array<size_t, maxChoices> byChoice {};
    std::array<size_t, maxFacets> listOf {}; // the list facet of each filter, or `none`
    constexpr size_t none = ~size_t(0);
    std::array<std::array<uint64_t, blockWords>, RecordView::maxLists> blocks;
    std::array<size_t, RecordView::maxLists> uncapped {}; // terms of each list below the cap
    // A value equal to the number of filters means that the choice is not filtered by; `choices`
    // is then 0 and the loops over them do nothing.
    size_t choiceFacet = facets;
    for (size_t f = 0; f < facets; ++f) {
        pass[f] = passes[f];
        listOf[f] = none;
        if (m_activeFacets[f] < m_lists.size()) {
            listOf[f] = m_activeFacets[f];
            // Terms without members are left out because they can never reach the cap and would
            // keep the list from being finished early.
            for (size_t term = 0; term < failing[f].byTerm.size(); ++term)
                uncapped[listOf[f]] += sets.terms[listOf[f]][term].empty() ? 0 : 1;
        }
        if (!failing[f].byChoice.empty())
            choiceFacet = f;
    }
    const size_t choices = choiceFacet < facets ? sets.choices.size() : 0;
    for (size_t c = 0; c < choices; ++c)
        choiceWords[c] = sets.choices[c]->words().data();
    size_t passedCount = 0;
    // The words of one block, for `fixed` filters (0: as many as there are), so that the loops
    // over the few filters of a request unroll.
    const auto walkWords = [&]<size_t fixed>(std::integral_constant<size_t, fixed>, size_t start, size_t end)
        __attribute__((always_inline))
    {
        const size_t count = fixed == 0 ? facets : fixed;
        // Everything the loop reads and counts in locals of its own, which the words it writes
        // cannot alias: else each word reloads them.
        const uint64_t *const recordWord = recordWords.data();
        std::array<const uint64_t *, maxFacets> words;
        std::array<uint64_t, maxFacets> flips;
        std::array<uint64_t *, maxFacets> blockOf {}; // a list filter's block, else none
        for (size_t f = 0; f < count; ++f) {
            words[f] = pass[f].words;
            flips[f] = pass[f].flip;
            if (listOf[f] != none)
                blockOf[f] = blocks[listOf[f]].data() - start;
        }
        const size_t choiceAt = choiceFacet;
        std::array<const uint64_t *, maxChoices> choiceSets = choiceWords;
        size_t passedHere = 0;
        std::array<size_t, maxFacets> failingHere {};
        std::array<size_t, maxChoices> byChoiceHere {};
        std::array<uint64_t, maxFacets> passedOne;
        std::array<uint64_t, maxFacets + 1> before; // the word passing every filter before f
        for (size_t i = start; i < end; ++i) {
            before[0] = recordWord[i];
#pragma GCC unroll 4
            for (size_t f = 0; f < count; ++f) {
                passedOne[f] = words[f][i] ^ flips[f];
                before[f + 1] = before[f] & passedOne[f];
            }
            passedHere += size_t(std::popcount(before[count]));
            // Failing f alone: passing all before it, failing it, passing all after it.
            uint64_t after = ~uint64_t(0);
#pragma GCC unroll 4
            for (size_t k = 0; k < count; ++k) {
                // Going backwards lets `after` gather the filters behind f, while before[f]
                // already holds the records and the filters ahead of it. With three filters, a
                // record failing only the second has before 1, passed 0 and after 1, so it counts
                // there. One failing the first and third is stopped by `after` at the first and by
                // `before` at the third.
                const size_t f = count - 1 - k;
                const uint64_t failingAlone = before[f] & ~passedOne[f] & after;
                after &= passedOne[f];
                if (blockOf[f]) {
                    // A list's failing records are needed term by term, so the word is kept for
                    // the block instead of being counted. Failing::count therefore stays 0 for a
                    // list, and countFailing() does not read it there.
                    blockOf[f][i] = failingAlone;
                } else {
                    failingHere[f] += size_t(std::popcount(failingAlone));
                    if (f == choiceAt) {
                        // A record with no known choice is in none of these sets and so appears
                        // only in the total, as in countChoice().
                        for (size_t c = 0; c < choices; ++c)
                            byChoiceHere[c] += size_t(std::popcount(failingAlone & choiceSets[c][i]));
                    }
                }
            }
        }
        passedCount += passedHere;
        for (size_t f = 0; f < count; ++f)
            failingCount[f] += failingHere[f];
        for (size_t c = 0; c < choices; ++c)
            byChoice[c] += byChoiceHere[c];
    };
    for (size_t start = 0; start < recordWords.size(); start += blockWords) {
        const size_t end = std::min(start + blockWords, recordWords.size());
        // The default case takes four or more filters and also none at all. With none, the inner
        // loops do not run and each word of the records is counted as passing.
        switch (facets) {
        case 1:
            walkWords(std::integral_constant<size_t, 1>(), start, end);
            break;
        case 2:
            walkWords(std::integral_constant<size_t, 2>(), start, end);
            break;
        case 3:
            walkWords(std::integral_constant<size_t, 3>(), start, end);
            break;
        default:
            walkWords(std::integral_constant<size_t, 0>(), start, end);
        }
        for (size_t f = 0; f < facets; ++f) {
            const size_t list = listOf[f];
            // Once a list has no term left below the cap, its blocks need no more counting; the
            // walk itself goes on for the other filters and the number of passing records.
            if (list == none || uncapped[list] == 0)
                continue;
            // The block holds only the words from `start` on: in the second block, word 300 lies
            // at 300 - 256 = 44. The last block may be shorter, and what lies behind its end is
            // left from earlier or was never set.
            const std::span<const uint64_t> block(blocks[list].data(), end - start);
            Failing &counts = failing[f];
            for (size_t term = 0; term < counts.byTerm.size(); ++term) {
                if (counts.byTerm[term] >= cap || sets.terms[list][term].empty())
                    continue;
                // nextMember carries the term's position from one block to the next, so the blocks
                // must be visited in increasing order. A capped term is skipped from then on and
                // its position is not needed again.
                counts.byTerm[term] += sets.terms[list][term].countIn(block, start, counts.nextMember[term]);
                // The count may pass the cap by part of a block, which countFailing() trims. The
                // check above skips the term afterwards, so it lowers `uncapped` only once.
                if (counts.byTerm[term] >= cap)
                    --uncapped[list];
            }
        }
    }
    for (size_t f = 0; f < facets; ++f) {
        failing[f].count = failingCount[f];
        if (f == choiceFacet)
            std::copy_n(byChoice.begin(), choices, failing[f].byChoice.begin());
    }
    return passedCount;
}

// Adds what walkAll() found to the counters that count() would have raised record by record, each
// number limited to `cap` so that it fits an int.
void FacetCounts::countFailing(size_t facet, const Failing &failing, size_t cap)
{
    const auto upTo = [cap](size_t count) { return int(std::min(count, cap)); };
    if (facet < m_lists.size()) {
        std::vector<int> &counts = m_lists[facet].counts;
        // byTerm can be shorter than the list's counts; the terms beyond it keep what they have.
        for (size_t id = 0; id < failing.byTerm.size(); ++id)
            counts[id] += upTo(failing.byTerm[id]);
        return;
    }
    facet -= m_lists.size();
    if (m_choice) {
        if (facet == 0) {
            m_choiceAll += upTo(failing.count);
            for (size_t i = 0; i < m_choiceCounts.size(); ++i)
                m_choiceCounts[i] += upTo(failing.byChoice[i]);
            return;
        }
        --facet;
    }
    // A record failing a flag's filter alone has the other value.
    FlagState &flag = m_flags[facet];
    flag.counts[*flag.wanted ? 0 : 1] += upTo(failing.count);
}

// Builds the sets of the active filters, walks them and then adds the failing records to the
// counters. Passing records are not counted in any facet here; that is left to addReturned(). The
// result points into `records` and into sets reached through `sets`, so those must stay alive and
// unchanged while it is used.
FacetCounts::Passed FacetCounts::addAll(const IndexBits &records, const RecordSets &sets, size_t cap)
{
    // walkAll() keeps its state in arrays of these fixed sizes.
    if (m_activeFacets.size() > maxFacets || (m_choice && m_choice->choices.size() > maxChoices))
        throw std::logic_error("too many filters");
    // Keeps the limited counts well within an int, whatever cap the caller gives.
    cap = std::min<size_t>(cap, 1u << 30);
    Passed passed;
    passed.m_records = &records;
    std::vector<Failing> failing(m_activeFacets.size());
    for (size_t f = 0; f < m_activeFacets.size(); ++f) {
        const size_t facet = m_activeFacets[f];
        passed.m_passes.push_back(passing(facet, sets, records.size(), passed.m_madeSets));
        if (facet < m_lists.size()) {
            // The terms that the sets know; a term no record has counts nothing.
            const size_t terms = std::min(m_lists[facet].counts.size(), sets.terms[facet].size());
            failing[f].byTerm.assign(terms, 0);
            failing[f].nextMember.assign(terms, 0);
        } else if (m_choice && facet == m_lists.size()) {
            failing[f].byChoice.assign(m_choiceCounts.size(), 0);
        }
    }
    passed.m_count = walkAll(records, sets, passed.m_passes, failing, cap);
    for (size_t f = 0; f < m_activeFacets.size(); ++f)
        countFailing(m_activeFacets[f], failing[f], cap);
    return passed;
}

namespace {

// The members of a filter that every kind of filter has, up to its options.
void filterHead(JsonWriter &out, std::string_view clientProperty, std::string_view description,
                std::string_view filterType, std::string_view filterProperty)
{
    out.member("clientProperty", clientProperty);
    out.member("description", description);
    out.member("filterType", filterType);
    out.member("filterProperty", filterProperty);
    out.member("criteriaProperty", clientProperty);
}

} // namespace

// Writes the lists, then the choice, then the flag groups. It changes no counter, and limits the
// counts here again because several additions together can exceed the cap.
void FacetCounts::write(JsonWriter &out, size_t cap) const
{
    const auto capped = [cap](int count) { return int(std::min(size_t(count), cap)); };
    out.beginArray();
    for (const ListState &list : m_lists) {
        std::vector<std::pair<int, TermId>> options;
        for (TermId id = 0; id < list.counts.size(); ++id) {
            // A selected term is listed even with a count of 0, so the filter the request set
            // stays visible among the options.
            if (list.counts[id] > 0 || list.selected[id])
                options.emplace_back(capped(list.counts[id]), id);
        }
        // The order uses the limited counts. With a cap of 100, terms counted 250 and 130 both
        // stand at 100 and are ordered by name.
        std::sort(options.begin(), options.end(), [&](const auto &a, const auto &b) {
            if (a.first != b.first)
                return a.first > b.first;
            return m_dataset.termName(list.facet.kind, a.second)
                < m_dataset.termName(list.facet.kind, b.second);
        });
        out.beginObject();
        filterHead(out, list.facet.clientProperty, list.facet.description, "pickMultiple",
                   list.facet.wireName);
        out.key("options").beginObject();
        for (const auto &[count, id] : options)
            out.textKey(m_dataset.termName(list.facet.kind, id)).value(count);
        out.endObject();
        out.member("groupChildren", nullptr);
        out.member("valueMap", nullptr);
        out.endObject();
    }
    if (m_choice) {
        // The total can be larger than the sum of the choices, since it includes records with no
        // known choice.
        const int total = capped(m_choiceAll);
        out.beginObject();
        filterHead(out, m_choice->clientProperty, m_choice->description, "pickOne", m_choice->wireName);
        out.key("options").beginObject();
        out.member("All", total);
        for (size_t i = 0; i < m_choice->choices.size(); ++i)
            out.member(m_choice->choices[i].second, capped(m_choiceCounts[i]));
        out.endObject();
        out.member("groupChildren", nullptr);
        out.key("valueMap").beginObject();
        for (const auto &[wire, client] : m_choice->choices)
            out.member(wire, client);
        out.endObject();
        out.endObject();
    }
    // Runs on across the groups and is not reset for each, as m_flags holds the flags of all
    // groups in one row.
    size_t flagIndex = 0;
    for (const FlagGroup &group : m_groups) {
        out.beginObject();
        out.member("clientProperty", group.clientProperty);
        out.member("description", group.description);
        out.member("filterType", "group");
        out.member("filterProperty", nullptr);
        out.member("criteriaProperty", nullptr);
        out.key("options").beginObject();
        out.endObject();
        out.key("groupChildren").beginArray();
        for (size_t i = 0; i < group.flags.size(); ++i, ++flagIndex) {
            const FlagState &flag = m_flags[flagIndex];
            out.beginObject();
            filterHead(out, flag.facet.clientProperty, flag.facet.description, "boolean",
                       flag.facet.wireName);
            out.key("options").beginObject();
            // The two parts of a flag's count are added first and limited afterwards, so the sum
            // cannot exceed the cap.
            out.member("true", capped(flagCount(flag, true)));
            out.member("false", capped(flagCount(flag, false)));
            out.endObject();
            out.member("groupChildren", nullptr);
            out.member("valueMap", nullptr);
            out.endObject();
        }
        out.endArray();
        out.member("valueMap", nullptr);
        out.endObject();
    }
    out.endArray();
}

} // namespace vozurive::service
