/*
 * Turns the experiment program's command line into an exit status: it parses the options, answers
 * help and version, then either merges recorded parts or runs a study. A run checks the shard, the
 * records path and the output paths, loads and measures the instances, and runs them either in
 * memory with a progress count or through a records file that can be resumed or split into parts.
 * It then writes the outputs and reports beaten optima. Refused command lines print the reason and
 * the usage text with status 2; failures print the reason alone with status 1.
 */
#include "experiment/experiment_program.hpp"

#include "experiment/options.hpp"
#include "experiment/output_paths.hpp"
#include "experiment/recorded_study.hpp"
#include "experiment/study_instances.hpp"
#include "experiment/study_optima.hpp"
#include "experiment/study_outputs.hpp"
#include "experiment/with_progress.hpp"
#include "model/loader.hpp"
#include "platform/available_cpus.hpp"
#include "platform/raw_io.hpp"
#include "platform/status_line.hpp"
#include "platform/worker_threads.hpp"
#include "quality/experiment.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <numeric>
#include <system_error>
#include <thread>

#ifndef KNAPSACK_VERSION
#define KNAPSACK_VERSION "unknown"
#endif

namespace knapsack {

namespace {

// Status for a refused command line, kept apart from kFailureStatus (1), which is for failures
// after the options were accepted.
constexpr int kUsageStatus = 2;
constexpr int kFailureStatus = 1;

bool write_out(int fd, std::string_view text) {
    return raw_io::write_all(fd, text.data(), text.size());
}

// Writes the reason and then the usage text to standard error, and returns 2.
int refused(const std::string& why) {
    write_out(raw_io::kStandardError, why + "\n" + usage());
    return kUsageStatus;
}

int failed(const std::string& why) {
    write_out(raw_io::kStandardError, why + "\n");
    return kFailureStatus;
}

StudyOutputs outputs_of(const ExperimentOptions& options) {
    return {options.csv, options.svg, options.tests, options.trajectories, options.ioh};
}

// With only_run the plan holds that single run number; otherwise runs counts from 0, so runs = 3
// gives {0, 1, 2}. A cycle count takes precedence over seconds, and with neither the stop is 1
// second; threads 0 means every available CPU.
ExperimentPlan plan_of(const ExperimentOptions& options) {
    ExperimentPlan plan;
    if (options.only_run) {
        plan.runs = {*options.only_run};
    } else {
        plan.runs.resize(static_cast<std::size_t>(options.runs));
        std::iota(plan.runs.begin(), plan.runs.end(), 0);
    }
    plan.seed = options.seed;
    plan.stop = options.cycles ? VnsStop::after_cycles(*options.cycles)
                               : VnsStop::after_seconds(options.seconds.value_or(1.0));
    plan.threads = options.threads > 0 ? options.threads : available_cpus();
    plan.variants = options.variants;
    return plan;
}

// The progress total is instances times runs, so 10 instances and 8 runs count to 80, through the
// counter handed to run_experiment.
std::vector<RunRecord> run_with_progress(const std::vector<ExperimentInstance>& instances,
                                         const ExperimentPlan& plan) {
    std::vector<RunRecord> records;
    with_progress(instances.size() * plan.runs.size(), [&](std::atomic<std::size_t>& done) {
        records = run_experiment(instances, plan, &done);
    });
    return records;
}

// The shard, the records path and the output paths are checked before any instance is loaded or
// its optimum measured, so a bad command line is refused without that cost.
int run(const ExperimentOptions& options) {
    std::vector<ExperimentInstance> instances;
    Shard shard;
    try {
        if (!options.shard.empty()) {
            shard = shard_of(options.shard, environment_variable);
        }
        if (!options.records.empty()) {
            check_records_path(options.records, options.resume);
        }
        if (const std::optional<std::string> why =
                output_paths_refusal(output_paths(outputs_of(options)))) {
            throw UsageError(*why);
        }
        std::vector<LoadedInstance> loaded = study_instances(options);
        if (!options.write_instances.empty() && !write_generated(loaded, options.write_instances)) {
            return failed("Nao foi possivel escrever as instancias em " + options.write_instances);
        }
        instances = measured_instances(std::move(loaded), options.optimum_seconds);
    } catch (const UsageError& error) {
        return refused(error.what());
    } catch (const LoadError& error) {
        std::string why = error.what();
        // failed adds its own line break, so the message would otherwise end in an empty line.
        why.pop_back(); // its line break
        return failed(why);
    }
    const ExperimentPlan plan = plan_of(options);
    std::vector<RunRecord> records;
    // Without a records path the runs are kept only in memory, and nothing can be resumed.
    if (options.records.empty()) {
        records = run_with_progress(instances, plan);
    } else {
        const StudyDefinition definition{instances, options.variants, plan.runs, plan.stop,
                                         plan.seed};
        RecordedRuns recorded;
        try {
            recorded = run_recorded(definition, plan, shard, options.records, options.resume);
        } catch (const UsageError& error) {
            return refused(error.what());
        }
        if (!options.shard.empty()) {
            // A part alone says what it did; the study comes from the merge.
            const std::string done =
                "parte " + std::to_string(shard.k) + " de " + std::to_string(shard.n) + ": " +
                std::to_string(recorded.tasks.size()) + " execucoes em " + options.records + " (" +
                std::to_string(recorded.resumed) + " de antes)\n";
            // Status 0 only if the report reached standard output.
            return write_out(raw_io::kStandardOutput, done) ? 0 : kFailureStatus;
        }
        // The recorded tasks, with those resumed from the file, are assembled into records across
        // the instances, the variants and plan.runs.
        records = assemble_runs(instances.size(), options.variants.size(), plan.runs,
                                std::move(recorded.tasks));
    }
    // Computed here, while instances is still intact: deliver_study takes it by move on the next
    // statement.
    const std::string beaten = beaten_optima(instances, records);
    // Every file that can be written is, and the table is printed, whatever
    // failed: the runs may have taken hours.
    const int status = deliver_study(std::move(instances), options.variants, plan.stop, records,
                                     outputs_of(options));
    // Beaten optima turn the status into a failure even when every output was delivered.
    if (!beaten.empty()) {
        write_out(raw_io::kStandardError, beaten);
        return kFailureStatus;
    }
    return status;
}

int merge(const ExperimentOptions& options) {
    try {
        return merge_records(options.merged, outputs_of(options), options.partial);
    } catch (const UsageError& error) {
        return refused(error.what());
    }
}

} // namespace

namespace {

// Help and version are answered only after the options parse, so an invalid option is refused even
// beside --help.
int run_program(std::span<const char* const> arguments) {
    ExperimentOptions options;
    try {
        options = parse_options(arguments);
    } catch (const UsageError& error) {
        return refused(error.what());
    }
    if (options.help) {
        return write_out(raw_io::kStandardOutput, help()) ? 0 : kFailureStatus;
    }
    if (options.version) {
        return write_out(raw_io::kStandardOutput,
                         std::string("knapsack-experiment ") + KNAPSACK_VERSION + "\n")
                   ? 0
                   : kFailureStatus;
    }
    return options.merge ? merge(options) : run(options);
}

} // namespace

// Outermost handler: each exception it names becomes a message on standard error and status 1.
int run_experiment_program(std::span<const char* const> arguments) {
    try {
        return run_program(arguments);
    } catch (const std::bad_alloc&) {
        // Said without the heap, which has just refused.
        write_out(raw_io::kStandardError, "Falta memoria para o experimento\n");
        return kFailureStatus;
    } catch (const StudyFailure& error) {
        return failed(error.what());
    } catch (const std::filesystem::filesystem_error& error) {
        return failed(std::string("Erro de arquivo: ") + error.what());
    } catch (const std::system_error& error) {
        return failed(std::string("Erro do sistema: ") + error.what());
    }
}

} // namespace knapsack
