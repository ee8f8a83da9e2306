#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace knapsack {

// The experiment's progress line: runs done of all, seconds elapsed, and,
// once a run has ended, about how many seconds the runs left will take at the
// pace so far.
std::string experiment_progress_text(std::size_t done, std::size_t total, double elapsed);

// The line while the optima are computed, before the runs: the instance being
// solved, its place among them and its seconds so far. A long name is cut, and
// control characters shown as '?', so that the line stays one line.
std::string optimum_progress_text(std::string_view name, std::size_t index, std::size_t total,
                                  double seconds);

} // namespace knapsack
