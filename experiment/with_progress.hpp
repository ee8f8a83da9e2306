#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

namespace knapsack {

struct LineSettings {
    // Seconds before the line is first drawn, so that work done at once
    // leaves no flicker.
    double shown_after = 0;
    // The signals that end a run held blocked in every thread, even off a
    // terminal, and looked for by the thread that waits: for work in a
    // library that takes a signal for itself while it runs (CBC's SIGINT).
    bool signals_polled = false;
};

// Runs `work` with `text(elapsed seconds)` on a line of standard error when
// that is a terminal, redrawn four times a second, erased at the end and
// before a signal ends the program. The work runs on a thread of its own so
// that this one draws the line and handles a signal; an exception it throws
// is thrown here.
void with_status_line(const std::function<std::string(double elapsed)>& text,
                      const std::function<void()>& work, LineSettings settings = {});

// with_status_line for `work`, which counts in `done` the runs it ends of
// `total`: runs done of all, seconds elapsed and about how many are left.
void with_progress(std::size_t total,
                   const std::function<void(std::atomic<std::size_t>& done)>& work);

} // namespace knapsack
