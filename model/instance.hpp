#pragma once

#include <cstdint>
#include <vector>

namespace knapsack {

// The problem as the menu knows it: 50 item types and a knapsack of 100.
inline constexpr int kItemCount = 50;
inline constexpr std::int64_t kCapacity = 100;

// A bounded knapsack instance, in 64-bit integers so that studies can run the
// field's instances (100,000 items, data ranges of 10,000); the console's
// loader still refuses whatever leaves 32 bits. The searches accept any item
// count and capacity, so tests can use small hand-made instances.
struct Instance {
    int item_count = 0;
    std::int64_t capacity = 0;
    std::vector<std::int64_t> weights;
    std::vector<std::int64_t> profits;
    std::vector<std::int64_t> limits;
    // Cost of one unit of excess weight: the heaviest load any solution can reach,
    // so an overfull solution never pays less than it could have gained.
    std::int64_t penalty = 0;
};

// Builds an instance from its three vectors (of equal length) and computes its
// penalty. The evaluation's sums are exact only while they fit in 64 bits,
// which whoever builds an instance from outside data checks (sums_fit).
Instance make_instance(std::vector<std::int64_t> weights, std::vector<std::int64_t> profits,
                       std::vector<std::int64_t> limits, std::int64_t capacity);

// A quantity for every item, in item order, each between 0 and its limit.
using Quantities = std::vector<std::int64_t>;

} // namespace knapsack
