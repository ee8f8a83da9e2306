#pragma once

#include "model/instance.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace knapsack {

// The classic classes of knapsack instances, by how profits follow weights
// (Pisinger's definitions, data range R): weights uniform in 1..R, and
//   uncorrelated                 profits uniform in 1..R
//   weakly correlated            profits uniform in w - R/10 .. w + R/10, at least 1
//   strongly correlated          profit w + R/10
//   inverse strongly correlated  profits uniform in 1..R, weight p + R/10
//   almost strongly correlated   profits uniform in w + R/10 - R/500 .. w + R/10 + R/500
//   subset sum                   profit w
enum class InstanceClass {
    uncorrelated,
    weakly_correlated,
    strongly_correlated,
    inverse_strongly_correlated,
    almost_strongly_correlated,
    subset_sum,
};

inline constexpr std::array kInstanceClasses = {
    InstanceClass::uncorrelated,
    InstanceClass::weakly_correlated,
    InstanceClass::strongly_correlated,
    InstanceClass::inverse_strongly_correlated,
    InstanceClass::almost_strongly_correlated,
    InstanceClass::subset_sum,
};

// "uncorrelated", "weakly-correlated", ...: the names on the command line.
std::string_view class_name(InstanceClass instance_class);
std::optional<InstanceClass> class_named(std::string_view name);

// How the knapsack's capacity follows the instance: a fixed number, a share
// of the total weight W = sum of w * m, or Pisinger's spread, where instance
// s of a series of `count` gets floor(s * W / (count + 1)) and every limit is
// clipped so that w * m <= c.
struct CapacityRule {
    enum class Kind { fixed, share, spread };
    Kind kind = Kind::fixed;
    std::int64_t fixed = kCapacity;
    // A share of W as the decimal fraction numerator / denominator, exact.
    std::int64_t numerator = 1;
    std::int64_t denominator = 2;
    std::string share_text = "0.5"; // as given, for the name
};

// What a series of generated instances looks like. The defaults are the
// program's own: 50 items, R = 20 (the weights of the shipped instance),
// limits uniform in 1..5, capacity 100.
struct ClassSettings {
    int item_count = kItemCount;
    std::int64_t range = 20; // R
    std::int64_t least_limit = 1;
    std::int64_t most_limit = 5;
    CapacityRule capacity{};
    // Whether any of them was given: then the names say which (see
    // generated_name), since the class and seed alone no longer do.
    bool keyed = false;
};

// Instance `seed` (from 1) of a series of `count`, the same on every
// platform. Where R/500 is below one unit (R < 500), the almost strongly
// correlated profits take the smallest spread whole numbers allow, one unit.
Instance generate_class_instance(InstanceClass instance_class, std::uint32_t seed,
                                 const ClassSettings& settings = {}, std::int64_t count = 1);

// The name of that instance, from which it can be made again: "CLASS-SEED"
// with the program's defaults, otherwise every setting before the seed, as
// "CLASS-n1000-r1000-m5-10-c0.5-SEED" ("...-spread10-SEED" for the spread
// over a series of 10, "...-cap100-SEED" for a fixed capacity).
std::string generated_name(InstanceClass instance_class, std::uint32_t seed,
                           const ClassSettings& settings = {}, std::int64_t count = 1);

} // namespace knapsack
