/*
 * Builds an Instance from its three vectors and the capacity, taking the vectors over and setting
 * the penalty to the heaviest possible load.
 */
#include "model/instance.hpp"

#include "model/evaluation.hpp"

#include <utility>

namespace knapsack {

Instance make_instance(std::vector<std::int64_t> weights, std::vector<std::int64_t> profits,
                       std::vector<std::int64_t> limits, std::int64_t capacity) {
    Instance instance;
    instance.item_count = static_cast<int>(weights.size());
    instance.capacity = capacity;
    instance.weights = std::move(weights);
    instance.profits = std::move(profits);
    instance.limits = std::move(limits);
    // Read from the members, because the parameters were moved from just above.
    instance.penalty = max_total_weight(instance.weights, instance.limits);
    return instance;
}

} // namespace knapsack
