/*
 * Finds the best unit transfer from a giver item i to a receiver item j > i without trying every
 * pair. Items are ordered by weight and cut into leaves of kLeafItems. Each tree node summarises
 * its givers and its receivers: the extremes of weight, item number and the keys p, q = p - w and
 * k = p - penalty * w, plus two capped fronts that relate p and q to item number. best runs a
 * branch-and-bound over pairs of nodes and tries the pairs of two leaves one by one. changed
 * rebuilds one leaf and its path.
 */
#include "search/transfer_index.hpp"

#include "model/evaluation.hpp"
#include "model/moves.hpp"

#include <algorithm>
#include <numeric>

namespace knapsack {

namespace {

using Front = TransferIndex::Front;
using Side = TransferIndex::Side;
using Node = TransferIndex::Node;
constexpr int kCap = TransferIndex::kFrontPoints;

// Room for two fronts side by side before they are merged and capped.
struct Points {
    int count = 0;
    std::array<int, std::size_t{2} * kCap> item{};
    std::array<Wide, std::size_t{2} * kCap> key{};
    void push(int i, Wide k) {
        item[static_cast<std::size_t>(count)] = i;
        key[static_cast<std::size_t>(count)] = k;
        ++count;
    }
};

// Both fronts' points in the order of their items.
Points by_item(const Front& a, const Front& b) {
    // This is a two-way merge by item number. On equal items b's point goes first.
    Points all;
    int x = 0;
    int y = 0;
    while (x < a.count || y < b.count) {
        const auto ax = static_cast<std::size_t>(x);
        const auto by = static_cast<std::size_t>(y);
        if (y >= b.count || (x < a.count && a.item[ax] < b.item[by])) {
            all.push(a.item[ax], a.key[ax]);
            ++x;
        } else {
            all.push(b.item[by], b.key[by]);
            ++y;
        }
    }
    return all;
}

// Drops points until kCap remain, each time joining the two neighbours whose
// keys are closest, so that the front stays a bound: a giver's joined point
// takes the earlier item and the lower key, a receiver's the later item and
// the higher key.
void capped(Points& points, bool giving, Front& out) {
    // Example: a giver front with keys 9, 7, 6, 2 and one point too many. The closest gap is 7 -
    // 6, so the second point takes key 6 at its own earlier item and the third is dropped. Gaps
    // are positive because every front's keys fall as items rise.
    while (points.count > kCap) {
        int join = 0;
        Wide closest = 0;
        // The first pair is taken at k == 0; on equal gaps the earliest pair stays.
        for (int k = 0; k + 1 < points.count; ++k) {
            const auto at = static_cast<std::size_t>(k);
            const Wide gap = points.key[at] - points.key[at + 1];
            if (k == 0 || gap < closest) {
                closest = gap;
                join = k;
            }
        }
        const auto at = static_cast<std::size_t>(join);
        if (giving) {
            points.key[at] = points.key[at + 1];
        } else {
            points.item[at] = points.item[at + 1];
        }
        // Shifts out the point at at + 1.
        for (auto k = at + 1; k + 1 < static_cast<std::size_t>(points.count); ++k) {
            points.item[k] = points.item[k + 1];
            points.key[k] = points.key[k + 1];
        }
        --points.count;
    }
    out.count = points.count;
    std::copy_n(points.item.begin(), points.count, out.item.begin());
    std::copy_n(points.key.begin(), points.count, out.key.begin());
}

// The givers' prefix minima of two fronts.
void merge_giving(const Front& a, const Front& b, Front& out) {
    const Points all = by_item(a, b);
    Points front;
    // Along rising items, a point survives only if its key is below every earlier kept key. So the
    // keys fall strictly, and the last point before any item carries the least giver key up to it.
    for (int k = 0; k < all.count; ++k) {
        const auto at = static_cast<std::size_t>(k);
        if (front.count == 0 ||
            all.key[at] < front.key[static_cast<std::size_t>(front.count - 1)]) {
            front.push(all.item[at], all.key[at]);
        }
    }
    capped(front, true, out);
}

// The receivers' suffix maxima of two fronts.
void merge_receiving(const Front& a, const Front& b, Front& out) {
    const Points all = by_item(a, b);
    Points reversed;
    // From the highest item down, a point survives only if its key beats every later one. The
    // second loop puts the survivors back in rising item order, with keys falling.
    for (int k = all.count; k-- > 0;) {
        const auto at = static_cast<std::size_t>(k);
        if (reversed.count == 0 ||
            all.key[at] > reversed.key[static_cast<std::size_t>(reversed.count - 1)]) {
            reversed.push(all.item[at], all.key[at]);
        }
    }
    Points front;
    for (int k = reversed.count; k-- > 0;) {
        const auto at = static_cast<std::size_t>(k);
        front.push(reversed.item[at], reversed.key[at]);
    }
    capped(front, false, out);
}

// The greatest key difference of a receiver over a giver below it, or
// nothing when no giver is below any receiver.
std::optional<Wide> best_difference(const Front& giving, const Front& receiving) {
    std::optional<Wide> best;
    int g = -1;
    // g advances to the last giver numbered below the receiver; by the falling keys that is the
    // least giver key before it. Each front is walked once. Example: givers (2, key 5) and (6, key
    // 1); receivers (4, key 8) and (9, key 3). The differences are 8 - 5 = 3 and 3 - 1 = 2, so the
    // result is 3.
    for (int r = 0; r < receiving.count; ++r) {
        const auto at = static_cast<std::size_t>(r);
        while (g + 1 < giving.count &&
               giving.item[static_cast<std::size_t>(g) + 1] < receiving.item[at]) {
            ++g;
        }
        if (g >= 0) {
            const Wide difference = receiving.key[at] - giving.key[static_cast<std::size_t>(g)];
            best = best ? std::max(*best, difference) : difference;
        }
    }
    return best;
}

void merge_sides(const Side& a, const Side& b, bool giving, Side& out) {
    // An empty side adds nothing, so the other is copied whole.
    if (!a.any || !b.any) {
        out = a.any ? a : b;
        return;
    }
    out.any = true;
    out.least_weight = std::min(a.least_weight, b.least_weight);
    out.most_weight = std::max(a.most_weight, b.most_weight);
    out.least_item = std::min(a.least_item, b.least_item);
    out.most_item = std::max(a.most_item, b.most_item);
    // Givers keep minima and receivers maxima, so a receiver's extreme minus a giver's extreme is
    // at least the difference of any pair of their items.
    if (giving) {
        out.p = std::min(a.p, b.p);
        out.q = std::min(a.q, b.q);
        out.k = std::min(a.k, b.k);
        merge_giving(a.by_p, b.by_p, out.by_p);
        merge_giving(a.by_q, b.by_q, out.by_q);
    } else {
        out.p = std::max(a.p, b.p);
        out.q = std::max(a.q, b.q);
        out.k = std::max(a.k, b.k);
        merge_receiving(a.by_p, b.by_p, out.by_p);
        merge_receiving(a.by_q, b.by_q, out.by_q);
    }
}

// Adds one item to a side being summed up from a leaf's items, taken in
// the order of their numbers.
void add_item(Side& side, bool giving, int item, std::int64_t weight, Wide p, Wide q, Wide k) {
    // The first item sets every extreme; later items widen them.
    if (!side.any) {
        side = Side{};
        side.any = true;
        side.least_weight = side.most_weight = weight;
        side.least_item = side.most_item = item;
        side.p = p;
        side.q = q;
        side.k = k;
    } else {
        side.least_weight = std::min(side.least_weight, weight);
        side.most_weight = std::max(side.most_weight, weight);
        side.least_item = std::min(side.least_item, item);
        side.most_item = std::max(side.most_item, item);
        side.p = giving ? std::min(side.p, p) : std::max(side.p, p);
        side.q = giving ? std::min(side.q, q) : std::max(side.q, q);
        side.k = giving ? std::min(side.k, k) : std::max(side.k, k);
    }
    // The item joins each front as a one-point front, under the same staircase and cap rules as
    // two nodes' fronts. merged is fully rewritten by capped each time, so reusing it carries
    // nothing over.
    Front one;
    one.count = 1;
    one.item[0] = item;
    one.key[0] = p;
    Front merged;
    (giving ? merge_giving : merge_receiving)(side.by_p, one, merged);
    side.by_p = merged;
    one.key[0] = q;
    (giving ? merge_giving : merge_receiving)(side.by_q, one, merged);
    side.by_q = merged;
}

} // namespace

TransferIndex::TransferIndex(const Solution& solution) : instance_(&solution.instance()) {
    const Instance& instance = *instance_;
    // Every item is ordered, not just a leading share. leaf_of_ maps an item number to the leaf
    // that holds its position.
    order_.resize(static_cast<std::size_t>(instance.item_count));
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        return instance.weights[static_cast<std::size_t>(a)] <
               instance.weights[static_cast<std::size_t>(b)];
    });
    leaf_of_.assign(order_.size(), 0);
    for (std::size_t k = 0; k < order_.size(); ++k) {
        leaf_of_[static_cast<std::size_t>(order_[k])] = k / kLeafItems;
    }
    // The leaf count is rounded up, so a last, partial leaf holds the remaining items.
    const std::size_t leaves = (order_.size() + kLeafItems - 1) / kLeafItems;
    while (leaves_ < leaves) {
        leaves_ *= 2;
    }
    std::int64_t least = 0;
    std::int64_t most = 0;
    bool any = false;
    // This is the profit spread over items with a positive limit. A transfer that takes a load
    // within capacity past it pays at least penalty * 1, so it can gain only if two profits differ
    // by more than the penalty.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (instance.limits[i] > 0) {
            least = any ? std::min(least, instance.profits[i]) : instance.profits[i];
            most = any ? std::max(most, instance.profits[i]) : instance.profits[i];
            any = true;
        }
    }
    paying_may_gain_ = Wide{most} - least > instance.penalty;
    can_give_.assign(order_.size(), 0);
    can_receive_.assign(order_.size(), 0);
    // Leaves past the last real leaf keep a default Node.
    tree_.assign(2 * leaves_, Node{});
    for (std::size_t leaf = 0; leaf < leaves; ++leaf) {
        sum_leaf(solution, leaf);
    }
    // Nodes are pulled bottom up, children before parents, down to the root 1.
    for (std::size_t node = leaves_; node-- > 1;) {
        pull(node);
    }
}

