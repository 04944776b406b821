#pragma once

#include "search/IndexBits.h"

#include <cstdint>
#include <vector>

namespace vozurive::service {

// The records that have one term (a specialty, a language…), kept in whichever form is smaller:
// one bit per record when more than one record in 32 has it, else their indexes in order.
class TermMembers
{
public:
    // `members`: in increasing order, each below `size`.
    TermMembers(const std::vector<uint32_t> &members, size_t size);

    size_t bytes() const { return m_dense.bytes() + m_sparse.size() * sizeof(uint32_t); }

    // The members as a set, when kept as one.
    const IndexBits *asBits() const { return m_isDense ? &m_dense : nullptr; }
    // Adds the members to `set` (of the same size).
    void addTo(IndexBits &set) const;
    // The number of members that `set` holds, up to `cap` as IndexBits::countUpTo().
    size_t countSharedUpTo(const IndexBits &set, size_t cap) const;

private:
    bool m_isDense = false;
    IndexBits m_dense;
    std::vector<uint32_t> m_sparse;
};

} // namespace vozurive::service
