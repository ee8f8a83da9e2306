// The indexes that find the descents' moves at scale make exactly the moves
// of the plain scans, pass by pass, on instances of every class and of
// awkward shapes; and the VND and VNS built on them end where the plain ones
// do. The oracle here tries every move and sums the solution afresh.
#include "instances/instance_classes.hpp"
#include "model/evaluation.hpp"
#include "model/random.hpp"
#include "search/descents.hpp"
#include "search/indexed_solution.hpp"
#include "search/shakes.hpp"
#include "search/vnd.hpp"
#include "search/vns.hpp"
#include "support/scanned_moves.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <optional>

namespace knapsack {
namespace {

using testing::scanned_one_unit;
using testing::scanned_transfer;

// Both descents pass by pass from `start`, the indexes against the scans.
void expect_same_passes(const Instance& instance, const Quantities& start, int m) {
    IndexedSolution indexed(Solution(instance, start), m);
    for (int pass = 0;; ++pass) {
        const auto expected = scanned_one_unit(indexed.solution(), m);
        const auto found = indexed.best_one_unit();
        ASSERT_EQ(expected.has_value(), found.has_value()) << "one-unit pass " << pass;
        if (!found) {
            break;
        }
        ASSERT_EQ(found->item, expected->item) << "one-unit pass " << pass;
        ASSERT_EQ(found->delta, expected->delta) << "one-unit pass " << pass;
        indexed.change_quantity(found->item, found->delta);
    }
    for (int pass = 0;; ++pass) {
        const auto expected = scanned_transfer(indexed.solution());
        const auto found = indexed.best_transfer();
        ASSERT_EQ(expected.has_value(), found.has_value()) << "transfer pass " << pass;
        if (!found) {
            break;
        }
        ASSERT_EQ(found->from, expected->from) << "transfer pass " << pass;
        ASSERT_EQ(found->to, expected->to) << "transfer pass " << pass;
        indexed.change_quantity(found->from, -1);
        indexed.change_quantity(found->to, +1);
    }
    EXPECT_TRUE(testing::describes(indexed.solution()));
}

ClassSettings field(int n, std::int64_t range, std::int64_t least, std::int64_t most) {
    ClassSettings settings;
    settings.item_count = n;
    settings.range = range;
    settings.least_limit = least;
    settings.most_limit = most;
    settings.capacity.kind = CapacityRule::Kind::share;
    settings.keyed = true;
    return settings;
}

TEST(IndexedMoves, SameAsTheScansOnEveryClass) {
    for (const InstanceClass c : kInstanceClasses) {
        for (const int n : {2, 3, 17, 120, 300}) {
            for (const std::int64_t range : {10, 1000}) {
                const Instance instance = generate_class_instance(c, static_cast<std::uint32_t>(n),
                                                                  field(n, range, 1, 10));
                Rng rng(static_cast<std::uint32_t>(n * 7 + range));
                const Solution start = random_solution(rng, instance);
                SCOPED_TRACE(std::string(class_name(c)) + " n=" + std::to_string(n));
                expect_same_passes(instance, start.quantities(), scan_length(n, 0.8));
                expect_same_passes(instance, start.quantities(), n);
            }
        }
    }
}

// Limits of 0, items heavier than the knapsack, a start far over it, equal
// gains everywhere, negative profits, gains far beyond 32 bits, and profits
// that fall or rise with the item, where every item of a subtree stands on
// its fronts and the fronts must be cut down to their size without ceasing
// to bound.
TEST(IndexedMoves, SameAsTheScansOnAwkwardShapes) {
    Rng rng(2026);
    const auto draw = [&](std::int64_t low, std::int64_t high) {
        return low + random_below(rng, high - low + 1);
    };
    for (int trial = 0; trial < 320; ++trial) {
        const int shape = trial % 8;
        const int n = static_cast<int>(draw(2, trial < 260 ? 40 : 220));
        std::vector<std::int64_t> w(static_cast<std::size_t>(n));
        std::vector<std::int64_t> p(w.size());
        std::vector<std::int64_t> m(w.size());
        for (std::size_t i = 0; i < w.size(); ++i) {
            w[i] = shape == 3 ? 4 : draw(0, shape == 5 ? 300'000 : 30);
            const auto place = static_cast<std::int64_t>(i);
            p[i] = shape == 3   ? 9
                   : shape == 4 ? draw(-40, 40)
                   : shape == 5 ? draw(1, 2'000'000'000)
                   : shape == 6 ? 3 * (n - place) + draw(0, 2)
                   : shape == 7 ? 3 * place + draw(0, 2)
                                : draw(1, 30);
            m[i] = shape == 0 ? draw(0, 2) : draw(1, shape == 5 ? 30 : 6);
        }
        const std::int64_t total = max_total_weight(w, m);
        const std::int64_t capacity = shape == 1 ? draw(0, 5) : draw(0, total);
        const Instance instance = make_instance(w, p, m, capacity);
        ASSERT_TRUE(sums_fit(instance.weights, instance.profits, instance.limits, instance.capacity,
                             INT64_MAX));
        Quantities start(w.size());
        for (std::size_t i = 0; i < start.size(); ++i) {
            start[i] = shape == 2 ? m[i] : draw(0, m[i]);
        }
        SCOPED_TRACE("trial " + std::to_string(trial) + " shape " + std::to_string(shape));
        expect_same_passes(instance, start, static_cast<int>(draw(0, n)));
    }
}

// The index follows any change, not only the descents' own moves: the VNS
// shakes and takes starts back.
TEST(IndexedMoves, FollowShakesAndTakingBack) {
    const Instance instance =
        generate_class_instance(InstanceClass::weakly_correlated, 5, field(200, 100, 0, 3));
    Rng rng(9);
    IndexedSolution indexed(random_solution(rng, instance), 160);
    const Quantities marked = indexed.solution().quantities();
    indexed.mark();
    for (int k = 0; k < 300; ++k) {
        indexed.shake(k % 2 + 1, rng);
        if (k % 50 == 0) {
            ASSERT_EQ(indexed.best_transfer().has_value(),
                      scanned_transfer(indexed.solution()).has_value());
        }
    }
    Output sink = Output::discarding();
    vnd(indexed, sink);
    indexed.undo();
    EXPECT_EQ(indexed.solution().quantities(), marked);
    EXPECT_TRUE(testing::describes(indexed.solution()));
    expect_same_passes(instance, indexed.solution().quantities(), 160);
}

// A few instances of 2,000 items: the first transfer passes from a random
// start's one-unit optimum, pass by pass.
TEST(IndexedMoves, SameAsTheScansAtTwoThousandItems) {
    for (const InstanceClass c :
         {InstanceClass::uncorrelated, InstanceClass::almost_strongly_correlated}) {
        const Instance instance = generate_class_instance(c, 2, field(2000, 1000, 5, 10));
        Rng rng(3);
        IndexedSolution indexed(random_solution(rng, instance), 1600);
        Output sink = Output::discarding();
        descent_1opt(indexed, sink);
        for (int pass = 0; pass < 40; ++pass) {
            const auto expected = scanned_transfer(indexed.solution());
            const auto found = indexed.best_transfer();
            ASSERT_EQ(expected.has_value(), found.has_value()) << class_name(c) << pass;
            if (!found) {
                break;
            }
            ASSERT_EQ(found->from, expected->from) << class_name(c) << " pass " << pass;
            ASSERT_EQ(found->to, expected->to) << class_name(c) << " pass " << pass;
            indexed.change_quantity(found->from, -1);
            indexed.change_quantity(found->to, +1);
        }
    }
}

// The plain VND of the scans, composed here as the menu's option 2 runs it.
Solution plain_vnd(Solution s, double fraction) {
    Output sink = Output::discarding();
    std::int64_t best = s.objective();
    for (int k = 1; k <= 2;) {
        if (k == 1) {
            descent_1opt(s, sink, fraction);
        } else {
            descent_2opt(s, sink);
        }
        k = s.objective() > best ? 1 : k + 1;
        best = std::max(best, s.objective());
    }
    return s;
}

TEST(IndexedMoves, VndAndVnsEndWhereThePlainOnesDo) {
    for (const InstanceClass c : kInstanceClasses) {
        const Instance instance =
            generate_class_instance(c, 3, field(kIndexedFrom + 40, 1000, 5, 10));
        ASSERT_TRUE(uses_indexes(instance));
        Rng rng(11);
        const Solution start = random_solution(rng, instance);
        Solution fast = start;
        Output sink = Output::discarding();
        vnd(fast, sink, SearchSettings{0.6, 2});
        const Solution plain = plain_vnd(start, 0.6);
        EXPECT_EQ(fast.quantities(), plain.quantities()) << class_name(c);

        // The VNS: shakes drawn alike, every start descended, kept when better.
        Rng fast_rng(5);
        Rng plain_rng(5);
        Solution incumbent = plain;
        vns(fast, sink, fast_rng, VnsStop::after_cycles(40));
        for (int cycle = 0; cycle < 40; ++cycle) {
            for (int k = 1; k <= 2;) {
                Solution copy = incumbent;
                k == 1 ? shake_single(copy, plain_rng) : shake_pair(copy, plain_rng);
                copy = plain_vnd(copy, 0.8);
                if (copy.objective() > incumbent.objective()) {
                    incumbent = copy;
                    k = 1;
                } else {
                    ++k;
                }
            }
        }
        EXPECT_EQ(fast.quantities(), incumbent.quantities()) << class_name(c);
        EXPECT_EQ(fast_rng(), plain_rng()) << "the same draws";
    }
}

} // namespace
} // namespace knapsack