void TransferIndex::sum_leaf(const Solution& solution, std::size_t leaf) {
    const Instance& instance = *instance_;
    Node& node = tree_[leaves_ + leaf];
    // The leaf is summed afresh, because fronts and extremes can only take points in, never drop
    // one.
    node = Node{};
    const std::size_t from = leaf * kLeafItems;
    const std::size_t to = std::min(from + kLeafItems, order_.size());
    // By number, as the fronts keep them.
    std::array<std::size_t, kLeafItems> positions{};
    // Insertion sort of the leaf's positions by item number; a leaf holds at most kLeafItems of
    // them.
    std::iota(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(to - from), from);
    for (std::size_t k = 1; k < to - from; ++k) {
        for (std::size_t m = k; m > 0 && order_[positions[m]] < order_[positions[m - 1]]; --m) {
            std::swap(positions[m], positions[m - 1]);
        }
    }
    for (std::size_t k = 0; k < to - from; ++k) {
        const std::size_t position = positions[k];
        const int item = order_[position];
        const auto i = static_cast<std::size_t>(item);
        // Both flags are indexed by position in order_, so leaf_pairs reads them straight from the
        // leaf's range.
        can_give_[position] = TransferUnit::can_give(solution, item) ? 1 : 0;
        can_receive_[position] = TransferUnit::can_receive(solution, item) ? 1 : 0;
        const std::int64_t w = instance.weights[i];
        const Wide p = instance.profits[i];
        const Wide q = p - w;
        // cppcheck-suppress redundantAssignment ; p is read above, not overwritten
        const Wide key = p - Wide{instance.penalty} * w;
        if (can_give_[position] != 0) {
            add_item(node.give, true, item, w, p, q, key);
        }
        if (can_receive_[position] != 0) {
            add_item(node.receive, false, item, w, p, q, key);
        }
    }
}

