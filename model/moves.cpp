#include "model/moves.hpp"

#include <cstddef>

namespace knapsack {

std::int64_t change_quantity(std::span<std::int64_t> quantities, int i, std::int64_t delta,
                             std::span<const std::int64_t> limits) {
    const auto item = static_cast<std::size_t>(i);
    std::int64_t& quantity = quantities[item];
    // Within 0..limit, and a delta is a unit or an earlier result: no overflow.
    const std::int64_t wanted = quantity + delta;
    if (delta > 0) {
        if (wanted > limits[item]) {
            quantity = limits[item];
            return 0;
        }
    } else if (wanted < 0) {
        const std::int64_t removed = -quantity;
        quantity = 0;
        return removed;
    }
    quantity = wanted;
    return delta;
}

} // namespace knapsack
