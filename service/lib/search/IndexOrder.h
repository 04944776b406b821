#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

namespace vozurive::service {

// The indexes 0 to count - 1 in the order `before` gives, equal ones by index.
template<typename Before> std::vector<uint32_t> indexOrder(size_t count, Before before)
{
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), uint32_t(0));
    std::stable_sort(order.begin(), order.end(), before);
    return order;
}

// The place of each index in `order`, which lists them as `before` gives, equal ones in the same
// place.
template<typename Before> std::vector<int64_t> ranks(const std::vector<uint32_t> &order, Before before)
{
    std::vector<int64_t> rank(order.size());
    int64_t place = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && before(order[i - 1], order[i]))
            ++place;
        rank[order[i]] = place;
    }
    return rank;
}

} // namespace vozurive::service
