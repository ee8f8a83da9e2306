#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace knapsack {

// Runs `work`, which counts in `done` the runs it ends of `total`, with its
// progress on a line of standard error when that is a terminal: runs done of
// all, seconds elapsed and about how many are left, erased at the end. The
// work runs on a thread of its own so that this one draws the line and
// handles a signal; an exception it throws is thrown here.
void with_progress(std::size_t total,
                   const std::function<void(std::atomic<std::size_t>& done)>& work);

} // namespace knapsack
