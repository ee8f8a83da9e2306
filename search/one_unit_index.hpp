#pragma once

#include "model/solution.hpp"
#include "search/wide.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace knapsack {

// A move of the one-unit descent: one unit more or less of one item.
struct OneUnitMove {
    int item = 0;
    std::int64_t delta = 0; // +1 or -1
};

// Finds the move the one-unit descent's scan makes, without trying every
// move. A move's gain depends only on its item and the solution's total
// weight W, in two regimes each way, with t = capacity - W:
//   adding item i,   w <= t (it fits):        p
//                    w >  t (pays the excess): p - penalty * w + penalty * max(t, 0)
//   removing item i, w >= -t (cures it all):  -p + penalty * max(-t, 0)
//                    w <  -t (still over):     penalty * w - p
// so the best move of each regime is the best key over the items of a range
// of weights: a prefix or a suffix of the items ordered by weight. A segment
// tree over that order keeps, per regime, the best key among the items whose
// move is allowed (ties to the lowest item); a move repairs the two paths of
// the items whose quantity it changed. O(log n) a pass instead of O(n).
class OneUnitIndex {
  public:
    // Over the leading `scan_length` items, as the scan covers them.
    OneUnitIndex(const Solution& solution, int scan_length);

    // After item's quantity changed in `solution` (any item; those beyond the
    // scan are ignored).
    void changed(const Solution& solution, int item);

    // The move the scan makes: the strictly positive best gain, an addition
    // before a removal of equal gain, the lowest item among equals; none when
    // no move gains.
    std::optional<OneUnitMove> best(const Solution& solution) const;

  private:
    enum Regime { add_fits, add_over, remove_cures, remove_over, kRegimes };
    Wide key(Regime regime, int item) const;
    bool better(Regime regime, int a, int b) const; // a's key beats b's (-1: none)
    bool allowed(Regime regime, const Solution& solution, int item) const;
    void set_leaf(const Solution& solution, std::size_t position);
    void pull(std::size_t node);
    int best_in(Regime regime, std::size_t from, std::size_t to) const; // positions [from, to)

    const Instance* instance_;
    std::vector<int> order_;                      // the scanned items by weight, then number
    std::vector<std::size_t> position_;           // of each scanned item in order_
    std::vector<std::int64_t> weights_;           // in order_'s order, for the regimes' bounds
    std::size_t leaves_ = 1;                      // a power of two, at least order_.size()
    std::vector<std::array<int, kRegimes>> tree_; // per node and regime, the best item or -1
};

} // namespace knapsack
