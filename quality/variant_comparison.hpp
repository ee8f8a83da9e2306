#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace knapsack {

// Variants of a search compared on the same instances: for each instance and
// method, every pair of variants by the Wilcoxon signed-rank test on their
// runs' F paired by run, Holm's correction over the pairs of that instance and
// method, and the effect size A12; across the instances, with three or more
// variants, the Friedman test on each instance's mean F.

// One variant's F in each run, by run number.
struct VariantRuns {
    std::string name;
    std::vector<double> F;
};

// One method ("VND", "VNS") on one instance: its variants in their order,
// every one with the same number of runs.
struct MethodRuns {
    std::string method;
    std::vector<VariantRuns> variants;
};

struct InstanceRuns {
    std::string instance;
    std::vector<MethodRuns> methods;
};

enum class ComparisonTest { wilcoxon, friedman };

// A line of the comparison. A Wilcoxon row compares variant_a with variant_b
// on an instance over `runs` paired runs: the smaller rank sum, its p-value,
// the p-value adjusted by Holm and A12 (the chance that variant_a's F is the
// higher). A Friedman row names "*" for the instance and for variant_b: runs
// counts the instances, the statistic is the chi-square, p_holm repeats the
// p-value (one test per method, nothing to correct) and a12 holds variant_a's
// average rank (1 the best).
struct ComparisonRow {
    ComparisonTest test = ComparisonTest::wilcoxon;
    std::string instance;
    std::string method;
    std::string variant_a;
    std::string variant_b;
    std::size_t runs = 0;
    double statistic = 0;
    double p_value = 1;
    double p_holm = 1;
    double a12 = 0.5;
    std::size_t differences = 0; // Wilcoxon: the runs whose F differ
    bool exact = false;          // Wilcoxon: p from the exact distribution
};

// The Wilcoxon rows, by instance and method in the order given and then by
// pair (a before b in the variants' order); then, for each method with three
// or more variants, its Friedman rows, one per variant. A method's variants
// must be the same on every instance, and its variants on an instance must
// have the same number of runs: otherwise std::invalid_argument.
std::vector<ComparisonRow> compare_variants(const std::vector<InstanceRuns>& instances);

// The comparison as printed after the experiment's table (empty without rows).
std::string comparison_text(const std::vector<ComparisonRow>& rows);

// The comparison as CSV, with the header
// instance,method,variant_a,variant_b,runs,statistic,p_value,p_holm,a12
// and every number as the shortest text that reads back to the same double.
std::string comparison_csv(const std::vector<ComparisonRow>& rows);

} // namespace knapsack
