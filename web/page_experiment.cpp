/*
 * Builds what the page's experiments take in and give back from the shared experiment code.
 * page_variants and page_generated_instance check what the page's fields gave, throwing
 * std::invalid_argument otherwise. page_run makes one run's record as numbers, and page_report
 * decodes such numbers, keeps only the records that fit, and renders the table, CSV, SVG, variant
 * comparison and trajectories. page_report must get the same variants the runs got: a record is
 * kept only when its method count matches the labels those variants give.
 */
#include "web/page_experiment.hpp"

#include "model/evaluation.hpp"
#include "quality/experiment_summary.hpp"
#include "quality/experiment_svg.hpp"
#include "quality/study_comparison.hpp"
#include "quality/trajectories.hpp"
#include "quality/variant_comparison.hpp"

#include <algorithm>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>

namespace knapsack {

namespace {

// As knapsack-experiment takes a variant's seconds: above 0, up to a day.
constexpr double kMostSeconds = 86'400;
// What a page's tab holds and runs in reasonable time; --generate's own
// reach for the values.
constexpr int kMostPageItems = 100'000;
// 2^40 bounds both the range R and the item limits.
constexpr std::int64_t kMostValue = std::int64_t{1} << 40;

// "0.5" for 5 / 10: the share as the page's field had it.
std::string share_text(std::int64_t numerator, std::int64_t denominator) {
    // Counts the decimal places by dividing the denominator by 10 down to 1: 10 gives 1 place and
    // 1000 gives 3; only a power of ten gives an exact count.
    std::size_t places = 0;
    for (std::int64_t d = denominator; d > 1; d /= 10) {
        ++places;
    }
    std::string digits = std::to_string(numerator);
    if (places == 0) {
        return digits;
    }
    // Zeros are padded in so that a digit stays before the point: 5/100 gives "005", point 1, so
    // "0.05"; 5/10 gives "05", so "0.5"; 10/10 needs no padding and gives "1.0".
    const std::string padded =
        std::string(digits.size() <= places ? places + 1 - digits.size() : 0, '0') + digits;
    const std::size_t point = padded.size() - places;
    return padded.substr(0, point) + "." + padded.substr(point);
}

// Strips factors of ten while they divide evenly: 1000 ends at 1 and is accepted, 20 ends at 2 and
// 0 stays 0, so both are refused, as is any negative value.
bool power_of_ten(std::int64_t value) {
    while (value > 1 && value % 10 == 0) {
        value /= 10;
    }
    return value == 1;
}

} // namespace

std::vector<Variant> page_variants(const std::optional<PageVariant>& second) {
    if (!second) {
        return {};
    }
    // The page's fields refuse these first, in the page's words; here they
    // only never reach a search.
    const double scan = second->scan_fraction;
    // The negated comparisons also refuse NaN, since every comparison with NaN is false.
    if (!(scan > 0 && scan <= 1) || (second->shake_kinds != 1 && second->shake_kinds != 2) ||
        (second->seconds && !(*second->seconds > 0 && *second->seconds <= kMostSeconds))) {
        throw std::invalid_argument("Variante recusada: scan de 0 a 1, shakes 1 ou 2, "
                                    "segundos de 0 a 86400");
    }
    // Without its own seconds the variant's stop stays empty, so the experiment's stop applies to
    // it.
    Variant variant{"variante", {scan, second->shake_kinds}, std::nullopt};
    if (second->seconds) {
        variant.stop = VnsStop::after_seconds(*second->seconds);
    }
    return {Variant{"menu", {}, std::nullopt}, variant};
}

ExperimentInstance page_generated_instance(const PageGenerated& generated, bool measured) {
    const auto kinds = static_cast<int>(kInstanceClasses.size());
    // whole() turned fractions and out-of-range numbers into -1, which each bound here refuses;
    // numerator 1 to denominator keeps the share in (0, 1].
    if (generated.kind < 0 || generated.kind >= kinds || generated.items < 1 ||
        generated.items > kMostPageItems || generated.range < 1 || generated.range > kMostValue ||
        generated.least_limit < 0 || generated.least_limit > generated.most_limit ||
        generated.most_limit > kMostValue || generated.share_denominator < 1 ||
        generated.share_denominator >= (std::int64_t{1} << 31) ||
        !power_of_ten(generated.share_denominator) || generated.share_numerator <= 0 ||
        generated.share_numerator > generated.share_denominator) {
        throw std::invalid_argument(
            "Instancia gerada recusada: n de 1 a 100000, R de 1 a 2^40, "
            "limites 0 <= MENOR <= MAIOR, capacidade de 0 a 1 do peso total");
    }
    const InstanceClass kind = kInstanceClasses[static_cast<std::size_t>(generated.kind)];
    ClassSettings settings;
    settings.item_count = generated.items;
    settings.range = generated.range;
    settings.least_limit = generated.least_limit;
    settings.most_limit = generated.most_limit;
    // The capacity is this fraction of the total weight, 5/10 meaning half, and its text is the
    // form the generated name carries.
    settings.capacity.kind = CapacityRule::Kind::share;
    settings.capacity.numerator = generated.share_numerator;
    settings.capacity.denominator = generated.share_denominator;
    settings.capacity.share_text =
        share_text(generated.share_numerator, generated.share_denominator);
    settings.keyed = true;
    // Always instance number 1 of the class, as in CLASS:1 of --generate.
    Instance instance = generate_class_instance(kind, 1, settings);
    std::string name = generated_name(kind, 1, settings);
    // Refuses an instance whose sums of weights, profits or limits would pass the int64 maximum.
    if (!sums_fit(instance.weights, instance.profits, instance.limits, instance.capacity,
                  std::numeric_limits<std::int64_t>::max())) {
        throw std::invalid_argument("A instancia " + name +
                                    " tem somas alem de 64 bits: escolha n, R ou limites menores");
    }
    // A worker that only runs gets optimum 0 and no proof; neither value is read by its runs.
    if (!measured) {
        return {std::move(name), std::string(class_name(kind)), std::move(instance), 0, false};
    }
    // No solver in the browser: the dynamic program or the bound.
    return experiment_instance(std::move(name), std::string(class_name(kind)), std::move(instance),
                               0.0);
}

std::vector<double> page_run(const std::vector<ExperimentInstance>& instances, int run,
                             std::uint32_t seed, const VnsStop& stop,
                             const std::vector<Variant>& variants) {
    // Only instance 0 is run, and its seed comes from `seed`, that instance's name and the run
    // number, so the same three always give the same seed.
    return record_numbers(
        run_once(instances, 0, run, run_seed(seed, instances[0].name, run), stop, variants));
}

PageReport page_report(const std::vector<ExperimentInstance>& instances,
                       std::span<const double> numbers, const std::vector<Variant>& variants) {
    const std::vector<std::string> labels = method_labels(variants);
    std::vector<RunRecord> records;
    // Records are moved into `records` only when their instance index is in range and their method
    // count matches the labels, so that nothing later indexes past them.
    std::vector<RunRecord> read = records_from_numbers(numbers);
    std::copy_if(std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()),
                 std::back_inserter(records), [&](const RunRecord& record) {
                     return record.instance < instances.size() &&
                            record.methods.size() == labels.size();
                 });
    PageReport report;
    report.runs = records.size();
    // Each summary becomes one line whose final tab is replaced by a newline: cells "VND" and "12"
    // give "VND\t12\n".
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
    // When compare_variants gives no rows, both comparison strings stay empty.
    if (!comparison.empty()) {
        report.comparison = comparison_text(comparison);
        report.comparison_csv = comparison_csv(comparison);
    }
    report.trajectories = trajectories_csv(instances, records, labels);
    return report;
}

} // namespace knapsack
