/*
 * Checks the rank statistics against hand-worked cases, against brute-force recomputations (Holm's
 * step-down decisions, A12 by counting every pair) and against scipy run in a separate Python
 * process. For scipy, each case goes as one line of cases.txt: W lines carry a Wilcoxon case,
 * marked exact or approx, with its size and both samples; F lines carry a Friedman case with k and
 * n. This code's results are kept in maps by case name, then the oracle's lines of name, statistic
 * and p-value are read back and compared by relative difference. The test skips when python3 or
 * scipy is absent.
 */
#include "quality/rank_tests.hpp"
#include "support/run_process.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sstream>

namespace knapsack {
namespace {

using Sample = std::vector<double>;

TEST(RankTests, HandCases) {
    // Identical samples leave no nonzero difference, so count 0, statistic 0 and p-value 1.
    const WilcoxonResult same = wilcoxon_signed_rank(Sample{3, 4, 5}, Sample{3, 4, 5});
    EXPECT_EQ(same.statistic, 0);
    EXPECT_EQ(same.p_value, 1);
    EXPECT_EQ(same.count, 0U);
    // Five positive differences: only the empty subset and its complement are
    // as extreme, 2 of the 2^5 sign patterns.
    const WilcoxonResult five = wilcoxon_signed_rank(Sample{2, 4, 6, 8, 10}, Sample{1, 2, 3, 4, 5});
    EXPECT_TRUE(five.exact);
    EXPECT_EQ(five.statistic, 0);
    EXPECT_DOUBLE_EQ(five.p_value, 0.0625);
    // Rank sums 3 and 3, the middle of the distribution: both tails above a half.
    EXPECT_EQ(wilcoxon_signed_rank(Sample{1, 2, -3}, Sample{0, 0, 0}).p_value, 1);
    // A sample against itself balances every win by a loss and counts ties as half, giving 0.5.
    EXPECT_EQ(a12(Sample{1, 2, 2, 7}, Sample{1, 2, 2, 7}), 0.5);
    // Sorted 0.005 0.01 0.03 0.04 times 4 3 2 1, then never below an earlier one.
    EXPECT_EQ(holm(Sample{0.01, 0.04, 0.03, 0.005}), (Sample{0.03, 0.06, 0.06, 0.02}));
    // Sorted 0.6 and 0.7 times 2 and 1 give 1.2 and 0.7; capping at 1 and never dropping below the
    // earlier value makes both 1.
    EXPECT_EQ(holm(Sample{0.6, 0.7}), (Sample{1, 1}));
    // This two-by-two table gets no result from friedman.
    EXPECT_FALSE(friedman({{1, 2}, {2, 1}}));
    // Every block is all ties, so each of the three treatments averages rank 2 and nothing
    // differs.
    const std::optional<FriedmanResult> tied = friedman({{4, 4, 4}, {1, 1, 1}});
    EXPECT_EQ(tied->p_value, 1);
    EXPECT_EQ(tied->average_ranks, (Sample{2, 2, 2}));
}

// Holm's procedure as a sequence of decisions: at level alpha it rejects the
// smallest p-values while p_(i) <= alpha / (m - i + 1). The adjusted p-values
// must reject exactly those at every level.
TEST(RankTests, HolmRejectsWhatTheStepDownProcedureRejects) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        Sample p(1 + rng() % 12);
        for (double& value : p) {
            value = static_cast<double>(rng() % 40) / 100; // ties too
        }
        const Sample adjusted = holm(p);
        Sample sorted = p;
        std::sort(sorted.begin(), sorted.end());
        for (const double alpha : {0.01, 0.05, 0.1, 0.2, 0.5}) {
            double threshold = -1; // the largest p-value rejected
            for (std::size_t i = 0; i < sorted.size(); ++i) {
                // With a zero-based i, m - i here is the rule's m - i + 1; e.g. m = 4 tests the
                // smallest p against alpha / 4, and the first failure ends all rejections.
                if (sorted[i] > alpha / static_cast<double>(sorted.size() - i)) {
                    break;
                }
                threshold = sorted[i];
            }
            for (std::size_t i = 0; i < p.size(); ++i) {
                // Comparing by value gives tied p-values the same verdict.
                EXPECT_EQ(adjusted[i] <= alpha, p[i] <= threshold) << round;
            }
        }
    }
}

