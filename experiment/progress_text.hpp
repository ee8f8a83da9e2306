#pragma once

#include <cstddef>
#include <string>

namespace knapsack {

// The experiment's progress line: runs done of all, seconds elapsed, and,
// once a run has ended, about how many seconds the runs left will take at the
// pace so far.
std::string experiment_progress_text(std::size_t done, std::size_t total, double elapsed);

} // namespace knapsack
