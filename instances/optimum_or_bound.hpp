#pragma once

#include "model/instance.hpp"

#include <cstdint>
#include <optional>

namespace knapsack {

// The solver's time per instance unless a study says otherwise.
inline constexpr double kSolverSeconds = 10.0;

enum class OptimumSource {
    linear_bound,    // the linear relaxation alone (its own solution when whole)
    dynamic_program, // exact_optimum
    solver,          // the integer programming solver: its proof or its bound
};

// What a study measures the searches against: the best objective over every
// solution (overfull ones included) where it could be proven, otherwise an
// upper bound on it, so that a gap to it never understates the true gap.
struct OptimumOrBound {
    std::int64_t value = 0; // the optimum when proven, otherwise a bound above it
    bool proven = false;
    std::int64_t linear_bound = 0; // always computed, whatever found `value`
    // The objective of the best solution known (the optimum when proven);
    // empty when only a bound is known.
    std::optional<std::int64_t> best_found;
    OptimumSource source = OptimumSource::linear_bound;
};

// Whether exact_optimum's tables stay small on this instance: at most 10^9
// cells of one bit (about 2 s on the machines measured, 125 MB) and 256 MiB in
// all, its best profit per weight (8 bytes up to the capacity) included.
bool dynamic_program_fits(const Instance& instance);

// The linear bound always; then the optimum by the cheapest way that proves
// it: the relaxation's own solution when it is whole, the dynamic program
// where it fits, otherwise the solver, stopped after `solver_seconds` (none
// when not above 0, or in a build without it). Where nothing proves the
// optimum, `value` is the lower of the linear bound and the solver's, and the
// solver's best solution proves it after all if it reaches that bound. For
// instances whose sums fit in 64 bits (sums_fit), as every study's do.
OptimumOrBound optimum_or_bound(const Instance& instance, double solver_seconds);

// Whether an optimum stated for the instance (a file may carry one) cannot be
// right: it differs from a proven optimum, lies above the bound, or below a
// solution found.
bool stated_optimum_contradicts(const OptimumOrBound& known, std::int64_t stated);

} // namespace knapsack
