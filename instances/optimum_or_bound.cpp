#include "instances/optimum_or_bound.hpp"

#include "instances/exact_optimum.hpp"
#include "instances/linear_bound.hpp"
#include "instances/solver_optimum.hpp"

#include <bit>
#include <cstddef>

namespace knapsack {

namespace {

// Measured with exact_optimum at 1.7 to 2.8 ns per cell on a shared 2-core
// machine: 10^9 cells take about 2 s; their bits 125 MB.
constexpr double kMostCells = 1e9;
constexpr double kMostBytes = 256.0 * 1024 * 1024;

} // namespace

bool dynamic_program_fits(const Instance& instance) {
    if (instance.capacity < 0) {
        return true; // no weight fits: the overfull state alone
    }
    // Bundles of 1, 2, 4, ... units and a remainder: as many as the limit has bits.
    double bundles = 0;
    for (std::size_t i = 0; i < instance.limits.size(); ++i) {
        if (instance.profits[i] > 0 && instance.limits[i] > 0) {
            bundles +=
                static_cast<double>(std::bit_width(static_cast<std::uint64_t>(instance.limits[i])));
        }
    }
    const double states = static_cast<double>(instance.capacity) + 1;
    const double cells = bundles * states;
    // Per bundle, beside its bits: the vector that holds them and the walk back's record.
    const double bytes = 8 * states + cells / 8 + 64 * bundles;
    return cells <= kMostCells && bytes <= kMostBytes;
}

OptimumOrBound optimum_or_bound(const Instance& instance, double solver_seconds) {
    OptimumOrBound known;
    const LinearBound linear = linear_bound(instance);
    known.linear_bound = linear.value;
    known.value = linear.value;
    if (linear.integral) {
        known.proven = true;
        known.best_found = linear.value;
        return known;
    }
    if (dynamic_program_fits(instance)) {
        known.value = exact_optimum(instance).objective;
        known.proven = true;
        known.best_found = known.value;
        known.source = OptimumSource::dynamic_program;
        return known;
    }
    if (!(solver_seconds > 0) || !solver_available()) {
        return known;
    }
    const SolverResult solved = solver_optimum(instance, solver_seconds, linear.value);
    known.best_found = solved.found;
    if (solved.proven) {
        known.value = *solved.found;
        known.proven = true;
        known.source = OptimumSource::solver;
        return known;
    }
    if (solved.bound && *solved.bound < known.value) {
        known.value = *solved.bound;
        known.source = OptimumSource::solver;
    }
    // A solution that reaches a bound is optimal, whoever proved the bound.
    known.proven = solved.found && *solved.found == known.value;
    return known;
}

bool stated_optimum_contradicts(const OptimumOrBound& known, std::int64_t stated) {
    if (known.proven) {
        return stated != known.value;
    }
    return stated > known.value || (known.best_found && stated < *known.best_found);
}

} // namespace knapsack
