#pragma once

#include <string_view>

namespace knapsack {

// Digits with at most one point and an optional exponent (1, 0.5, 2e3,
// 1.5E-2): what a person writes for a number of seconds, or a published file
// for a time. strtod alone would also take blanks before it, a sign,
// hexadecimal, "nan" and "inf".
bool plain_decimal(std::string_view text);

} // namespace knapsack
