/*
 * Runs the one-unit descent and the unit-transfer descent in turn, going back to the first after
 * every strict gain, then prints the result block, the found heading and the solution table. The
 * indexed overload works in place; the plain one hands the instance to it when uses_indexes holds,
 * and otherwise descends a copy that replaces the solution only when strictly better.
 */
#include "search/vnd.hpp"

#include "report/reports.hpp"
#include "search/descents.hpp"

namespace knapsack {

void vnd(IndexedSolution& solution, Output& out) {
    std::int64_t best = solution.objective();
    int k = 1;
    // k is only ever 1 or 2: a gain at either restarts at 1, and the loop ends once the transfer
    // descent at k = 2 gains nothing.
    while (k == 1 || k == 2) {
        if (k == 1) {
            descent_1opt(solution, out);
        } else {
            descent_2opt(solution, out);
        }
        if (solution.objective() > best) {
            best = solution.objective();
            k = 1;
        } else {
            ++k;
        }
    }
    print_result_block(out, kVndTitle, solution.solution());
    out.put(kFoundHeading);
    print_solution_table(out, solution.solution());
}

void vnd(Solution& solution, Output& out, const SearchSettings& settings) {
    if (uses_indexes(solution.instance())) {
        IndexedSolution indexed(
            solution, scan_length(solution.instance().item_count, settings.scan_fraction));
        vnd(indexed, out);
        solution = indexed.solution();
        return;
    }
    Solution copy = solution;
    int k = 1;
    while (k == 1 || k == 2) {
        if (k == 1) {
            descent_1opt(copy, out, settings.scan_fraction);
        } else {
            descent_2opt(copy, out);
        }
        if (copy.objective() > solution.objective()) {
            solution = copy;
            k = 1;
        } else {
            ++k;
        }
    }
    print_result_block(out, kVndTitle, solution);
    out.put(kFoundHeading);
    print_solution_table(out, solution);
}

} // namespace knapsack
