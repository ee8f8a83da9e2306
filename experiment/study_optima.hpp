#pragma once

#include "experiment/study_instances.hpp"
#include "instances/optimum_or_bound.hpp"
#include "quality/experiment.hpp"

#include <string>
#include <vector>

namespace knapsack {

// A study's instance with what is known of its optimum. An optimum a file
// states (knapPI's z, which its own solution reaches) is held to what is
// known: one that a proof, the bound or a solution found contradicts is
// refused with UsageError naming the instance and both values. Where the
// optimum is not proven, a stated one that nothing contradicts is taken as
// proven: the published z is the optimum of those files, and their hard
// instances are the ones no solver proves in a study's seconds.
ExperimentInstance measured_instance(LoadedInstance loaded, const OptimumOrBound& known);

// Every instance measured, in order and one at a time (the solver solves one
// at a time), with `solver_seconds` for each (optimum_or_bound), before any
// run; on a terminal the instance being solved and its seconds so far on a
// line of standard error. A build without the solver says once, on standard
// error, that the linear bound stands in where it would have been needed.
// Throws UsageError as measured_instance does.
std::vector<ExperimentInstance> measured_instances(std::vector<LoadedInstance> loaded,
                                                   double solver_seconds);

// Runs can go above an optimum only where it was taken from a file, not
// proven, and the file was wrong: a line for each such instance naming it,
// the file's optimum and the F above it; empty when none.
std::string beaten_optima(const std::vector<ExperimentInstance>& instances,
                          const std::vector<RunRecord>& records);

} // namespace knapsack
