#pragma once

#include "quality/experiment.hpp"

#include <cstddef>
#include <functional>
#include <vector>

namespace knapsack {

// A study's runs one at a time, for studies spread over processes: one run of
// one instance with one variant. Each is repeatable alone: a run's seed
// depends on the seed, the instance's name and the run's number, and a
// variant's searches draw from a copy of the generator as the random start
// left it, so the same task gives the same F wherever it runs.
struct StudyTask {
    std::size_t instance = 0;
    std::size_t variant = 0; // 0 when the study has no variants
    int run = 0;
};

// Every task in the one fixed order that shards count by: by instance, then
// variant, then run.
std::vector<StudyTask> study_tasks(std::size_t instance_count, std::size_t variant_count,
                                   const std::vector<int>& runs);

// What a task found: the random start and its variant's VND and VNS, in
// slots 0 to 2, as run_once gives them for that variant alone.
struct TaskRecord {
    std::size_t variant = 0;
    RunRecord record;
};

TaskRecord run_task(const std::vector<ExperimentInstance>& instances, const ExperimentPlan& plan,
                    const StudyTask& task);

// Runs `tasks` over the plan's threads, handing each record to `done` as its
// task ends, one at a time; a failure stops the others at their next task and
// is thrown here.
void run_tasks(const std::vector<ExperimentInstance>& instances, const ExperimentPlan& plan,
               const std::vector<StudyTask>& tasks, const std::function<void(TaskRecord&&)>& done);

// The records a whole run of the study gives, from its tasks' records: one
// per instance and run, in that order, with every variant's methods; a run
// some of whose variants are missing is left out.
std::vector<RunRecord> assemble_runs(std::size_t instance_count, std::size_t variant_count,
                                     const std::vector<int>& runs, std::vector<TaskRecord> tasks);

} // namespace knapsack
