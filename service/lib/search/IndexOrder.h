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

} // namespace vozurive::service
