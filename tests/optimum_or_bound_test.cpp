#include "instances/exact_optimum.hpp"
#include "instances/instance_classes.hpp"
#include "instances/linear_bound.hpp"
#include "instances/optimum_or_bound.hpp"
#include "instances/solver_optimum.hpp"
#include "model/evaluation.hpp"
#include "support/glpk_optimum.hpp"

#include <gtest/gtest.h>

namespace knapsack {
namespace {

constexpr const char* kNoSolver =
    "this build has no CBC (Debian package coinor-libcbc-dev, option KNAPSACK_WITH_CBC)";

Instance class_instance(InstanceClass c, std::uint32_t seed, int n, std::int64_t range) {
    ClassSettings settings{n, range, 5, 10, {CapacityRule::Kind::share, 0, 1, 2, "0.5"}, true};
    return generate_class_instance(c, seed, settings);
}

// Every class at 20 items (where glpsol, too, is quick), each also with overfilling made to pay: a
// light item worth more per unit than the penalty, of more units than fit, and a heavy one that
// alone passes the capacity by a unit, worth twice the penalty.
std::vector<Instance> instances_of_every_class() {
    std::vector<Instance> instances;
    for (const InstanceClass c : kInstanceClasses) {
        Instance base = class_instance(c, 1, 20, 1000);
        // A weightless item, which every optimum takes whole and the solver
        // never sees: its profit must still be counted.
        base.weights[1] = 0;
        base = make_instance(base.weights, base.profits, base.limits, base.capacity);
        instances.push_back(base);
        for (const auto& [weight, limit] :
             {std::pair<std::int64_t, std::int64_t>{1, base.capacity + 5},
              {base.capacity + 1, 1}}) {
            Instance changed = base;
            changed.weights[0] = weight;
            changed.limits[0] = limit;
            changed =
                make_instance(changed.weights, changed.profits, changed.limits, base.capacity);
            changed.profits[0] = 2 * changed.penalty; // the penalty follows the weights alone
            instances.push_back(changed);
        }
    }
    return instances;
}

std::int64_t objective(const Instance& inst, const Quantities& q) {
    for (std::size_t i = 0; i < q.size(); ++i) {
        EXPECT_TRUE(q[i] >= 0 && q[i] <= inst.limits[i]) << "item " << i;
    }
    return objective_of(inst, totals_of(inst, q));
}

TEST(LinearBound, HandWorkedCases) {
    // The second item fills the last 2 units in part: 3 + floor(4 * 2/3).
    EXPECT_EQ(linear_bound(make_instance({2, 3}, {3, 4}, {1, 1}, 4)).value, 5);
    EXPECT_FALSE(linear_bound(make_instance({2, 3}, {3, 4}, {1, 1}, 4)).integral);
    // The first item fills the knapsack exactly: the relaxation's solution is whole.
    const LinearBound exact = linear_bound(make_instance({2, 3}, {6, 6}, {2, 2}, 4));
    EXPECT_EQ(exact.value, 12);
    EXPECT_TRUE(exact.integral);
    // Penalty 13: the light item is taken whole past the capacity (300 - 13),
    // the weightless one whole (14), the other not at all.
    EXPECT_EQ(linear_bound(make_instance({1, 10, 0}, {100, 10, 7}, {3, 1, 2}, 2)).value, 301);
    // A capacity of -3: the empty knapsack already pays 3 * 4; the precious
    // item pays off even so, the other does not.
    EXPECT_EQ(linear_bound(make_instance({1, 2}, {50, 3}, {2, 1}, -3)).value, 100 - 5 * 4);
    // Penalty 3 and an item worth 4 per unit, the least that pays past the
    // capacity: both units, 8 - 3, where the exact optimum is 5 too.
    const Instance barely = make_instance({1, 1}, {4, 1}, {2, 1}, 1);
    ASSERT_EQ(barely.penalty, 3);
    EXPECT_EQ(linear_bound(barely).value, 5);
    EXPECT_EQ(exact_optimum(barely).objective, 5);
    // Products past 64 bits: the second item is worth a hair more per unit
    // (so goes first), the first fills 2^31 + 1 of its 2^32.
    constexpr std::int64_t k32 = std::int64_t{1} << 32;
    constexpr std::int64_t k40 = std::int64_t{1} << 40;
    const Instance wide = make_instance({k32, k32 - 1}, {k40, k40 - 1}, {1, 1}, k32 + k32 / 2);
    EXPECT_EQ(linear_bound(wide).value, k40 + k40 / 2 + 255);
}

TEST(LinearBound, NeverBelowTheOptimumAndEqualToItWhereIntegral) {
    std::vector<Instance> instances = instances_of_every_class();
    for (const InstanceClass c : kInstanceClasses) {
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            instances.push_back(generate_class_instance(c, seed)); // 50 items, capacity 100
        }
    }
    for (std::size_t k = 0; k < instances.size(); ++k) {
        SCOPED_TRACE(k);
        const LinearBound bound = linear_bound(instances[k]);
        const std::int64_t optimum = exact_optimum(instances[k]).objective;
        EXPECT_GE(bound.value, optimum);
        if (bound.integral) {
            EXPECT_EQ(bound.value, optimum);
        }
    }
}

TEST(SolverOptimum, AgreesWithTheDynamicProgramAndGlpkInSilence) {
    if (!solver_available()) {
        GTEST_SKIP() << kNoSolver;
    }
    const std::vector<Instance> instances = instances_of_every_class();
    bool glpk_missing = false;
    for (std::size_t k = 0; k < instances.size(); ++k) {
        SCOPED_TRACE(k);
        const Instance& inst = instances[k];
        const Optimum exact = exact_optimum(inst);
        EXPECT_EQ(exact.objective > exact.feasible_profit, k % 3 != 0) << "overfilling pays";
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const SolverResult solved = solver_optimum(inst, 60, linear_bound(inst).value);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(solved.proven);
        ASSERT_TRUE(solved.found);
        EXPECT_EQ(*solved.found, exact.objective);
        EXPECT_EQ(objective(inst, solved.quantities), exact.objective);
        const std::optional<std::int64_t> glpk = testing::glpk_optimum(inst);
        glpk_missing = !glpk;
        if (glpk) {
            EXPECT_EQ(*glpk, exact.objective);
        }
    }
    if (glpk_missing) {
        GTEST_SKIP() << "glpsol (Debian package glpk-utils) is not installed: checked against "
                        "the dynamic program alone";
    }
}

// The almost strongly correlated instance below takes the solver about 40 s
// to prove; stopped after 1 s it has a solution and a bound, both valid.
TEST(SolverOptimum, StopsAtItsTimeLimitWithAValidBound) {
    if (!solver_available()) {
        GTEST_SKIP() << kNoSolver;
    }
    const Instance inst = class_instance(InstanceClass::almost_strongly_correlated, 3, 100, 1000);
    const std::int64_t optimum = exact_optimum(inst).objective;
    const std::int64_t linear = linear_bound(inst).value;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const SolverResult stopped = solver_optimum(inst, 1.0, linear);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(stopped.proven);
    ASSERT_TRUE(stopped.found && stopped.bound);
    EXPECT_LE(*stopped.found, optimum);
    EXPECT_EQ(objective(inst, stopped.quantities), *stopped.found);
    EXPECT_GE(*stopped.bound, optimum);
    EXPECT_LE(*stopped.bound, linear) << "a search's bound beats the relaxation's";
}

TEST(OptimumOrBound, TakesTheCheapestProofAndOtherwiseABound) {
    const OptimumOrBound integral = optimum_or_bound(make_instance({2, 3}, {6, 6}, {2, 2}, 4), 0);
    EXPECT_TRUE(integral.proven && integral.value == 12 && integral.best_found == 12);
    EXPECT_EQ(integral.source, OptimumSource::linear_bound);

    const Instance small = class_instance(InstanceClass::strongly_correlated, 2, 30, 1000);
    const OptimumOrBound exact = optimum_or_bound(small, 0);
    EXPECT_TRUE(exact.proven);
    EXPECT_EQ(exact.source, OptimumSource::dynamic_program);
    EXPECT_EQ(exact.value, exact_optimum(small).objective);
    EXPECT_EQ(exact.linear_bound, linear_bound(small).value);

    const Instance large = class_instance(InstanceClass::uncorrelated, 1, 1000, 1000);
    EXPECT_FALSE(dynamic_program_fits(large));
    const OptimumOrBound bound = optimum_or_bound(large, 0); // no time for the solver
    EXPECT_FALSE(bound.proven || bound.best_found);
    EXPECT_EQ(bound.value, bound.linear_bound);
    EXPECT_EQ(bound.source, OptimumSource::linear_bound);
    EXPECT_TRUE(stated_optimum_contradicts(bound, bound.value + 1));
    EXPECT_FALSE(stated_optimum_contradicts(bound, bound.value - 1000));
    EXPECT_FALSE(stated_optimum_contradicts(exact, exact.value));
    EXPECT_TRUE(stated_optimum_contradicts(exact, exact.value - 1));

    if (!solver_available()) {
        GTEST_SKIP() << kNoSolver;
    }
    const OptimumOrBound solved = optimum_or_bound(large, kSolverSeconds);
    EXPECT_TRUE(solved.proven);
    EXPECT_EQ(solved.source, OptimumSource::solver);
    EXPECT_LE(solved.value, solved.linear_bound);
    EXPECT_EQ(solved.best_found, solved.value);
    // Past 2^50 the solver's doubles are not trusted with a proof.
    const Instance huge = make_instance({3, 5}, {std::int64_t{1} << 49, 7}, {3, 1}, 4);
    EXPECT_FALSE(solver_optimum(huge, kSolverSeconds, linear_bound(huge).value).found);
    // Unproven, a solution found rules out a lower stated optimum.
    OptimumOrBound unproven = solved;
    unproven.proven = false;
    unproven.value += 10;
    EXPECT_TRUE(stated_optimum_contradicts(unproven, solved.value - 1));
    EXPECT_FALSE(stated_optimum_contradicts(unproven, solved.value + 5));
}

} // namespace
} // namespace knapsack
