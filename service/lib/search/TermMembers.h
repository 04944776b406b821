#pragma once

#include "search/IndexBits.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vozurive::service {

// The records that have one term (a specialty, a language…), kept in whichever form is smaller:
// one bit per record when more than one record in 32 has it, else their indexes in order.
class TermMembers
{
public:
    // `members`: in increasing order, each below `size`.
    TermMembers(const std::vector<uint32_t> &members, size_t size);

    bool empty() const { return !m_isDense && m_sparse.empty(); }
    size_t bytes() const { return m_dense.bytes() + m_sparse.size() * sizeof(uint32_t); }

    // The members as a set, when kept as one.
    const IndexBits *asBits() const { return m_isDense ? &m_dense : nullptr; }
    // Adds the members to `set` (of the same size).
    void addTo(IndexBits &set) const;
    // The number of members that `set` holds, up to `cap` as IndexBits::countUpTo().
    size_t countSharedUpTo(const IndexBits &set, size_t cap) const;
    // The number of members among `words`, the words from `first` on of a set. Calls go through
    // the set's words in increasing order: `next` keeps where the members go on from.
    size_t countIn(std::span<const uint64_t> words, size_t first, size_t &next) const;

private:
    bool m_isDense = false;
    IndexBits m_dense;
    std::vector<uint32_t> m_sparse;
};

} // namespace vozurive::service
