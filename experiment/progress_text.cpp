/*
 * Formats the two progress lines the program shows: one during the runs, and one while each
 * instance's optimum is computed. Each is built in a fixed stack buffer with snprintf and returned
 * as a string.
 */
#include "experiment/progress_text.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

namespace knapsack {

// The estimate is the mean seconds per finished run times the runs left: 4 of 10 done in 20 s
// gives about 30 s. min keeps total - done from wrapping round should done pass total.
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
    // snprintf returns the length it wanted, which may be more than the buffer holds, so the
    // result is cut to what fits before the terminator. A failure, shown by a negative return,
    // gives an empty line.
    return {text.data(), n > 0 ? std::min(static_cast<std::size_t>(n), text.size() - 1) : 0};
}

std::string optimum_progress_text(std::string_view name, std::size_t index, std::size_t total,
                                  double seconds) {
    // A name is cut after 40 bytes, at the next byte that starts a character, so a name of exactly
    // 40 bytes shows whole, without "...".
    constexpr std::size_t kMostName = 40;
    std::string shown;
    for (std::size_t k = 0; k < name.size(); ++k) {
        const auto c = static_cast<unsigned char>(name[k]);
        // Cut before a character, never inside one of UTF-8's.
        if (shown.size() >= kMostName && (c & 0xc0) != 0x80) {
            shown += "...";
            break;
        }
        // Bytes below 0x20 and DEL become '?'. Bytes of 0x80 and up pass unchanged, so UTF-8 text
        // stays readable.
        shown += c < 0x20 || c == 0x7f ? '?' : name[k];
    }
    std::array<char, 64> tail{};
    // index counts from 0, and the line shows it from 1.
    const int n = std::snprintf(tail.data(), tail.size(), " (%zu de %zu) | %.1f s", index + 1,
                                total, seconds);
    return "otimo de " + shown +
           std::string(tail.data(),
                       n > 0 ? std::min(static_cast<std::size_t>(n), tail.size() - 1) : 0);
}

} // namespace knapsack
