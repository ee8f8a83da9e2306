#pragma once

#include "experiment/options.hpp"

#include <string_view>

namespace knapsack {

// A --generate value: CLASS:COUNT[:KEY=VALUE,...], the keys n=ITEMS, r=R,
// limits=LO-HI and capacity=SHARE (a decimal fraction of the total weight,
// above 0 and up to 1) or capacity=spread. Throws UsageError naming what is
// wrong.
ExperimentOptions::Generated generated_of(std::string_view text);

} // namespace knapsack
