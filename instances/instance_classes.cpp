/*
 * Generates reproducible instances of the six classes and maps each class to and from its
 * command-line name. generate_class_instance draws each item's weight, profit and limit from one
 * Rng seeded by the instance's seed, then derives the capacity from the total weight under the
 * CapacityRule. generated_name writes the seed, and any given settings, into a name from which the
 * same instance can be made again.
 */
#include "instances/instance_classes.hpp"

#include "model/evaluation.hpp"
#include "model/random.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace knapsack {

namespace {

// Same order as InstanceClass and kInstanceClasses: class_name indexes this by the enum's value,
// and class_named maps a position back through kInstanceClasses.
constexpr std::array<std::string_view, std::size(kInstanceClasses)> kNames = {
    "uncorrelated",
    "weakly-correlated",
    "strongly-correlated",
    "inverse-strongly-correlated",
    "almost-strongly-correlated",
    "subset-sum",
};

// floor(value * numerator / denominator) for 0 <= numerator <= denominator,
// exact wherever the result fits, which it does since it is at most value.
std::int64_t scaled(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
    // Splitting value into whole and rest keeps value * numerator from overflowing: 101 at 1/2
    // gives whole 50, rest 1, so 50 + 1 / 2 = 50.
    const std::int64_t whole = value / denominator;
    const std::int64_t rest = value % denominator;
    // rest * numerator < denominator^2: the denominators here are below 2^31.
    return whole * numerator + rest * numerator / denominator;
}

std::int64_t capacity_of(const CapacityRule& rule, std::int64_t total_weight, std::uint32_t seed,
                         std::int64_t count) {
    switch (rule.kind) {
    case CapacityRule::Kind::fixed:
        return rule.fixed;
    case CapacityRule::Kind::share:
        return scaled(total_weight, rule.numerator, rule.denominator);
    case CapacityRule::Kind::spread:
        // The seed is capped at count; with W 1100, seed 3 and count 10: 1100 * 3 / 11 = 300.
        return scaled(total_weight, std::min<std::int64_t>(seed, count), count + 1);
    }
    return rule.fixed;
}

} // namespace

std::string_view class_name(InstanceClass instance_class) {
    return kNames[static_cast<std::size_t>(instance_class)];
}

std::optional<InstanceClass> class_named(std::string_view name) {
    // An exact, case-sensitive match; an unknown name gives nullopt.
    const auto* found = std::find(kNames.begin(), kNames.end(), name);
    if (found == kNames.end()) {
        return std::nullopt;
    }
    return kInstanceClasses[static_cast<std::size_t>(found - kNames.begin())];
}

Instance generate_class_instance(InstanceClass instance_class, std::uint32_t seed,
                                 const ClassSettings& settings, std::int64_t count) {
    Rng rng(seed);
    // random_below, not std distributions, whose results differ between
    // standard libraries.
    auto draw = [&rng](std::int64_t low, std::int64_t high) {
        return low + random_below(rng, high - low + 1);
    };
    const std::int64_t range = settings.range;
    const std::int64_t tenth = range / 10;
    // Below R 500 the half-width is 1: with R 20, tenth is 2 and almost is 1.
    const std::int64_t almost = std::max<std::int64_t>(1, range / 500);
    // A negative item count yields an empty instance.
    const auto n = static_cast<std::size_t>(std::max(settings.item_count, 0));
    std::vector<std::int64_t> weights(n);
    std::vector<std::int64_t> profits(n);
    std::vector<std::int64_t> limits(n);
    // The draws come in a fixed order per item (weight or profit, then a profit where the class
    // draws one, then the limit), so reordering them changes every instance a seed makes.
    for (std::size_t i = 0; i < n; ++i) {
        if (instance_class == InstanceClass::inverse_strongly_correlated) {
            profits[i] = draw(1, range);
            weights[i] = profits[i] + tenth;
        } else {
            weights[i] = draw(1, range);
            const std::int64_t w = weights[i];
            switch (instance_class) {
            case InstanceClass::uncorrelated:
                profits[i] = draw(1, range);
                break;
            case InstanceClass::weakly_correlated:
                // Clamped to 1, since w - R/10 can be zero or less for small w.
                profits[i] = std::max<std::int64_t>(1, draw(w - tenth, w + tenth));
                break;
            case InstanceClass::strongly_correlated:
                profits[i] = w + tenth;
                break;
            case InstanceClass::almost_strongly_correlated:
                profits[i] = draw(w + tenth - almost, w + tenth + almost);
                break;
            case InstanceClass::subset_sum:
            // Listed so the switch names every value; the inverse class is handled above.
            case InstanceClass::inverse_strongly_correlated:
                profits[i] = w;
                break;
            }
        }
        limits[i] = draw(settings.least_limit, settings.most_limit);
    }
    const std::int64_t capacity =
        capacity_of(settings.capacity, max_total_weight(weights, limits), seed, count);
    if (settings.capacity.kind == CapacityRule::Kind::spread) {
        // No item may hold more units than fit alone.
        for (std::size_t i = 0; i < n; ++i) {
            // Capacity 300 and weight 70 allow at most 4 units; a weight above the capacity leaves
            // a limit of 0.
            limits[i] = std::min(limits[i], capacity / weights[i]);
        }
    }
    return make_instance(std::move(weights), std::move(profits), std::move(limits), capacity);
}

std::string generated_name(InstanceClass instance_class, std::uint32_t seed,
                           const ClassSettings& settings, std::int64_t count) {
    std::string name(class_name(instance_class));
    // Without keyed settings the name is just class and seed, e.g. "subset-sum-7".
    if (settings.keyed) {
        name += "-n" + std::to_string(settings.item_count) + "-r" + std::to_string(settings.range) +
                "-m" + std::to_string(settings.least_limit) + "-" +
                std::to_string(settings.most_limit);
        switch (settings.capacity.kind) {
        case CapacityRule::Kind::fixed:
            name += "-cap" + std::to_string(settings.capacity.fixed);
            break;
        case CapacityRule::Kind::share:
            name += "-c" + settings.capacity.share_text;
            break;
        case CapacityRule::Kind::spread:
            name += "-spread" + std::to_string(count);
            break;
        }
    }
    return name + "-" + std::to_string(seed);
}

} // namespace knapsack
