/*
 * Holds a term's records either as a bit set or as a sorted index list, chosen once in the
 * constructor. Each operation branches on that choice, so both forms give the same counts and
 * unions.
 */
#include "search/TermMembers.h"

#include <bit>

namespace vozurive::service {

// With 3200 records, 100 members stay a list and 101 become bits.
TermMembers::TermMembers(const std::vector<uint32_t> &members, size_t size)
    : m_isDense(members.size() * 32 > size)
{
    if (!m_isDense) {
        m_sparse = members;
        return;
    }
    m_dense = IndexBits(size);
    for (const uint32_t member : members)
        m_dense.set(member);
}

void TermMembers::addTo(IndexBits &set) const
{
    if (m_isDense) {
        set |= m_dense;
        return;
    }
    for (const uint32_t member : m_sparse)
        set.set(member);
}

size_t TermMembers::countSharedUpTo(const IndexBits &set, size_t cap) const
{
    if (m_isDense)
        return m_dense.countSharedUpTo(set, cap);
    size_t count = 0;
    // Stops as soon as the cap is reached, leaving the remaining members untested.
    for (auto it = m_sparse.begin(); it != m_sparse.end() && count < cap; ++it)
        count += set.test(*it) ? 1 : 0;
    return count;
}

// The dense form ignores `next`. For the list, start `next` at 0 and leave no members between
// successive ranges: one below `begin` would make the subtraction wrap.
VOZURIVE_COUNTS_BITS size_t TermMembers::countIn(std::span<const uint64_t> words, size_t first,
                                                 size_t &next) const
{
    size_t count = 0;
    if (m_isDense) {
        const uint64_t *members = m_dense.words().data() + first;
        for (size_t i = 0; i < words.size(); ++i)
            count += size_t(std::popcount(members[i] & words[i]));
        return count;
    }
    const size_t begin = first * 64;
    const size_t end = begin + words.size() * 64;
    for (; next < m_sparse.size() && m_sparse[next] < end; ++next) {
        // With `first` 2, `begin` is 128, so member 130 is bit 2 of words[0].
        const size_t at = m_sparse[next] - begin;
        count += (words[at / 64] >> (at % 64)) & 1;
    }
    return count;
}

} // namespace vozurive::service
