// The page's experiments: the same runs and statistics as knapsack-experiment,
// called by web/site/experiment_worker.js in Web Workers of their own. A run
// worker loads the instance it was given (by the program's loader) and makes
// runs; a report worker turns the runs' records, gathered by the page, into
// the table, the comparison of the variants and the files to download. Between
// them a record travels as numbers (quality/experiment.hpp's record_numbers).
// What they compute is page_experiment's; here it only crosses to the script.
#include "model/loader.hpp"
#include "quality/experiment.hpp"
#include "report/reports.hpp"
#include "web/page_experiment.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <emscripten.h>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// clang-format off
EM_JS(void, js_experiment_refused, (const char* message), {
    Module.experimentRefused(UTF8ToString(message));
});

EM_JS(void, js_experiment_record, (const double* numbers, int count), {
    Module.experimentRecord(HEAPF64.slice(numbers >> 3, (numbers >> 3) + count));
});

EM_JS(void, js_experiment_report, (double optimum, int proven, const char* name, int runs,
                                   const char* cells, const char* csv, const char* svg,
                                   const char* comparison, const char* comparison_csv,
                                   const char* trajectories), {
    Module.experimentReport({
        optimum: optimum,
        proven: proven !== 0,
        name: UTF8ToString(name),
        runs: runs,
        cells: UTF8ToString(cells),
        csv: UTF8ToString(csv),
        svg: UTF8ToString(svg),
        comparison: UTF8ToString(comparison),
        comparisonCsv: UTF8ToString(comparison_csv),
        trajectories: UTF8ToString(trajectories),
    });
});
// clang-format on

namespace knapsack {
namespace {

// The working directory's instance, loaded once per worker, which the page's
// own experiments name "atual"; or the instance experiment_generate made.
std::optional<std::vector<ExperimentInstance>> loaded;

const std::vector<ExperimentInstance>* instance() {
    if (!loaded) {
        try {
            loaded = std::vector<ExperimentInstance>{
                experiment_instance("atual", "data", load_instance())};
        } catch (const LoadError& error) {
            js_experiment_refused(error.what());
            return nullptr;
        }
    }
    return &*loaded;
}

// The variants of an experiment: with `compared`, the menu's settings and a
// second set; otherwise the menu's alone.
std::vector<Variant> variants(bool compared, const PageVariant& second) {
    return page_variants(compared ? std::optional<PageVariant>(second) : std::nullopt);
}

void run(int run_number, double seconds, unsigned seed, const std::vector<Variant>& variants) {
    if (const std::vector<ExperimentInstance>* instances = instance()) {
        const std::vector<double> numbers =
            page_run(*instances, run_number, seed, VnsStop::after_seconds(seconds), variants);
        js_experiment_record(numbers.data(), static_cast<int>(numbers.size()));
    }
}

void report(const double* numbers, int count, const std::vector<Variant>& variants) {
    const std::vector<ExperimentInstance>* instances = instance();
    if (instances == nullptr) {
        return;
    }
    const PageReport made =
        page_report(*instances, {numbers, static_cast<std::size_t>(std::max(count, 0))}, variants);
    const ExperimentInstance& measured = (*instances)[0];
    js_experiment_report(static_cast<double>(measured.optimum), measured.optimum_proven ? 1 : 0,
                         measured.name.c_str(), static_cast<int>(made.runs), made.cells.c_str(),
                         made.csv.c_str(), made.svg.c_str(), made.comparison.c_str(),
                         made.comparison_csv.c_str(), made.trajectories.c_str());
}

// A whole number from the script, which has no other; what is not one (or
// lies past 2^53) turns into -1, which every setting refuses.
std::int64_t whole(double value) {
    constexpr double kExact = 9'007'199'254'740'992.0; // 2^53
    return value >= 0 && value <= kExact &&
                   value == static_cast<double>(static_cast<std::int64_t>(value))
               ? static_cast<std::int64_t>(value)
               : -1;
}

// An exhausted heap ends the experiment with the console's message; settings
// the page's fields should have refused, with page_variants's.
template <typename Work> void reporting_failure(const Work& work) {
    try {
        work();
    } catch (const std::bad_alloc&) {
        js_experiment_refused(kOutOfMemoryMessage.data()); // a literal, ended by its NUL
    } catch (const std::invalid_argument& refusal) {
        js_experiment_refused(refusal.what());
    }
}

} // namespace
} // namespace knapsack

extern "C" {

// Experiments of this worker on a generated instance (page_generated_instance's
// settings) instead of the working directory's, called before any run: 1 when
// made, 0 when refused (the refusal told). Only a worker that `reports` works
// out the optimum, which can take seconds and which runs never read.
EMSCRIPTEN_KEEPALIVE int experiment_generate(int kind, int items, double range, double least,
                                             double most, double share_numerator,
                                             double share_denominator, int reports) {
    knapsack::reporting_failure([&] {
        knapsack::loaded =
            std::vector<knapsack::ExperimentInstance>{knapsack::page_generated_instance(
                {kind, items, knapsack::whole(range), knapsack::whole(least), knapsack::whole(most),
                 knapsack::whole(share_numerator), knapsack::whole(share_denominator)},
                reports != 0)};
    });
    return knapsack::loaded ? 1 : 0;
}

// Run `run` of the page's instance, its VNS stopped after `seconds`; with
// `compared`, beside the menu's settings a second set: the one-unit descent's
// scan fraction, the shake kinds and its own seconds (0: the experiment's).
EMSCRIPTEN_KEEPALIVE void experiment_run(int run, double seconds, unsigned seed, int compared,
                                         double scan, int shakes, double variant_seconds) {
    knapsack::reporting_failure([&] {
        const knapsack::PageVariant second{
            scan, shakes, variant_seconds != 0 ? std::optional(variant_seconds) : std::nullopt};
        knapsack::run(run, seconds, seed, knapsack::variants(compared != 0, second));
    });
}

// The report (page_report's) of the records given, `count` numbers in all,
// made by runs with `compared` as experiment_run had it.
EMSCRIPTEN_KEEPALIVE void experiment_report(const double* numbers, int count, int compared) {
    knapsack::reporting_failure(
        [&] { knapsack::report(numbers, count, knapsack::variants(compared != 0, {})); });
}

} // extern "C"
