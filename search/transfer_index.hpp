#pragma once

#include "model/solution.hpp"
#include "search/wide.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace knapsack {

// A move of the unit-transfer descent: one unit from `from` to `to` > `from`.
struct Transfer {
    int from = 0;
    int to = 0;
};

// Finds the transfer the unit-transfer descent's scan makes (the strictly
// positive best gain, the lowest giving item among equals, then the lowest
// receiving item) without trying every pair. With t = capacity - W, the
// gain of a transfer from i to j, d = w_j - w_i, is
//   d <= t (the load stays within the capacity, or cures its excess):
//       p_j - p_i + penalty * max(-t, 0)
//   d >  t (the transfer pays for weight past the capacity):
//       (p_j - penalty w_j) - (p_i - penalty w_i) + penalty * max(t, 0)
// so it depends on the pair and on W alone. The items are kept in a tree
// by weight; each node sums up, for the items of its weights that can give
// and those that can receive, the extremes of their weights and indexes and
// of the keys p, q = p - w and p - penalty w, and for p and q the front of
// their best keys by index (what the lowest-numbered givers and the
// highest-numbered receivers offer, capped at a few points and rounded
// towards the optimistic side). A branch and bound over pairs of nodes
// then bounds every pair of a giving node and a receiving node by these,
// weights and order of items both counted, descends only where a pair could
// still beat the best found or tie it with a lower pair, and tries pairs of
// items only in the leaves. A move changes what two items may do: only the
// paths above them are summed again. The plain scan stays the oracle the
// tests hold it to, pass by pass.
class TransferIndex {
  public:
    explicit TransferIndex(const Solution& solution);

    // After item's quantity changed in `solution`.
    void changed(const Solution& solution, int item);

    // The transfer the scan makes, none when no transfer gains.
    std::optional<Transfer> best(const Solution& solution) const;

    // How many pairs of nodes the last search visited: what its cost grows
    // with, for the benchmarks.
    std::size_t visits() const { return visits_; }

    // Points kept of each front; more bound tighter and cost more to merge.
    static constexpr int kFrontPoints = 20;
    // Items of a leaf, whose pairs are tried one by one.
    static constexpr std::size_t kLeafItems = 8;

    // Points (item, key) by item, keys falling: for givers, the least key
    // among the items below each point's (prefix minima); for receivers, the
    // greatest among those from it on (suffix maxima).
    struct Front {
        int count = 0;
        std::array<int, kFrontPoints> item{};
        std::array<Wide, kFrontPoints> key{};
    };
    // What a node knows of its items that can give (x > 0) and of those that
    // can receive (x < limit). An empty side has no points and the neutral
    // extremes.
    struct Side {
        bool any = false;
        std::int64_t least_weight = 0;
        std::int64_t most_weight = 0;
        int least_item = 0;
        int most_item = 0;
        Wide p = 0; // the givers' least, the receivers' most
        Wide q = 0; // of p - w, likewise
        Wide k = 0; // of p - penalty w, likewise
        Front by_p;
        Front by_q;
    };
    struct Node {
        Side give;
        Side receive;
    };

  private:
    struct Search;

    void sum_leaf(const Solution& solution, std::size_t leaf);
    void pull(std::size_t node);

    const Instance* instance_;
    std::vector<int> order_;              // the items by weight, then number
    std::vector<std::size_t> leaf_of_;    // each item's leaf
    std::vector<unsigned char> can_give_; // by position in order_
    std::vector<unsigned char> can_receive_;
    std::size_t leaves_ = 1; // a power of two
    std::vector<Node> tree_;
    mutable std::size_t visits_ = 0;
    // Whether, within the capacity, a transfer past it can gain at all.
    bool paying_may_gain_ = true;
};

} // namespace knapsack
