#pragma once

#include <string>

namespace knapsack {

// A CSV field, quoted when it holds a separator, a quote or a line break.
std::string csv_field(const std::string& text);

} // namespace knapsack