void TransferIndex::pull(std::size_t node) {
    const Node& left = tree_[2 * node];
    const Node& right = tree_[2 * node + 1];
    Node& into = tree_[node];
    merge_sides(left.give, right.give, true, into.give);
    merge_sides(left.receive, right.receive, false, into.receive);
}

void TransferIndex::changed(const Solution& solution, int item) {
    const std::size_t leaf = leaf_of_[static_cast<std::size_t>(item)];
    sum_leaf(solution, leaf);
    // Every item has a leaf, so any item is accepted. The leaf is rebuilt whole, then each
    // ancestor up to the root.
    for (std::size_t node = (leaves_ + leaf) / 2; node >= 1; node /= 2) {
        pull(node);
    }
}

// One search: the best transfer found so far and what bounds the rest.
struct TransferIndex::Search {
    const TransferIndex& index;
    const Solution& solution;
    std::int64_t t = 0; // capacity - W
    Wide within = 0;    // penalty * max(-t, 0), added to every gain of a load within
    Wide past = 0;      // penalty * max(t, 0), added to every gain past the capacity
    Totals totals{};
    std::int64_t F = 0;
    // Starts at 0, so only a strictly positive gain is ever taken.
    std::int64_t best_gain = 0;
    std::optional<Transfer> best{};

