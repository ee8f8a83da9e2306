/*
 * Keeps a segment tree over the leading scanned items, ordered by weight, and finds the one-unit
 * descent's move from it. Each node holds, for each of the four regimes, the allowed item with the
 * best key beneath it. The constructor builds the order, the sorted weights and the tree from the
 * bottom up. changed rebuilds one leaf and the path above it after a quantity moved. best splits
 * the order at the capacity slack t, queries each regime over its range, and ranks the four
 * winners at most by their exact gains.
 */
#include "search/one_unit_index.hpp"

#include "model/evaluation.hpp"
#include "model/moves.hpp"

#include <algorithm>
#include <array>
#include <numeric>

namespace knapsack {

OneUnitIndex::OneUnitIndex(const Solution& solution, int scan_length)
    : instance_(&solution.instance()) {
    const Instance& instance = *instance_;
    // A negative scan length is clamped to zero. position_ is indexed by item number, which works
    // because the scanned items are exactly 0 to scan_length - 1.
    order_.resize(static_cast<std::size_t>(std::max(scan_length, 0)));
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        return instance.weights[static_cast<std::size_t>(a)] <
               instance.weights[static_cast<std::size_t>(b)];
    });
    position_.assign(order_.size(), 0);
    weights_.resize(order_.size());
    for (std::size_t k = 0; k < order_.size(); ++k) {
        const auto item = static_cast<std::size_t>(order_[k]);
        position_[item] = k;
        weights_[k] = instance.weights[item];
    }
    while (leaves_ < order_.size()) {
        leaves_ *= 2;
    }
    // Padding leaves past the items hold -1 in every regime, so they never win a pull or a query.
    tree_.assign(2 * leaves_, {-1, -1, -1, -1});
    for (std::size_t k = 0; k < order_.size(); ++k) {
        set_leaf(solution, k);
    }
    // Internal nodes go from the last down to the root 1, so both children are final before a node
    // is pulled; node 0 is unused.
    for (std::size_t node = leaves_; node-- > 1;) {
        pull(node);
    }
}

// Only the part of a gain that varies by item is kept. The regime's constant, penalty * max(t, 0)
// or penalty * max(-t, 0), is the same across the range, so leaving it out does not change the
// ranking.
Wide OneUnitIndex::key(Regime regime, int item) const {
    const auto i = static_cast<std::size_t>(item);
    const Wide p = instance_->profits[i];
    const Wide penalised = Wide{instance_->penalty} * instance_->weights[i];
    switch (regime) {
    case add_fits:
        return p;
    case add_over:
        return p - penalised;
    case remove_cures:
        return -p;
    case remove_over:
        return penalised - p;
    case kRegimes:
        break;
    }
    return 0;
}

bool OneUnitIndex::better(Regime regime, int a, int b) const {
    if (a < 0) {
        return false;
    }
    if (b < 0) {
        return true;
    }
    const Wide ka = key(regime, a);
    const Wide kb = key(regime, b);
    return ka > kb || (ka == kb && a < b);
}

bool OneUnitIndex::allowed(Regime regime, const Solution& solution, int item) const {
    return regime == add_fits || regime == add_over ? AddUnit{item}.allowed(solution)
                                                    : RemoveUnit{item}.allowed(solution);
}

// Both add regimes share one test and both remove regimes another. Which regime applies is settled
// by weight when the tree is queried, not here.
void OneUnitIndex::set_leaf(const Solution& solution, std::size_t position) {
    std::array<int, kRegimes>& leaf = tree_[leaves_ + position];
    const int item = order_[position];
    for (int r = 0; r < kRegimes; ++r) {
        leaf[static_cast<std::size_t>(r)] =
            allowed(static_cast<Regime>(r), solution, item) ? item : -1;
    }
}

void OneUnitIndex::pull(std::size_t node) {
    for (int r = 0; r < kRegimes; ++r) {
        const auto regime = static_cast<Regime>(r);
        const auto at = static_cast<std::size_t>(r);
        const int left = tree_[2 * node][at];
        const int right = tree_[2 * node + 1][at];
        tree_[node][at] = better(regime, right, left) ? right : left;
    }
}

void OneUnitIndex::changed(const Solution& solution, int item) {
    if (item < 0 || static_cast<std::size_t>(item) >= order_.size()) {
        return;
    }
    const std::size_t position = position_[static_cast<std::size_t>(item)];
    set_leaf(solution, position);
    for (std::size_t node = (leaves_ + position) / 2; node >= 1; node /= 2) {
        pull(node);
    }
}

int OneUnitIndex::best_in(Regime regime, std::size_t from, std::size_t to) const {
    int found = -1;
    const auto at = static_cast<std::size_t>(regime);
    // This is a bottom-up query over the half-open range. An odd lo is a right child whose parent
    // reaches below from, so it is taken alone; an odd hi likewise takes the node to its left.
    // Example with 8 leaves and positions [1, 4): lo 9 and hi 12 take leaf 9; then lo 5 and hi 6
    // take node 5, which covers positions 2 and 3; the loop stops at 3, 3.
    for (std::size_t lo = from + leaves_, hi = to + leaves_; lo < hi; lo /= 2, hi /= 2) {
        if (lo % 2 == 1) {
            const int candidate = tree_[lo++][at];
            found = better(regime, candidate, found) ? candidate : found;
        }
        if (hi % 2 == 1) {
            const int candidate = tree_[--hi][at];
            found = better(regime, candidate, found) ? candidate : found;
        }
    }
    return found;
}

std::optional<OneUnitMove> OneUnitIndex::best(const Solution& solution) const {
    const Instance& instance = *instance_;
    const std::int64_t t = instance.capacity - solution.weight();
    const auto first_above = [&](std::int64_t limit) {
        return static_cast<std::size_t>(std::upper_bound(weights_.begin(), weights_.end(), limit) -
                                        weights_.begin());
    };
    const auto first_at_least = [&](std::int64_t limit) {
        return static_cast<std::size_t>(std::lower_bound(weights_.begin(), weights_.end(), limit) -
                                        weights_.begin());
    };
    const std::size_t all = order_.size();
    // Each regime's best item, by the regimes' split of the weights.
    const std::size_t fits = t >= 0 ? first_above(t) : 0;
    const std::array<int, 2> adds = {best_in(add_fits, 0, fits), best_in(add_over, fits, all)};
    const std::size_t cured = first_at_least(-t);
    const std::array<int, 2> removes = {best_in(remove_cures, cured, all),
                                        best_in(remove_over, 0, cured)};
    // Their exact gains, from the one rule of evaluation, and the scan's order
    // among equals: the lowest addition, then the lowest removal.
    const Totals totals = solution.totals();
    const std::int64_t F = solution.objective();
    std::optional<OneUnitMove> best;
    std::int64_t best_gain = 0;
    // Each candidate is evaluated exactly. best_gain starts at 0, so only strictly positive gains
    // count. An equal gain replaces the best only for the same direction and a lower item, and
    // additions are offered first.
    const auto offer = [&](int item, std::int64_t delta) {
        if (item < 0) {
            return;
        }
        const Totals after = delta > 0 ? AddUnit{item}.after(instance, totals)
                                       : RemoveUnit{item}.after(instance, totals);
        const std::int64_t gain = objective_of(instance, after) - F;
        if (gain > best_gain ||
            (best && gain == best_gain && best->delta == delta && item < best->item)) {
            best_gain = gain;
            best = OneUnitMove{item, delta};
        }
    };
    for (const int item : adds) {
        offer(item, +1);
    }
    for (const int item : removes) {
        offer(item, -1);
    }
    return best;
}

} // namespace knapsack
