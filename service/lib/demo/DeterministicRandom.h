#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vozurive::service {

// A small random generator (SplitMix64) whose sequence is the same on every platform and standard
// library, so the demo dataset is the same wherever it is generated.
class DeterministicRandom
{
public:
    explicit DeterministicRandom(uint64_t seed)
        : m_state(seed)
    { }

    uint64_t next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A whole number in [0, bound).
    uint64_t below(uint64_t bound) { return bound == 0 ? 0 : next() % bound; }
    // A whole number in [low, high].
    int between(int low, int high) { return low + int(below(uint64_t(high - low + 1))); }
    // A real number in [0, 1).
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double probability) { return unit() < probability; }

    template<typename T> const T &pick(std::span<const T> items) { return items[below(items.size())]; }
    template<typename T> const T &pick(const std::vector<T> &items) { return items[below(items.size())]; }

    // `count` distinct indexes out of [0, size), in the order drawn.
    std::vector<size_t> distinctIndexes(size_t size, size_t count)
    {
        std::vector<size_t> all(size);
        for (size_t i = 0; i < size; ++i)
            all[i] = i;
        if (count > size)
            count = size;
        for (size_t i = 0; i < count; ++i)
            std::swap(all[i], all[i + below(size - i)]);
        all.resize(count);
        return all;
    }

private:
    uint64_t m_state;
};

} // namespace vozurive::service
