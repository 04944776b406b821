#include "search/IndexBits.h"

#include <algorithm>
#include <stdexcept>

namespace vozurive::service {
namespace {

void requireSameSize(const IndexBits &a, const IndexBits &b)
{
    if (a.size() != b.size())
        throw std::logic_error("index sets of different sizes");
}

} // namespace

IndexBits::IndexBits(size_t size, bool full)
    : m_size(size)
    , m_words((size + 63) / 64, full ? ~uint64_t(0) : 0)
{
    // The bits past the size stay clear, so that counting and inverting need no mask.
    if (full && size % 64 != 0)
        m_words.back() = (uint64_t(1) << (size % 64)) - 1;
}

IndexBits &IndexBits::operator&=(const IndexBits &other)
{
    requireSameSize(*this, other);
    for (size_t i = 0; i < m_words.size(); ++i)
        m_words[i] &= other.m_words[i];
    return *this;
}

IndexBits &IndexBits::operator|=(const IndexBits &other)
{
    requireSameSize(*this, other);
    for (size_t i = 0; i < m_words.size(); ++i)
        m_words[i] |= other.m_words[i];
    return *this;
}

IndexBits &IndexBits::subtract(const IndexBits &other)
{
    requireSameSize(*this, other);
    for (size_t i = 0; i < m_words.size(); ++i)
        m_words[i] &= ~other.m_words[i];
    return *this;
}

IndexBits &IndexBits::invert()
{
    for (uint64_t &word : m_words)
        word = ~word;
    if (m_size % 64 != 0)
        m_words.back() &= (uint64_t(1) << (m_size % 64)) - 1;
    return *this;
}

VOZURIVE_COUNTS_BITS size_t IndexBits::count() const
{
    size_t count = 0;
    for (const uint64_t word : m_words)
        count += size_t(std::popcount(word));
    return count;
}

VOZURIVE_COUNTS_BITS size_t IndexBits::countUpTo(size_t cap) const
{
    size_t count = 0;
    for (size_t i = 0; i < m_words.size() && count < cap; ++i)
        count += size_t(std::popcount(m_words[i]));
    return std::min(count, cap);
}

VOZURIVE_COUNTS_BITS size_t IndexBits::countSharedUpTo(const IndexBits &other, size_t cap) const
{
    requireSameSize(*this, other);
    size_t count = 0;
    for (size_t i = 0; i < m_words.size() && count < cap; ++i)
        count += size_t(std::popcount(m_words[i] & other.m_words[i]));
    return std::min(count, cap);
}

} // namespace vozurive::service