    // The most any transfer from a giver of `a` to a receiver of `b` gains.
    std::optional<Wide> bound(const Node& a, const Node& b) const {
        const Side& give = a.give;
        const Side& receive = b.receive;
        // No giver numbered below a receiver means no transfer with j > i between these nodes.
        if (!give.any || !receive.any || give.least_item >= receive.most_item) {
            return std::nullopt;
        }
        const Wide penalty = index.instance_->penalty;
        // least and most bound the weight change d = w_j - w_i of any pair.
        const std::int64_t least = receive.least_weight - give.most_weight;
        const std::int64_t most = receive.most_weight - give.least_weight;
        // A pair stays within capacity when d <= t, and its gain is then p_j - p_i + within. Since
        // p_j - p_i = (q_j - q_i) + d with d <= min(t, most), the q extremes give a second bound,
        // and the lower of the two holds.
        const Wide reach = std::min<std::int64_t>(t, most);
        std::optional<Wide> bound;
        // Cheap first, from the extremes alone; the fronts only where that
        // does not settle it.
        if (least <= t) {
            const Wide cheap = std::min(receive.p - give.p, receive.q - give.q + reach) + within;
            if (!settled(cheap)) {
                // Unlike the extremes, the fronts pair a giver only with receivers numbered after
                // it.
                const auto by_p = best_difference(give.by_p, receive.by_p);
                const auto by_q = best_difference(give.by_q, receive.by_q);
                if (by_p && by_q) {
                    bound = std::min(*by_p, *by_q + reach) + within;
                }
            } else {
                bound = cheap;
            }
        }
        // Within the capacity, a transfer past it gains only where two profits
        // differ by more than the penalty, which on most instances none do.
        if (most > t && (t < 0 || index.paying_may_gain_)) {
            const Wide over = std::max<std::int64_t>(t + 1, least);
            const Wide paying =
                std::min(receive.k - give.k, receive.p - give.p - penalty * over) + past;
            // A pair of nodes may hold transfers of both kinds, so the larger bound is kept.
            bound = bound ? std::max(*bound, paying) : paying;
        }
        return bound;
    }

    // True when no pair bounded by `bound` could replace the best found.
    bool settled(Wide bound) const { return bound < Wide{best_gain}; }

    bool pruned(const std::optional<Wide>& bound, const Node& a, const Node& b) const {
        // With no best yet, a bound of 0 can yield no positive gain, so the pair is pruned.
        if (!bound || *bound < Wide{best_gain}) {
            return true;
        }
        if (*bound > Wide{best_gain}) {
            return false;
        }
        // An equal gain replaces the best only from a lower pair.
        return !best || !precedes(a.give.least_item, b.receive.least_item);
    }

    bool precedes(int from, int to) const {
        return from < best->from || (from == best->from && to < best->to);
    }

