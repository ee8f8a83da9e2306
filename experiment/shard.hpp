#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace knapsack {

// The part of a study one process runs: the K-th of N. The study's runs are
// numbered in one fixed order (instance, then variant, then run), and the
// i-th belongs to part (i mod N) + 1, so any N spreads the work evenly and
// every run keeps its own seed, whatever the cut.
struct Shard {
    std::size_t k = 1;
    std::size_t n = 1;

    bool owns(std::size_t task) const { return task % n == k - 1; }
    // The part that runs `task` in a cut into `n` parts.
    static std::size_t of(std::size_t task, std::size_t n) { return task % n + 1; }
};

// Reads --shard's value: "K/N" with 1 <= K <= N, or "slurm" for the task of
// a contiguous Slurm job array, from the environment `variable` reads
// (SLURM_ARRAY_TASK_ID, _MIN, _MAX, _COUNT, _STEP). Throws UsageError,
// saying why, for anything else.
using Environment = std::function<std::optional<std::string>(const char* name)>;
Shard shard_of(std::string_view text, const Environment& environment);

// The process's environment, for shard_of.
std::optional<std::string> environment_variable(const char* name);

} // namespace knapsack
