#include "instances/linear_bound.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace knapsack {

namespace {

// An unsigned 128-bit number as two halves: profits times weights can pass 64
// bits even when every sum of the instance fits, and MSVC has no __int128.
struct Wide {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    auto operator<=>(const Wide&) const = default;
};

Wide product(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kHalf = 0xffffffffU;
    const std::uint64_t low_low = (a & kHalf) * (b & kHalf);
    const std::uint64_t high_low = (a >> 32U) * (b & kHalf);
    const std::uint64_t low_high = (a & kHalf) * (b >> 32U);
    const std::uint64_t middle = (low_low >> 32U) + (high_low & kHalf) + low_high;
    return {(a >> 32U) * (b >> 32U) + (high_low >> 32U) + (middle >> 32U),
            (middle << 32U) | (low_low & kHalf)};
}

// floor(a * b / c) for a, b >= 0 and 0 < c < 2^63, when the result fits in 64
// bits: long division of the 128-bit product, one bit at a time.
std::uint64_t product_over(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    const Wide dividend = product(a, b);
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0; // below c, so doubling it stays within 64 bits
    for (int bit = 127; bit >= 0; --bit) {
        const std::uint64_t half = bit >= 64 ? dividend.high : dividend.low;
        remainder = (remainder << 1U) | ((half >> static_cast<unsigned>(bit % 64)) & 1U);
        quotient <<= 1U;
        if (remainder >= c) {
            remainder -= c;
            quotient |= 1U;
        }
    }
    return quotient;
}

std::uint64_t wide(std::int64_t value) {
    return static_cast<std::uint64_t>(value);
}

struct Item {
    std::int64_t weight;
    std::int64_t profit;
    std::int64_t limit;
};

} // namespace

LinearBound linear_bound(const Instance& instance) {
    const std::int64_t penalty = instance.penalty;
    // The empty knapsack of a negative capacity is already over it.
    std::int64_t value = instance.capacity < 0 ? penalty * instance.capacity : 0;
    std::vector<Item> items;
    for (std::size_t i = 0; i < instance.limits.size(); ++i) {
        const Item item{instance.weights[i], instance.profits[i], instance.limits[i]};
        if (item.profit <= 0 || item.limit <= 0) {
            continue;
        }
        if (item.weight == 0) {
            value += item.profit * item.limit;
        } else {
            items.push_back(item);
        }
    }
    // Decreasing profit per weight, p_a / w_a > p_b / w_b compared as
    // p_a * w_b > p_b * w_a; ties in any order, which leaves the value alone.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return product(wide(a.profit), wide(b.weight)) > product(wide(b.profit), wide(a.weight));
    });

    std::int64_t room = instance.capacity; // negative once past the capacity
    for (const Item& item : items) {
        const std::int64_t load = item.weight * item.limit;
        if (load <= room) {
            value += item.profit * item.limit;
            room -= load;
            continue;
        }
        // p > penalty * w, without forming the product.
        if ((item.profit - 1) / item.weight >= penalty) {
            const std::int64_t beyond = load - std::max<std::int64_t>(room, 0);
            value += item.profit * item.limit - penalty * beyond;
            room -= load;
            continue;
        }
        // Every item from here on is worth at most the penalty per unit of
        // weight: only what is left of the capacity is worth filling.
        if (room <= 0) {
            return {value, true};
        }
        // room / w units, below the limit; the fraction taken apart so that
        // only a product below p * w goes through the wide division.
        const std::int64_t whole = room / item.weight;
        const std::int64_t rest = room % item.weight;
        value += item.profit * whole + static_cast<std::int64_t>(product_over(
                                           wide(item.profit), wide(rest), wide(item.weight)));
        return {value, rest == 0};
    }
    return {value, true};
}

} // namespace knapsack
