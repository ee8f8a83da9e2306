#include "web/page_experiment.hpp"

#include "quality/experiment_summary.hpp"
#include "quality/experiment_svg.hpp"
#include "quality/study_comparison.hpp"
#include "quality/trajectories.hpp"
#include "quality/variant_comparison.hpp"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace knapsack {

namespace {

// As knapsack-experiment takes a variant's seconds: above 0, up to a day.
constexpr double kMostSeconds = 86'400;

} // namespace

std::vector<Variant> page_variants(const std::optional<PageVariant>& second) {
    if (!second) {
        return {};
    }
    // The page's fields refuse these first, in the page's words; here they
    // only never reach a search.
    const double scan = second->scan_fraction;
    if (!(scan > 0 && scan <= 1) || (second->shake_kinds != 1 && second->shake_kinds != 2) ||
        (second->seconds && !(*second->seconds > 0 && *second->seconds <= kMostSeconds))) {
        throw std::invalid_argument("Variante recusada: scan de 0 a 1, shakes 1 ou 2, "
                                    "segundos de 0 a 86400");
    }
    Variant variant{"variante", {scan, second->shake_kinds}, std::nullopt};
    if (second->seconds) {
        variant.stop = VnsStop::after_seconds(*second->seconds);
    }
    return {Variant{"menu", {}, std::nullopt}, variant};
}

std::vector<double> page_run(const std::vector<ExperimentInstance>& instances, int run,
                             std::uint32_t seed, const VnsStop& stop,
                             const std::vector<Variant>& variants) {
    return record_numbers(
        run_once(instances, 0, run, run_seed(seed, instances[0].name, run), stop, variants));
}

PageReport page_report(const std::vector<ExperimentInstance>& instances,
                       std::span<const double> numbers, const std::vector<Variant>& variants) {
    const std::vector<std::string> labels = method_labels(variants);
    std::vector<RunRecord> records;
    std::vector<RunRecord> read = records_from_numbers(numbers);
    std::copy_if(std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()),
                 std::back_inserter(records), [&](const RunRecord& record) {
                     return record.instance < instances.size() &&
                            record.methods.size() == labels.size();
                 });
    PageReport report;
    report.runs = records.size();
    for (const MethodSummary& summary : summarize(instances, records, labels)) {
        for (const std::string& cell : summary_cells(summary)) {
            report.cells += cell + '\t';
        }
        report.cells.back() = '\n';
    }
    report.csv = experiment_csv(instances, records, labels);
    report.svg = experiment_svg(instances, records, variants);
    const std::vector<ComparisonRow> comparison =
        compare_variants(variant_runs(instances, records, variants));
    if (!comparison.empty()) {
        report.comparison = comparison_text(comparison);
        report.comparison_csv = comparison_csv(comparison);
    }
    report.trajectories = trajectories_csv(instances, records, labels);
    return report;
}

} // namespace knapsack
