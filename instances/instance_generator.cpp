/*
 * Builds a reproducible instance from one seed: a single Rng feeds every draw, taken per item in a
 * fixed order (weight, profit offset, limit), and the vectors go to make_instance.
 */
#include "instances/instance_generator.hpp"

#include "model/random.hpp"

#include <algorithm>

namespace knapsack {

Instance generate_instance(std::uint32_t seed, const GeneratorSettings& settings) {
    Rng rng(seed);
    // A negative item count gives an empty instance.
    const auto count = static_cast<std::size_t>(std::max(settings.item_count, 0));
    std::vector<std::int64_t> weights(count);
    std::vector<std::int64_t> profits(count);
    std::vector<std::int64_t> limits(count);
    // Drawn with random_below, not std distributions, whose results differ
    // between standard libraries.
    auto draw = [&rng](std::int64_t low, std::int64_t high) {
        return static_cast<std::int64_t>(low + random_below(rng, std::int64_t{high} - low + 1));
    };
    const std::int64_t spread = std::max<std::int64_t>(1, settings.max_profit / 6);
    for (std::size_t i = 0; i < count; ++i) {
        weights[i] = draw(1, settings.max_weight);
        // Twice the weight plus an offset in -spread..spread, clamped: with the defaults spread is
        // 50 / 6 = 8, so weight 1 often falls below 1 and is raised to 1.
        profits[i] = std::clamp<std::int64_t>(2 * weights[i] + draw(-spread, spread), 1,
                                              settings.max_profit);
        limits[i] = draw(0, settings.max_limit);
    }
    return make_instance(std::move(weights), std::move(profits), std::move(limits),
                         settings.capacity);
}

} // namespace knapsack
