#pragma once

#include "experiment/options.hpp"
#include "model/instance.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace knapsack {

// An instance of a study as loaded, read or generated, before its optimum is
// known.
struct LoadedInstance {
    std::string name;
    std::string class_name; // "data", "file", or the generator's class
    Instance instance;
    std::optional<std::int64_t> stated_optimum; // what a knapPI file says it is
};

// The instances the options name, in this order: each --data folder, by the
// program's own loader; the generated ones; every instance of each
// --instances file; with none of these, the working directory's. Each is
// refused before any run, with UsageError naming it, where its sums pass 64
// bits (the searches' arithmetic), or where another of the study has its
// name. A folder that is not there and a file the reader refuses are
// UsageErrors too; a folder the loader refuses, its LoadError.
std::vector<LoadedInstance> study_instances(const ExperimentOptions& options);

// Writes each generated instance in folder/NAME as the console reads it;
// false at the first that cannot be written.
bool write_generated(const std::vector<LoadedInstance>& instances, const std::string& folder);

} // namespace knapsack
