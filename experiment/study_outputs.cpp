/*
 * Turns a study's records into its outputs. output_paths lists the options whose paths were given,
 * so they can be checked before any run. deliver_study settles the optima, writes each requested
 * file and the IOH folder, then prints the table and comparison. Failures are collected as text
 * rather than stopping, so one unwritable file leaves the others written, and the collected lines
 * go to standard error once everything has been tried.
 */
#include "experiment/study_outputs.hpp"

#include "experiment/ioh_files.hpp"
#include "platform/raw_io.hpp"
#include "platform/whole_file.hpp"
#include "quality/experiment_summary.hpp"
#include "quality/experiment_svg.hpp"
#include "quality/study_comparison.hpp"
#include "quality/trajectories.hpp"

#include <cerrno>
#include <functional>

namespace knapsack {

namespace {

bool write_text(int fd, std::string_view text) {
    return raw_io::write_all(fd, text.data(), text.size());
}

// errno is read here, so callers reset it before each write; a write that fails without setting
// errno gets no system text after the path.
std::string unwritten(const std::string& path) {
    return "Nao foi possivel escrever " + path +
           (errno != 0 ? ": " + system_error_text(errno) : std::string()) + "\n";
}

} // namespace

std::vector<OutputPath> output_paths(const StudyOutputs& outputs) {
    std::vector<OutputPath> paths;
    const auto add = [&paths](const char* option, const std::string& path, bool folder = false) {
        if (!path.empty()) {
            paths.push_back({option, path, folder});
        }
    };
    add("--csv", outputs.csv);
    add("--svg", outputs.svg);
    add("--tests", outputs.tests);
    add("--trajectories", outputs.trajectories);
    add("--ioh", outputs.ioh, true);
    return paths;
}

int deliver_study(std::vector<ExperimentInstance> instances, const std::vector<Variant>& variants,
                  const VnsStop& stop, const std::vector<RunRecord>& records,
                  const StudyOutputs& outputs) {
    // This runs before any output is built, so every file and the table use the instances as it
    // leaves them.
    settle_optima(instances, records);
    const std::vector<std::string> labels = method_labels(variants);
    const std::vector<ComparisonRow> comparison =
        compare_variants(variant_runs(instances, records, variants));
    // Each file made only when asked for: the plots and the trajectories of
    // a large study are not small.
    const std::vector<std::pair<const std::string*, std::function<std::string()>>> files = {
        {&outputs.csv, [&] { return experiment_csv(instances, records, labels); }},
        {&outputs.svg, [&] { return experiment_svg(instances, records, variants); }},
        {&outputs.tests, [&] { return comparison_csv(comparison); }},
        {&outputs.trajectories, [&] { return trajectories_csv(instances, records, labels); }},
    };
    std::string failures;
    for (const auto& [path, text] : files) {
        // This reset means unwritten reports only an errno set by this write, not one left by an
        // earlier step.
        errno = 0;
        if (!path->empty() && !write_whole_file(*path, text())) {
            failures += unwritten(*path);
        }
    }
    if (!outputs.ioh.empty()) {
        errno = 0;
        // A value returned here is the path that could not be written; nothing returned means the
        // folder was written.
        if (const auto path =
                write_ioh_files(outputs.ioh, ioh_files(instances, records, labels,
                                                       method_settings(variants, stop)))) {
            failures += unwritten(*path);
        }
    }
    std::string report = experiment_table(instances, summarize(instances, records, labels));
    if (!comparison.empty()) {
        report += '\n';
        report += comparison_text(comparison);
    }
    // Standard output is written even after files failed, and its own failure joins the same list,
    // so either kind of failure gives status 1.
    const bool printed = write_text(raw_io::kStandardOutput, report);
    if (!printed) {
        failures += "Erro ao escrever a saida padrao\n";
    }
    if (failures.empty()) {
        return 0;
    }
    write_text(raw_io::kStandardError, failures);
    return 1;
}

} // namespace knapsack
