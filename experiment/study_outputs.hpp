#pragma once

#include "experiment/output_paths.hpp"
#include "quality/experiment.hpp"
#include "quality/variant.hpp"

#include <string>
#include <vector>

namespace knapsack {

// The files a study is asked for, each empty when not asked for.
struct StudyOutputs {
    std::string csv;          // --csv: a row per run and method
    std::string svg;          // --svg: the plots
    std::string tests;        // --tests: the comparison of the variants
    std::string trajectories; // --trajectories: every method's best as it improved
    std::string ioh;          // --ioh: a folder in IOHprofiler's layout
};

// The outputs asked for, by option, for their paths to be judged before the
// first run.
std::vector<OutputPath> output_paths(const StudyOutputs& outputs);

// What a study delivers from its records: every file asked for, each written
// whole, the others still when one fails; then on standard output the table
// and, with two or more variants, their comparison. An instance's bound that
// a run reached is its optimum there (settle_optima). The exit status: 0, or
// 1 with a line on standard error naming each file that could not be written.
int deliver_study(std::vector<ExperimentInstance> instances, const std::vector<Variant>& variants,
                  const VnsStop& stop, const std::vector<RunRecord>& records,
                  const StudyOutputs& outputs);

} // namespace knapsack
