/*
 * Formats one line of VNS progress into a buffer the caller supplies and returns a view of the
 * text written there. When the stop counts cycles, the line shows cycles done out of the cycle
 * limit; otherwise it shows elapsed seconds out of the time limit.
 */
#include "menu/progress_text.hpp"

#include <algorithm>
#include <cstdio>

namespace knapsack {

std::string_view progress_text(std::span<char> buffer, const VnsProgress& progress,
                               const VnsStop& stop) {
    const int n =
        stop.limits_cycles()
            ? std::snprintf(buffer.data(), buffer.size(),
                            "VNS %.1f s | melhor objetivo: %lld | ciclos: %lld de %lld",
                            progress.seconds, static_cast<long long>(progress.F),
                            static_cast<long long>(progress.cycles),
                            static_cast<long long>(stop.cycles()))
            : std::snprintf(buffer.data(), buffer.size(),
                            "VNS %.1f de %.0f s | melhor objetivo: %lld | ciclos: %lld",
                            progress.seconds, stop.seconds(), static_cast<long long>(progress.F),
                            static_cast<long long>(progress.cycles));
    // A negative n is an encoding error, and an empty buffer has no room for even the terminator,
    // which would also make size() - 1 wrap.
    if (n < 0 || buffer.empty()) {
        return {};
    }
    // snprintf returns the length it wanted, not what fit: 80 characters into a 64-byte buffer
    // give n = 80 and a view of 63.
    return {buffer.data(), std::min(static_cast<std::size_t>(n), buffer.size() - 1)};
}

} // namespace knapsack
