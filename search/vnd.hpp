#pragma once

#include "model/solution.hpp"
#include "report/output.hpp"
#include "search/indexed_solution.hpp"
#include "search/search_settings.hpp"

namespace knapsack {

// Variable neighbourhood descent: the one-unit descent, then the unit-transfer
// descent, back to the first after every improvement, on a private copy. The
// caller's solution is replaced only when the copy is strictly better. Prints
// every descent's block, its own block and the solution table. The one-unit
// descent scans the share of the items `settings` gives.
void vnd(Solution& solution, Output& out, const SearchSettings& settings = {});

// The same on a solution at scale, in place: it never gets worse, so the
// working copy is the solution itself.
void vnd(IndexedSolution& solution, Output& out);

} // namespace knapsack
