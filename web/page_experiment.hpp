#pragma once

#include "instances/instance_classes.hpp"
#include "quality/experiment.hpp"
#include "quality/variant.hpp"
#include "search/vns.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace knapsack {

// The page's experiments in plain C++, so that the native tests run what the
// page's workers run (experiment_bridge.cpp only hands the numbers across).

// A second set of settings the page runs beside the menu's, as the fields of
// "Experimentos" give it.
struct PageVariant {
    double scan_fraction = kScanFraction;
    int shake_kinds = 2;
    std::optional<double> seconds{}; // none: the experiment's
};

// The variants a page's experiment runs: none (the menu's settings alone,
// reported as plain VND and VNS) without a second set; with one, "menu" (the
// menu's settings) and "variante", as knapsack-experiment --variant
// menu:scan=0.8,shakes=2 --variant variante:... runs them. A second set
// outside what --variant accepts: std::invalid_argument.
std::vector<Variant> page_variants(const std::optional<PageVariant>& second);

// The instance the page's experiments may generate instead of the page's own:
// instance 1 of `kind` as knapsack-experiment --generate
// CLASS:1:n=N,r=R,limits=LO-HI,capacity=SHARE makes it, SHARE the decimal
// fraction numerator / denominator (a power of ten) of the total weight.
struct PageGenerated {
    int kind = 0; // its place in kInstanceClasses
    int items = 1000;
    std::int64_t range = 1000;
    std::int64_t least_limit = 5;
    std::int64_t most_limit = 10;
    std::int64_t share_numerator = 5;
    std::int64_t share_denominator = 10;
};

// That instance under its generated name, its optimum proven where the
// dynamic program reaches (the page has no solver), otherwise the linear
// bound; without `measured` (for a worker that only runs, which needs none)
// neither is worked out. What --generate would refuse, or sums beyond 64
// bits: std::invalid_argument, in the program's words.
ExperimentInstance page_generated_instance(const PageGenerated& generated, bool measured = true);

// Run `run` of the page's one instance, as knapsack-experiment runs it: its
// seed made from `seed` and the instance's name, its record as numbers.
std::vector<double> page_run(const std::vector<ExperimentInstance>& instances, int run,
                             std::uint32_t seed, const VnsStop& stop,
                             const std::vector<Variant>& variants);

// What the page shows and offers of the records so far.
struct PageReport {
    std::size_t runs = 0;       // the records it was made of
    std::string cells;          // the table: a line per method, its cells tab-separated
    std::string csv;            // a row per run and method
    std::string svg;            // the plots
    std::string comparison;     // the variants' comparison as printed; empty without
    std::string comparison_csv; // the same as --tests writes it; empty without
    std::string trajectories;   // every method's best as it improved
};

// The report of the records laid out as record_numbers lays them out, made
// with `variants` as page_variants gave them to the runs. A record that is
// not of these variants or not of an instance given is left out, never read
// past its end.
PageReport page_report(const std::vector<ExperimentInstance>& instances,
                       std::span<const double> numbers, const std::vector<Variant>& variants);

} // namespace knapsack
