#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// Marks the definition of a function that counts bits: it is also compiled for processors with a popcount
// instruction, the one chosen when the program starts; without it each word costs a call of the
// compiler's own routine.
// Only GCC on x86-64: clang 14 leaves out the symbol of such a member function whose declaration
// lacks the attribute, and other processors name their instructions otherwise.
#if defined(__x86_64__) && !defined(__clang__)
#define VOZURIVE_COUNTS_BITS [[gnu::target_clones("popcnt", "default")]]
#else
#define VOZURIVE_COUNTS_BITS
#endif

namespace vozurive::service {

// A set of record indexes below a fixed size, one bit each (a million doctors in 125 KB): the
// searches intersect and count such sets a word of 64 records at a time instead of asking each
// record, and the members come out in increasing order.
class IndexBits
{
public:
    IndexBits() = default;
    // The empty set of indexes below `size`, or the full one.
    explicit IndexBits(size_t size, bool full = false);
    // A set of indexes below `size` whose words are not cleared: every word must be written before
    // the set is read. Spares a pass over memory where a walk writes every word anyway.
    static IndexBits forOverwrite(size_t size);
    IndexBits(const IndexBits &other);
    IndexBits &operator=(const IndexBits &other);
    // A set moved from is empty, of size 0.
    IndexBits(IndexBits &&other) noexcept;
    IndexBits &operator=(IndexBits &&other) noexcept;

    size_t size() const { return m_size; }
    size_t bytes() const { return m_wordCount * sizeof(uint64_t); }

    bool test(uint32_t index) const { return (m_words[index / 64] >> (index % 64)) & 1; }
    void set(uint32_t index) { m_words[index / 64] |= uint64_t(1) << (index % 64); }
    void reset(uint32_t index) { m_words[index / 64] &= ~(uint64_t(1) << (index % 64)); }

    IndexBits &operator&=(const IndexBits &other);
    IndexBits &operator|=(const IndexBits &other);
    // Removes the members of `other`.
    IndexBits &subtract(const IndexBits &other);
    // Every index below the size that is not a member, and none that is.
    IndexBits &invert();

    size_t count() const;
    // The number of members, told exactly up to `cap` and as `cap` beyond: the counting stops there.
    size_t countUpTo(size_t cap) const;
    // The number of members shared with `other`, up to `cap` as countUpTo().
    size_t countSharedUpTo(const IndexBits &other, size_t cap) const;

    // The bits, 64 indexes a word from index 0; those past the size stay clear.
    std::span<const uint64_t> words() const { return { m_words.get(), m_wordCount }; }
    std::span<uint64_t> words() { return { m_words.get(), m_wordCount }; }

    // Calls visit(index) for every member in increasing order.
    template<typename Visit> void forEach(Visit visit) const
    {
        for (size_t i = 0; i < m_wordCount; ++i) {
            for (uint64_t word = m_words[i]; word != 0; word &= word - 1)
                visit(uint32_t(i * 64 + size_t(std::countr_zero(word))));
        }
    }

private:
    size_t m_size = 0;
    size_t m_wordCount = 0;
    std::unique_ptr<uint64_t[]> m_words;
};

} // namespace vozurive::service
