#pragma once

#include "model/instance.hpp"

#include <cstdint>
#include <optional>

namespace knapsack {

// Whether this build has the integer programming solver (COIN-OR's CBC); a
// build without it answers every instance with nothing found.
bool solver_available();

// What the solver made of an instance, none of it taken on its word.
struct SolverResult {
    // The objective of the best solution it found, recomputed exactly here,
    // with that solution; empty when it found none (or there is no solver).
    std::optional<std::int64_t> found;
    Quantities quantities;
    // The upper bound its search reached, rounded down; empty when it gave
    // none that agrees with its own solution.
    std::optional<std::int64_t> bound;
    // `found` is the optimum: the solver proved it, its solution is worth
    // exactly what it claimed, and no more than the linear bound allows.
    bool proven = false;
};

// The integer program: maximise sum p*x - penalty*e subject to
// sum w*x - e <= capacity, e >= 0, x integer within its limits. What cannot
// change the optimum stays out of the solver: items without a positive profit
// (none taken), weightless ones with a profit (all taken), and the excess e
// wherever overfilling cannot pay (a capacity of at least 0 and no item worth
// the penalty: removing a unit from an overfull load then gains). Stops after
// `seconds` of elapsed time (none: not run; infinite: no limit). The solver
// computes in doubles, which hold every integer only up to 2^53: with a margin
// for its tolerances, an instance whose profit total, total weight or
// capacity passes 2^50 is not given to it (empty result).
// Its log is off: nothing reaches standard output or error. One solve runs at
// a time in a process, since the solver keeps state of its own between calls.
SolverResult solver_optimum(const Instance& instance, double seconds, std::int64_t linear_bound);

} // namespace knapsack
