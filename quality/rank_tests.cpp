#include "quality/rank_tests.hpp"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <stdexcept>

namespace knapsack {

namespace {

// Ranks from 1 in increasing order, tied values sharing the mean of their
// ranks, and the sum over the groups of tied values of t (t^2 - 1), which
// both tests' tie corrections take.
struct Ranking {
    std::vector<double> ranks;
    double ties = 0;
};

Ranking rank_increasing(std::span<const double> values) {
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return values[x] < values[y]; });
    Ranking ranking{std::vector<double>(values.size()), 0};
    std::size_t first = 0;
    while (first < order.size()) {
        std::size_t end = first + 1;
        while (end < order.size() && values[order[end]] == values[order[first]]) {
            ++end;
        }
        // Ranks first + 1 .. end, averaged.
        const double shared = static_cast<double>(first + 1 + end) / 2;
        for (std::size_t i = first; i < end; ++i) {
            ranking.ranks[order[i]] = shared;
        }
        const auto t = static_cast<double>(end - first);
        ranking.ties += t * (t * t - 1);
        first = end;
    }
    return ranking;
}

// P(R+ <= t) times 2^n under the null hypothesis, where R+ is the sum of a
// random subset of the ranks 1..n: the subsets counted by their sums. Every
// count stays below 2^50 for n <= 50, so it is exact.
double subsets_with_sum_at_most(std::size_t n, std::size_t t) {
    const std::size_t most = n * (n + 1) / 2;
    std::vector<std::uint64_t> subsets(most + 1, 0);
    subsets[0] = 1;
    for (std::size_t rank = 1; rank <= n; ++rank) {
        for (std::size_t sum = rank * (rank + 1) / 2; sum >= rank; --sum) {
            subsets[sum] += subsets[sum - rank];
        }
    }
    const std::uint64_t below = std::accumulate(
        subsets.begin(), subsets.begin() + static_cast<std::ptrdiff_t>(std::min(t, most) + 1),
        std::uint64_t{0});
    return static_cast<double>(below);
}

constexpr std::size_t kExactAtMost = 50;

} // namespace

WilcoxonResult wilcoxon_signed_rank(std::span<const double> a, std::span<const double> b) {
    if (a.size() != b.size()) {
        throw std::invalid_argument("wilcoxon_signed_rank: samples of different lengths");
    }
    std::vector<double> differences;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] - b[i] != 0) {
            differences.push_back(a[i] - b[i]);
        }
    }
    WilcoxonResult result;
    result.count = differences.size();
    if (differences.empty()) {
        return result;
    }
    std::vector<double> sizes(differences.size());
    std::transform(differences.begin(), differences.end(), sizes.begin(),
                   [](double d) { return std::abs(d); });
    const Ranking ranking = rank_increasing(sizes);
    double positive = 0;
    double negative = 0;
    for (std::size_t i = 0; i < differences.size(); ++i) {
        (differences[i] > 0 ? positive : negative) += ranking.ranks[i];
    }
    result.statistic = std::min(positive, negative);
    const auto n = static_cast<double>(result.count);
    result.exact = result.count == a.size() && ranking.ties == 0 && result.count <= kExactAtMost;
    if (result.exact) {
        // Without ties every rank sum is whole. The null distribution is
        // symmetric, so the smaller sum's lower tail is the smaller tail.
        const double tail =
            subsets_with_sum_at_most(result.count, static_cast<std::size_t>(result.statistic));
        result.p_value = std::min(1.0, std::ldexp(tail, 1 - static_cast<int>(result.count)));
    } else {
        const double centre = n * (n + 1) / 4;
        const double spread = std::sqrt((n * (n + 1) * (2 * n + 1) - ranking.ties / 2) / 24);
        const double z = std::abs(result.statistic - centre) / spread;
        const boost::math::normal standard;
        result.p_value = std::min(1.0, 2 * cdf(complement(standard, z)));
    }
    return result;
}

std::vector<double> holm(std::span<const double> p_values) {
    std::vector<std::size_t> order(p_values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return p_values[x] < p_values[y]; });
    std::vector<double> adjusted(p_values.size());
    double running = 0;
    for (std::size_t step = 0; step < order.size(); ++step) {
        const auto factor = static_cast<double>(order.size() - step);
        running = std::max(running, std::min(1.0, factor * p_values[order[step]]));
        adjusted[order[step]] = running;
    }
    return adjusted;
}

double a12(std::span<const double> a, std::span<const double> b) {
    if (a.empty() || b.empty()) {
        return 0.5;
    }
    // The Mann-Whitney count from the ranks in the pooled sample.
    std::vector<double> pooled(a.begin(), a.end());
    pooled.insert(pooled.end(), b.begin(), b.end());
    const Ranking ranking = rank_increasing(pooled);
    const double ranks_of_a = std::accumulate(
        ranking.ranks.begin(), ranking.ranks.begin() + static_cast<std::ptrdiff_t>(a.size()), 0.0);
    const auto m = static_cast<double>(a.size());
    const auto n = static_cast<double>(b.size());
    return (ranks_of_a - m * (m + 1) / 2) / (m * n);
}

std::optional<FriedmanResult> friedman(const std::vector<std::vector<double>>& blocks) {
    if (blocks.empty() || blocks.front().size() < 3) {
        return std::nullopt;
    }
    const std::size_t variants = blocks.front().size();
    std::vector<double> rank_sums(variants, 0.0);
    double ties = 0;
    for (const std::vector<double>& block : blocks) {
        if (block.size() != variants) {
            throw std::invalid_argument("friedman: blocks of different lengths");
        }
        const Ranking ranking = rank_increasing(block);
        for (std::size_t v = 0; v < variants; ++v) {
            rank_sums[v] += ranking.ranks[v];
        }
        ties += ranking.ties;
    }
    const auto k = static_cast<double>(variants);
    const auto n = static_cast<double>(blocks.size());
    FriedmanResult result;
    for (const double sum : rank_sums) {
        // Rank 1 the highest: the increasing rank r is k + 1 - r.
        result.average_ranks.push_back(k + 1 - sum / n);
    }
    const double untied = 1 - ties / (k * (k * k - 1) * n);
    if (untied <= 0) {
        return result;
    }
    const double squares =
        std::inner_product(rank_sums.begin(), rank_sums.end(), rank_sums.begin(), 0.0);
    // In scipy's order of operations, so that the figures agree to the last bits.
    const double chi_square = (12.0 / (k * n * (k + 1)) * squares - 3 * n * (k + 1)) / untied;
    result.statistic = std::max(0.0, chi_square);
    const boost::math::chi_squared distribution(k - 1);
    result.p_value = cdf(complement(distribution, result.statistic));
    return result;
}

} // namespace knapsack
