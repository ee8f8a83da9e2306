#pragma once

#include "model/solution.hpp"
#include "report/output.hpp"
#include "search/indexed_solution.hpp"

namespace knapsack {

// Number of leading items a scan fraction covers: truncated, never negative,
// never more than the items there are.
int scan_length(int item_count, double scan_fraction);

// The one-unit descent: best improvement over "add or remove one unit" on the
// leading scan_length items, pass after pass until no move improves F. Prints
// its result block on every call.
void descent_1opt(Solution& solution, Output& out, double scan_fraction);

// The unit-transfer descent: best improvement over "move one unit from item i
// to an item j > i", over all items. Prints its result block on every call.
void descent_2opt(Solution& solution, Output& out);

// The same descents at scale: each pass makes the move the scan above would
// make, found through the solution's indexes (the one-unit descent over the
// leading items the solution was indexed for).
void descent_1opt(IndexedSolution& solution, Output& out);
void descent_2opt(IndexedSolution& solution, Output& out);

} // namespace knapsack
