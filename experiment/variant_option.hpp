#pragma once

#include "quality/variant.hpp"

#include <string_view>
#include <vector>

namespace knapsack {

// A --variant value: NAME:KEY=VALUE[,KEY=VALUE...], the keys scan=F
// (0 < F <= 1), shakes=1|2, and seconds=S or cycles=C; NAME of letters,
// digits, - and _. Throws UsageError naming what is wrong.
Variant variant_of(std::string_view text);

// Throws UsageError when two variants share a name.
void refuse_repeated_names(const std::vector<Variant>& variants);

} // namespace knapsack
