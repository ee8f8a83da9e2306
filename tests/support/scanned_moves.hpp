#pragma once

// The moves the descents' scans make, found here by trying every move on
// totals summed afresh for each pass: the oracle the indexes are held to.
#include "model/solution.hpp"
#include "search/one_unit_index.hpp"
#include "search/transfer_index.hpp"

#include <optional>

namespace knapsack::testing {

// The objective after a change of the load by dw and of the profit by dp,
// from totals summed afresh for each pass: the formula written out here.
struct Fresh {
    const Instance& instance;
    std::int64_t W = 0;
    std::int64_t P = 0;
    Fresh(const Instance& inst, const Quantities& q) : instance(inst) {
        for (std::size_t i = 0; i < q.size(); ++i) {
            W += inst.weights[i] * q[i];
            P += inst.profits[i] * q[i];
        }
    }
    std::int64_t F(std::int64_t dw, std::int64_t dp) const {
        const std::int64_t excess = W + dw - instance.capacity;
        return P + dp - instance.penalty * (excess > 0 ? excess : 0);
    }
};

// The first best of every one-unit move over the leading m items, additions
// before removals: what the scan makes.
inline std::optional<OneUnitMove> scanned_one_unit(const Solution& s, int m) {
    const Instance& instance = s.instance();
    const Quantities& q = s.quantities();
    const Fresh fresh(instance, q);
    std::optional<OneUnitMove> best;
    std::int64_t best_gain = 0;
    for (const std::int64_t delta : {+1, -1}) {
        for (int i = 0; i < m; ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (q[at] + delta < 0 || q[at] + delta > instance.limits[at]) {
                continue;
            }
            const std::int64_t gain =
                fresh.F(delta * instance.weights[at], delta * instance.profits[at]) - fresh.F(0, 0);
            if (gain > best_gain) {
                best_gain = gain;
                best = OneUnitMove{i, delta};
            }
        }
    }
    return best;
}

inline std::optional<Transfer> scanned_transfer(const Solution& s) {
    const Instance& instance = s.instance();
    const Quantities& q = s.quantities();
    const Fresh fresh(instance, q);
    std::optional<Transfer> best;
    std::int64_t best_gain = 0;
    for (int i = 0; i < instance.item_count; ++i) {
        for (int j = i + 1; j < instance.item_count; ++j) {
            const auto a = static_cast<std::size_t>(i);
            const auto b = static_cast<std::size_t>(j);
            if (q[a] == 0 || q[b] == instance.limits[b]) {
                continue;
            }
            const std::int64_t gain = fresh.F(instance.weights[b] - instance.weights[a],
                                              instance.profits[b] - instance.profits[a]) -
                                      fresh.F(0, 0);
            if (gain > best_gain) {
                best_gain = gain;
                best = Transfer{i, j};
            }
        }
    }
    return best;
}

} // namespace knapsack::testing
