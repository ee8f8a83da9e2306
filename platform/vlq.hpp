#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace knapsack {

// Integers as Base64 VLQ, the text encoding of JavaScript's source maps: per
// integer, its magnitude shifted left with the sign in the lowest bit, in
// groups of five bits from the lowest, each group one Base64 digit (A-Z, a-z,
// 0-9, +, /) with 32 added while more groups follow. 0..15 take one digit,
// -15..15 one too, 2^31 seven: a solution of 100,000 items of small
// quantities is 100,000 characters, where JSON's arrays take two or three
// per item.
void append_vlq(std::string& text, std::int64_t value);
std::string vlq(std::span<const std::int64_t> values);

// The integers of a text, or nothing when it is not such a text (a digit
// outside Base64, a value cut short, a value beyond 64 bits).
std::optional<std::vector<std::int64_t>> from_vlq(std::string_view text);

} // namespace knapsack
