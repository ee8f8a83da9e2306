#include "experiment/progress_text.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

namespace knapsack {

std::string experiment_progress_text(std::size_t done, std::size_t total, double elapsed) {
    std::array<char, 128> text{};
    const int n = done == 0
                      ? std::snprintf(text.data(), text.size(), "execucoes: 0 de %zu | %.1f s",
                                      total, elapsed)
                      : std::snprintf(text.data(), text.size(),
                                      "execucoes: %zu de %zu | %.1f s | faltam cerca de %.1f s",
                                      done, total, elapsed,
                                      elapsed / static_cast<double>(done) *
                                          static_cast<double>(total - std::min(done, total)));
    return {text.data(), n > 0 ? std::min(static_cast<std::size_t>(n), text.size() - 1) : 0};
}

} // namespace knapsack