    void leaf_pairs(std::size_t a, std::size_t b) {
        const Instance& instance = *index.instance_;
        const std::size_t size = index.order_.size();
        const std::size_t a_from = a * kLeafItems;
        const std::size_t b_from = b * kLeafItems;
        // Exact gains over every giver of leaf a and every receiver of leaf b. The giver's removal
        // is applied once and reused for each receiver.
        for (std::size_t x = a_from; x < std::min(a_from + kLeafItems, size); ++x) {
            if (index.can_give_[x] == 0) {
                continue;
            }
            const int from = index.order_[x];
            const Totals given = TransferUnit::after_giving(instance, totals, from);
            for (std::size_t y = b_from; y < std::min(b_from + kLeafItems, size); ++y) {
                const int to = index.order_[y];
                if (index.can_receive_[y] == 0 || to <= from) {
                    continue;
                }
                const std::int64_t gain =
                    objective_of(instance, TransferUnit::after_receiving(instance, given, to)) - F;
                // Equal gains go to the lower giver, then the lower receiver, which is the order
                // of the plain scan.
                if (gain > best_gain || (best && gain == best_gain && precedes(from, to))) {
                    best_gain = gain;
                    best = Transfer{from, to};
                }
            }
        }
    }

    void visit(std::size_t a, std::size_t b) {
        ++index.visits_;
        // Both nodes sit at the same depth, so when a is a leaf, b is one too.
        if (a >= index.leaves_) {
            leaf_pairs(a - index.leaves_, b - index.leaves_);
            return;
        }
        struct Pair {
            std::optional<Wide> bound;
            std::size_t a;
            std::size_t b;
        };
        std::array<Pair, 4> pairs{};
        std::size_t count = 0;
        // Children of a as givers meet children of b as receivers, including a node against
        // itself, whose items can transfer among themselves.
        for (const std::size_t x : {2 * a, 2 * a + 1}) {
            for (const std::size_t y : {2 * b, 2 * b + 1}) {
                const std::optional<Wide> most = bound(index.tree_[x], index.tree_[y]);
                if (!pruned(most, index.tree_[x], index.tree_[y])) {
                    pairs[count++] = {most, x, y};
                }
            }
        }
        // The most promising first, the lowest pair among equals, so that the
        // best is found early and bounds the rest.
        const auto before = [&](const Pair& u, const Pair& v) {
            if (*u.bound != *v.bound) {
                return *u.bound > *v.bound;
            }
            const Node& nu = index.tree_[u.a];
            const Node& nv = index.tree_[v.a];
            if (nu.give.least_item != nv.give.least_item) {
                return nu.give.least_item < nv.give.least_item;
            }
            return index.tree_[u.b].receive.least_item < index.tree_[v.b].receive.least_item;
        };
        // Four at most: put in order by insertion.
        for (std::size_t k = 1; k < count; ++k) {
            for (std::size_t m = k; m > 0 && before(pairs[m], pairs[m - 1]); --m) {
                std::swap(pairs[m], pairs[m - 1]);
            }
        }
        for (std::size_t k = 0; k < count; ++k) {
            const Pair& pair = pairs[k];
            // Each pair is checked again, because earlier visits may have raised best_gain.
            if (!pruned(pair.bound, index.tree_[pair.a], index.tree_[pair.b])) {
                visit(pair.a, pair.b);
            }
        }
    }
};

std::optional<Transfer> TransferIndex::best(const Solution& solution) const {
    const Instance& instance = *instance_;
    const std::int64_t t = instance.capacity - solution.weight();
    const Wide penalty = instance.penalty;
    Search search{*this,
                  solution,
                  t,
                  penalty * std::max<std::int64_t>(-t, 0),
                  penalty * std::max<std::int64_t>(t, 0),
                  solution.totals(),
                  solution.objective(),
                  0,
                  std::nullopt};
    // visits_ counts the node pairs this call visits.
    visits_ = 0;
    const Node& root = tree_[1];
    // The root against itself covers every pair of items.
    if (!search.pruned(search.bound(root, root), root, root)) {
        search.visit(1, 1);
    }
    return search.best;
}

} // namespace knapsack
