/*
 * Splits a study into tasks, each one instance, one variant and one run, and builds the study's
 * run records back from their results. study_tasks lists the tasks in a fixed order. run_task runs
 * one of them with its variant alone. run_tasks spreads them over threads and hands each result on
 * under a lock. assemble_runs joins the results of every variant of one instance and run into a
 * single record, whatever order they arrive in.
 */
#include "quality/study_tasks.hpp"

#include "platform/worker_threads.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace knapsack {

std::vector<StudyTask> study_tasks(std::size_t instance_count, std::size_t variant_count,
                                   const std::vector<int>& runs) {
    std::vector<StudyTask> tasks;
    // A study without variants still gets one task per instance and run, with variant 0. For
    // example, 2 instances, 3 variants and runs {1, 2} give 12 tasks: (0,0,1), (0,0,2), (0,1,1)
    // and so on.
    tasks.reserve(instance_count * std::max<std::size_t>(variant_count, 1) * runs.size());
    for (std::size_t instance = 0; instance < instance_count; ++instance) {
        for (std::size_t variant = 0; variant < std::max<std::size_t>(variant_count, 1);
             ++variant) {
            for (const int run : runs) {
                // cppcheck-suppress useStlAlgorithm ; three loops read clearer than a transform
                tasks.push_back({instance, variant, run});
            }
        }
    }
    return tasks;
}

TaskRecord run_task(const std::vector<ExperimentInstance>& instances, const ExperimentPlan& plan,
                    const StudyTask& task) {
    std::vector<Variant> alone;
    if (!plan.variants.empty()) {
        // With variants, only the task's own variant goes to run_once. Without variants the list
        // stays empty, and run_once runs with no variant.
        alone.push_back(plan.variants[task.variant]);
    }
    // The seed does not depend on the variant, so every variant of one instance and run starts
    // from the same seed. This is what lets assemble_runs pair them.
    return {task.variant, run_once(instances, task.instance, task.run,
                                   run_seed(plan.seed, instances[task.instance].name, task.run),
                                   plan.stop, alone)};
}

void run_tasks(const std::vector<ExperimentInstance>& instances, const ExperimentPlan& plan,
               const std::vector<StudyTask>& tasks, const std::function<void(TaskRecord&&)>& done) {
    std::mutex mutex;
    share_work(tasks.size(), plan.threads, [&](std::size_t k) {
        TaskRecord record = run_task(instances, plan, tasks[k]);
        // The lock is taken after the task has run, so tasks still run in parallel. Only the calls
        // to `done` are serialised, and they never overlap.
        const std::lock_guard<std::mutex> lock(mutex);
        done(std::move(record));
    });
}

std::vector<RunRecord> assemble_runs(std::size_t instance_count, std::size_t variant_count,
                                     const std::vector<int>& runs, std::vector<TaskRecord> tasks) {
    const std::size_t variants = std::max<std::size_t>(variant_count, 1);
    // By instance and run, each variant's part in its place.
    std::map<std::pair<std::size_t, int>, std::vector<std::optional<TaskRecord>>> parts;
    for (TaskRecord& task : tasks) {
        auto& slots = parts[{task.record.instance, task.record.run}];
        // Every slot vector has one place per variant. Once it has that size, later resizes change
        // nothing. A second record for the same slot replaces the first.
        slots.resize(variants);
        const std::size_t v = task.variant;
        slots[v] = std::move(task);
    }
    std::vector<RunRecord> records;
    for (std::size_t instance = 0; instance < instance_count; ++instance) {
        for (const int run : runs) {
            const auto found = parts.find({instance, run});
            if (found == parts.end() ||
                std::any_of(found->second.begin(), found->second.end(),
                            [](const std::optional<TaskRecord>& part) { return !part; })) {
                // A run with any variant's slot still empty gives no record. The output is ordered
                // by instance and then by `runs`, not by the order the tasks arrived in.
                continue;
            }
            std::vector<std::optional<TaskRecord>>& of_run = found->second;
            // Variant 0's record is the base, so its random start and its VND and VNS fill slots 0
            // to 2. Each later variant adds its own VND and VNS from its slots 1 and 2.
            RunRecord whole = std::move(of_run[0]->record);
            for (std::size_t v = 1; v < variants; ++v) {
                RunRecord& part = of_run[v]->record;
                whole.methods.push_back(std::move(part.methods[1]));
                whole.methods.push_back(std::move(part.methods[2]));
                whole.later_improvements.push_back(std::move(part.improvements));
                // The random start is shared by every variant, so its time is counted only once.
                // For example, a base of 5 s plus a variant of 4 s whose start ended at 1 s gives
                // 5 + 3 = 8 s.
                whole.seconds += part.seconds - part.methods[0].seconds_at_end;
            }
            records.push_back(std::move(whole));
        }
    }
    return records;
}

} // namespace knapsack
