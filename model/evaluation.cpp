#include "model/evaluation.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace knapsack {

namespace {

// Summed in unsigned 64-bit arithmetic, which wraps instead of overflowing:
// every sum of an instance that passed sums_fit comes out exact whatever the
// partial sums on the way, and a hand-made one that breaks the rule gets a
// wrapped result rather than undefined behaviour.
std::int64_t wrapped_dot(std::span<const std::int64_t> a, std::span<const std::int64_t> b) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += static_cast<std::uint64_t>(a[i]) * static_cast<std::uint64_t>(b[i]);
    }
    return static_cast<std::int64_t>(sum);
}

// a * b for a, b >= 0, or nothing when it passes `most`.
std::optional<std::int64_t> product_within(std::int64_t a, std::int64_t b, std::int64_t most) {
    if (a != 0 && b > most / a) {
        return std::nullopt;
    }
    return a * b;
}

} // namespace

std::int64_t max_total_weight(std::span<const std::int64_t> weights,
                              std::span<const std::int64_t> limits) {
    return wrapped_dot(weights, limits);
}

std::int64_t total_weight(std::span<const std::int64_t> quantities,
                          std::span<const std::int64_t> weights) {
    return wrapped_dot(quantities, weights);
}

Totals totals_of(const Instance& instance, std::span<const std::int64_t> quantities) {
    return {wrapped_dot(quantities, instance.weights), wrapped_dot(quantities, instance.profits)};
}

bool sums_fit(std::span<const std::int64_t> weights, std::span<const std::int64_t> profits,
              std::span<const std::int64_t> limits, std::int64_t capacity, std::int64_t most) {
    // Every running sum is checked against `most` before the next term is
    // added, and every term before it is formed, so nothing here overflows.
    std::int64_t heaviest = 0;
    std::int64_t most_profit = 0;
    std::int64_t losses = 0; // the most negative profit total, as a magnitude
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const std::int64_t limit = limits[i];
        if (weights[i] < 0 || limit < 0) {
            return false;
        }
        if (limit == 0) {
            continue; // no unit, no sum
        }
        const std::int64_t profit = profits[i];
        if (profit < -most) {
            return false;
        }
        const auto load = product_within(weights[i], limit, most);
        const auto gain = product_within(profit < 0 ? -profit : profit, limit, most);
        std::int64_t& side = profit > 0 ? most_profit : losses;
        if (!load || !gain || *load > most - heaviest || *gain > most - side) {
            return false;
        }
        heaviest += *load;
        side += *gain;
    }
    // The widest difference of two objectives: the best profit total against
    // every loss taken with the heaviest load fully penalised.
    if (capacity < 0 && heaviest > most + capacity) {
        return false;
    }
    const std::int64_t excess = std::max<std::int64_t>(0, heaviest - capacity);
    const auto penalised = product_within(excess, heaviest, most);
    return penalised && *penalised <= most - losses && most_profit <= most - losses - *penalised;
}

} // namespace knapsack
