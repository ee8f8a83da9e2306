#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace knapsack {

// Whether a difference between variants of a search is more than noise: the
// rank tests studies of heuristics use, the correction for testing many pairs
// at once and the effect size printed beside every p-value. Their figures are
// those of scipy.stats (wilcoxon with zero_method "wilcox" and no continuity
// correction, friedmanchisquare), which the tests check them against.

struct WilcoxonResult {
    double statistic = 0;  // the smaller of the two rank sums
    double p_value = 1;    // two-sided
    std::size_t count = 0; // the nonzero differences ranked
    bool exact = false;    // from the exact null distribution, not the normal one
};

// The two-sided Wilcoxon signed-rank test on the paired differences a[i] -
// b[i], zero differences dropped. The exact null distribution when none was
// dropped, no two |differences| tie and at most 50 remain; otherwise the
// normal approximation with the tie correction and no continuity correction.
// When every difference is zero: statistic 0, p-value 1. Throws
// std::invalid_argument when a and b differ in length.
WilcoxonResult wilcoxon_signed_rank(std::span<const double> a, std::span<const double> b);

// Holm's step-down adjusted p-values, in the order given: each at least the
// one of any smaller p-value, none above 1.
std::vector<double> holm(std::span<const double> p_values);

// Vargha and Delaney's A12: the share of the pairs (a_i, b_j) with a_i > b_j,
// ties counting half; 0.5 when either sample is empty.
double a12(std::span<const double> a, std::span<const double> b);

struct FriedmanResult {
    double statistic = 0; // chi-square, corrected for ties
    double p_value = 1;   // from the chi-squared distribution with k - 1 degrees of freedom
    // Each variant's rank averaged over the blocks, rank 1 the highest value
    // of a block, tied values sharing their average rank.
    std::vector<double> average_ranks;
};

// The Friedman test on blocks (one row per instance, one value per variant,
// every row as long). None with fewer than 3 variants or no row. When every
// row is tied throughout, nothing tells the variants apart: statistic 0,
// p-value 1. Throws std::invalid_argument when the rows differ in length.
std::optional<FriedmanResult> friedman(const std::vector<std::vector<double>>& blocks);

} // namespace knapsack
