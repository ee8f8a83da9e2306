#pragma once

#include "quality/experiment.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace knapsack {

// What an experiment's runs say of one method on one instance: the
// distribution of the objective F, its mean gap to the optimum, how many runs
// reached the optimum and how soon. The table on standard output and the
// page's table are these rows.
struct MethodSummary {
    std::size_t instance = 0;
    Method method = Method::random;
    std::string label = "random"; // "VND", or "VND[NAME]" for a variant's
    std::size_t runs = 0;
    double best = 0;
    double median = 0;
    double mean = 0;
    double worst = 0;
    std::optional<double> sd;             // none for a single run
    std::optional<double> mean_gap;       // in per cent; none when the optimum is 0
    std::size_t reached = 0;              // runs that ended at the optimum
    std::optional<double> median_seconds; // to reach it, among those that did
    std::optional<double> median_cycles;
    // Where the optimum is not proven, the gaps are to a bound above it, so
    // upper bounds on the true ones, and which runs reached it is unknown.
    bool optimum_proven = true;
};

// The labels of a run's methods without variants: random, VND, VNS.
const std::vector<std::string>& menu_method_labels();

// One row per instance and method, in the instances' order, then the methods'
// (random, VND, VNS, or each variant's VND and VNS after random), labelled by
// `labels`, one per slot of the records. The records are grouped by instance
// once, so the time grows with their number alone.
std::vector<MethodSummary> summarize(const std::vector<ExperimentInstance>& instances,
                                     const std::vector<RunRecord>& records,
                                     const std::vector<std::string>& labels = menu_method_labels());

// A summary's cells as the table shows them: the method, the best, median,
// mean and worst F, the standard deviation, the mean gap in per cent, "k de n"
// runs that reached the optimum, and the median seconds and cycles they took;
// "-" where there is nothing to show. Where the optimum is not proven, the
// gap is "<= G" and the runs that reached it "? de n".
std::array<std::string, 10> summary_cells(const MethodSummary& summary);

// The table printed on standard output: per instance, its optimum ("otimo
// <= V" where only a bound is known), then a line for each method;
// `summaries` in summarize's order.
std::string experiment_table(const std::vector<ExperimentInstance>& instances,
                             const std::vector<MethodSummary>& summaries);

// One row per run and method (tidy data), the method by its label, with a header:
// instance,class,run,seed,method,F,optimum,gap_percent,reached_optimum,seconds_to_best,cycles_to_best
// Where the optimum is not proven, `optimum` and `gap_percent` are upper
// bounds, written "<=330" and "<=2.121212", and `reached_optimum` is empty
// (unknown) unless F reaches the bound.
std::string experiment_csv(const std::vector<ExperimentInstance>& instances,
                           const std::vector<RunRecord>& records,
                           const std::vector<std::string>& labels = menu_method_labels());

} // namespace knapsack
