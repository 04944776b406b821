#include "search/TermMembers.h"

namespace vozurive::service {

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
    for (auto it = m_sparse.begin(); it != m_sparse.end() && count < cap; ++it)
        count += set.test(*it) ? 1 : 0;
    return count;
}

} // namespace vozurive::service