TEST(RankTests, A12CountsEveryPair) {
    std::mt19937 rng(11);
    for (int round = 0; round < 100; ++round) {
        Sample a(1 + rng() % 9);
        Sample b(1 + rng() % 9);
        for (Sample* s : {&a, &b}) {
            for (double& value : *s) {
                value = static_cast<double>(rng() % 6);
            }
        }
        double wins = 0;
        for (const double x : a) {
            for (const double y : b) {
                // Values 0..5 make ties common, each counted as half a win.
                wins += x > y ? 1 : x == y ? 0.5 : 0;
            }
        }
        EXPECT_NEAR(a12(a, b), wins / static_cast<double>(a.size() * b.size()), 1e-12);
    }
}

double relative(double ours, double theirs) {
    // Exactly equal values give 0 without dividing, which also covers a reference of 0 matched
    // exactly.
    return ours == theirs ? 0 : std::abs(ours - theirs) / std::abs(theirs);
}

// Generated samples of every kind the rules tell apart, checked against
// scipy.stats run by Debian's Python on the same numbers.
TEST(RankTests, AgreeWithScipy) {
    if (!std::filesystem::exists("/usr/bin/python3")) {
        GTEST_SKIP() << "no /usr/bin/python3 (Debian's python3-scipy): scipy's figures unchecked";
    }
    // A fixed seed makes the same cases on every run.
    std::mt19937 rng(2026);
    // Inclusive range: draw(1, 3) gives 1, 2 or 3 as a double.
    auto draw = [&](int low, int high) {
        return static_cast<double>(low +
                                   static_cast<int>(rng() % static_cast<unsigned>(high - low + 1)));
    };
    std::ostringstream cases;
    std::size_t written = 0;
    std::map<std::string, WilcoxonResult> ours;
    // Differences d: b is a base value, a = b + d.
    auto paired = [&](const std::string& name, const Sample& d) {
        Sample a;
        Sample b;
        for (const double x : d) {
            b.push_back(draw(1000, 5000));
            a.push_back(b.back() + x);
        }
        // Stored before the count check, so all-zero cases such as "equal" can still be checked
        // below.
        const WilcoxonResult result = ours[name] = wilcoxon_signed_rank(a, b);
        if (result.count == 0) {
            return; // scipy refuses all-zero differences
        }
        ++written;
        // One line: W, name, exact or approx, n, then the n values of a followed by the n values
        // of b.
        cases << "W " << name << (result.exact ? " exact " : " approx ") << d.size();
        for (const Sample* s : {&a, &b}) {
            for (const double x : *s) {
                cases << ' ' << x;
            }
        }
        cases << '\n';
    };
    // Untied magnitudes 1..n, each sign positive with the given chance in 100.
    auto untied = [&](std::size_t n, unsigned positive) {
        Sample d(n);
        for (std::size_t i = 0; i < n; ++i) {
            d[i] = static_cast<double>(i + 1) * (rng() % 100 < positive ? 1 : -1);
        }
        std::shuffle(d.begin(), d.end(), rng);
        return d;
    };
    auto drawn = [&](std::size_t n, int low, int high) {
        Sample d(n);
        std::generate(d.begin(), d.end(), [&] { return draw(low, high); });
        return d;
    };
    for (int round = 0; round < 10; ++round) {
        const std::string r = std::to_string(round);
        Sample tied = drawn(20, 1, 3); // magnitudes 1..3, either sign
        Sample zeros = untied(25, 60);
        // Indices 0, 3, ..., 18 flip seven signs; the seven zeroed positions may repeat, hence up
        // to 7.
        for (std::size_t i = 0; i < tied.size(); i += 3) {
            tied[i] = -tied[i];
            zeros[rng() % zeros.size()] = 0; // up to 7 of the 25
        }
        paired("ties" + r, tied);
        paired("zeros" + r, zeros);
        paired("eighty" + r, drawn(80, -12, 15));
        // A single difference from -5..5, which may be 0 and so not sent.
        paired("one" + r, Sample{draw(-5, 5)});
        // Sizes grow from 2 to 11 over the rounds.
        paired("small" + r, untied(2 + static_cast<std::size_t>(round), 70));
        paired("fifty" + r, untied(50, 50 + 4 * static_cast<unsigned>(round)));
        paired("fifty-one" + r, untied(51, 60));
    }
    paired("equal", Sample(12, 0.0));
    // Round 3 gives 50 untied differences, which must get the exact distribution, while 51 must
    // not.
    EXPECT_TRUE(ours["fifty3"].exact);
    EXPECT_FALSE(ours["fifty-one3"].exact);
    EXPECT_EQ(ours["equal"].p_value, 1);

    std::map<std::string, FriedmanResult> ranks;
    auto blocks = [&](const std::string& name, std::size_t k, std::size_t n, int spread) {
        std::vector<Sample> rows(n, Sample(k));
        ++written;
        cases << "F " << name << ' ' << k << ' ' << n;
        for (Sample& row : rows) {
            for (double& x : row) {
                // Halving gives steps of 0.5, so spread 3 yields 0, 0.5, 1 or 1.5 and many ties
                // within a block.
                x = draw(0, spread) / 2;
                cases << ' ' << x;
            }
        }
        cases << '\n';
        ranks[name] = *friedman(rows);
    };
    blocks("three", 3, 10, 3);
    // A single block of four treatments.
    blocks("four-once", 4, 1, 40);
    blocks("five", 5, 30, 1000);
    blocks("six-tied", 6, 8, 2);

    testing::TempDir folder;
    folder.write("cases.txt", cases.str());
    testing::RunOptions options;
    options.program = "/usr/bin/python3";
    options.arguments = {SOURCE_DIR "/tests/stats_oracle.py",
                         (folder.path() / "cases.txt").string()};
    const testing::RunResult scipy = testing::run_process(options);
    // Status 3 is the oracle's report that scipy cannot be imported.
    if (scipy.exit_status == 3) {
        GTEST_SKIP() << "scipy is not installed for /usr/bin/python3: " << scipy.head;
    }
    ASSERT_EQ(scipy.exit_status, 0) << scipy.err;
    std::istringstream lines(scipy.head);
    std::string name;
    double statistic = 0;
    double p = 0;
    double worst = 0;
    std::size_t checked = 0;
    // Each answer line is a name, a statistic and a p-value.
    while (lines >> name >> statistic >> p) {
        ++checked;
        // Names in ours are Wilcoxon cases, whose rank sums must match exactly; any other name is
        // a Friedman case, both figures compared relatively.
        if (ours.count(name) != 0) {
            EXPECT_EQ(ours[name].statistic, statistic) << name;
            EXPECT_LE(relative(ours[name].p_value, p), 1e-9) << name;
            worst = std::max(worst, relative(ours[name].p_value, p));
            continue;
        }
        EXPECT_LE(relative(ranks[name].statistic, statistic), 1e-9) << name;
        EXPECT_LE(relative(ranks[name].p_value, p), 1e-9) << name;
        worst = std::max(
            {worst, relative(ranks[name].statistic, statistic), relative(ranks[name].p_value, p)});
    }
    // One answer per case written, so no case was dropped by either side.
    EXPECT_EQ(checked, written);
    std::printf("largest relative difference from scipy: %.3g over %zu cases\n", worst, checked);
}

} // namespace
} // namespace knapsack
