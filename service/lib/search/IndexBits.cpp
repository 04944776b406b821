/*
 * Keeps a set of indexes as an array of 64-bit words, and combines and counts such sets a word at
 * a time. Every sized set gets its storage from forOverwrite(), which leaves the words unwritten
 * for the constructors to fill or copy. The sets rely on clear bits past the size: count() takes
 * whole words, so a stray bit there would count as a member.
 */
#include "search/IndexBits.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vozurive::service {
namespace {

// The loops read the other set's words by this set's word count, so unequal sizes could run past
// its end. Sizes 65 and 70 are refused too, though both take two words.
void requireSameSize(const IndexBits &a, const IndexBits &b)
{
    if (a.size() != b.size())
        throw std::logic_error("index sets of different sizes");
}

} // namespace

IndexBits::IndexBits(size_t size, bool full)
    : IndexBits(forOverwrite(size))
{
    std::fill_n(m_words.get(), m_wordCount, full ? ~uint64_t(0) : 0);
    // The bits past the size stay clear, so that counting and inverting need no mask.
    if (full && size % 64 != 0)
        m_words[m_wordCount - 1] = (uint64_t(1) << (size % 64)) - 1;
}

IndexBits IndexBits::forOverwrite(size_t size)
{
    IndexBits made;
    made.m_size = size;
    // Rounds up: size 0 takes no word, 64 takes one, 65 takes two.
    made.m_wordCount = (size + 63) / 64;
    made.m_words = std::make_unique_for_overwrite<uint64_t[]>(made.m_wordCount);
    return made;
}

IndexBits::IndexBits(const IndexBits &other)
    : IndexBits(forOverwrite(other.m_size))
{
    std::copy_n(other.m_words.get(), m_wordCount, m_words.get());
}

IndexBits::IndexBits(IndexBits &&other) noexcept
    : m_size(std::exchange(other.m_size, 0))
    , m_wordCount(std::exchange(other.m_wordCount, 0))
    , m_words(std::move(other.m_words))
{ }

IndexBits &IndexBits::operator=(IndexBits &&other) noexcept
{
    m_size = std::exchange(other.m_size, 0);
    m_wordCount = std::exchange(other.m_wordCount, 0);
    m_words = std::move(other.m_words);
    return *this;
}

IndexBits &IndexBits::operator=(const IndexBits &other)
{
    if (this != &other) {
        // Storage of the right word count is reused; the size still has to be copied, as 65 and 70
        // share a count.
        if (m_wordCount != other.m_wordCount)
            *this = forOverwrite(other.m_size);
        m_size = other.m_size;
        std::copy_n(other.m_words.get(), m_wordCount, m_words.get());
    }
    return *this;
}

IndexBits &IndexBits::operator&=(const IndexBits &other)
{
    requireSameSize(*this, other);
    for (size_t i = 0; i < m_wordCount; ++i)
        m_words[i] &= other.m_words[i];
    return *this;
}

IndexBits &IndexBits::operator|=(const IndexBits &other)
{
    requireSameSize(*this, other);
    for (size_t i = 0; i < m_wordCount; ++i)
        m_words[i] |= other.m_words[i];
    return *this;
}

IndexBits &IndexBits::subtract(const IndexBits &other)
{
    requireSameSize(*this, other);
    for (size_t i = 0; i < m_wordCount; ++i)
        m_words[i] &= ~other.m_words[i];
    return *this;
}

IndexBits &IndexBits::invert()
{
    for (size_t i = 0; i < m_wordCount; ++i)
        m_words[i] = ~m_words[i];
    // Inverting also sets the unused bits of the last word; for size 70 the mask keeps its low
    // six.
    if (m_size % 64 != 0)
        m_words[m_wordCount - 1] &= (uint64_t(1) << (m_size % 64)) - 1;
    return *this;
}

VOZURIVE_COUNTS_BITS size_t IndexBits::count() const
{
    size_t count = 0;
    for (size_t i = 0; i < m_wordCount; ++i)
        count += size_t(std::popcount(m_words[i]));
    return count;
}

VOZURIVE_COUNTS_BITS size_t IndexBits::countUpTo(size_t cap) const
{
    size_t count = 0;
    // The cap is tested between words, so the sum can overshoot: with cap 10, words of 7 and 20
    // members give 27, cut to 10 below.
    for (size_t i = 0; i < m_wordCount && count < cap; ++i)
        count += size_t(std::popcount(m_words[i]));
    return std::min(count, cap);
}

VOZURIVE_COUNTS_BITS size_t IndexBits::countSharedUpTo(const IndexBits &other, size_t cap) const
{
    requireSameSize(*this, other);
    size_t count = 0;
    for (size_t i = 0; i < m_wordCount && count < cap; ++i)
        count += size_t(std::popcount(m_words[i] & other.m_words[i]));
    return std::min(count, cap);
}

} // namespace vozurive::service
