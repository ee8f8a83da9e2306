#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

namespace knapsack {

// Fields of the studies' tables and CSV files.

// printf into a string, for the short fields of a table (at most 255 bytes).
template <typename... Args> std::string formatted(const char* format, Args... args) {
    std::array<char, 256> text{};
    const int n = std::snprintf(text.data(), text.size(), format, args...);
    return n < 0 ? std::string()
                 : std::string(text.data(),
                               std::min<std::size_t>(static_cast<std::size_t>(n), text.size() - 1));
}

// A CSV field, quoted when it holds a separator, a quote or a line break.
std::string csv_field(const std::string& text);

} // namespace knapsack
