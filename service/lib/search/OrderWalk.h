#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vozurive::service {

// Whether finding the first `keep` of `total` matches among `population` records by walking an
// order of all of them costs less than visiting every match and selecting among them: the walk
// passes some population / total records per match it takes, the visit reads the whole set and
// places every match.
inline bool walkingPays(size_t total, size_t keep, size_t population)
{
    const double walk = 3.0 * double(keep + 1) * double(population) / double(std::max<size_t>(total, 1));
    const double visit = double(population) / 128.0 + 20.0 * double(total);
    return walk < visit;
}

// The members of `members` (a set with test()) met first in `order` (all records, sorted by `keys`):
// `keep` of them, and every further one with the key of the last, which the order's further
// criteria may put before it.
template<typename Members>
std::vector<uint32_t> firstInKeyOrder(const std::vector<uint32_t> &order, const int64_t *keys,
                                      const Members &members, size_t keep)
{
    std::vector<uint32_t> first;
    for (const uint32_t record : order) {
        if (!members.test(record))
            continue;
        if (first.size() >= keep && (keep == 0 || keys[record] != keys[first.back()]))
            break;
        first.push_back(record);
    }
    return first;
}

} // namespace vozurive::service
