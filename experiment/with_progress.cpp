/*
 * Runs the work on one worker thread while the calling thread redraws a status line and, when
 * asked, polls for held signals. with_progress adds a counter that the line's text reads. The work
 * runs on the calling thread instead when standard error is not a terminal and no signals are
 * polled, or when no worker starts. A worker's exception is kept and rethrown only after the join
 * and the line's erasure.
 */
#include "experiment/with_progress.hpp"

#include "experiment/progress_text.hpp"
#include "platform/interrupt.hpp"
#include "platform/raw_io.hpp"
#include "platform/status_line.hpp"
#include "platform/worker_threads.hpp"

#include <chrono>
#include <optional>
#include <thread>

namespace knapsack {

void with_status_line(const std::function<std::string(double elapsed)>& text,
                      const std::function<void()>& work, LineSettings settings) {
    const bool terminal = raw_io::is_terminal(raw_io::kStandardError);
    if (!terminal && !settings.signals_polled) {
        work();
        return;
    }
    std::optional<interrupt::SignalsHeld> held;
    if (settings.signals_polled) {
        held.emplace(); // before the worker starts, which inherits it
    }
    WorkFailure failure;
    std::atomic<bool> finished{false};
    WorkerThreads runner(1, [&] {
        try {
            work();
        } catch (...) {
            failure.keep_current();
        }
        finished = true;
    });
    if (runner.started() == 0) {
        work(); // no thread to spare: a signal held waits for the end
        return;
    }
    // Where the signals are polled, no handler of the line's may be left
    // behind by a library's that saved it and puts it back.
    std::optional<StatusLine> line;
    if (terminal) {
        line.emplace(raw_io::kStandardError, !settings.signals_polled);
    }
    const auto began = std::chrono::steady_clock::now();
    while (!finished) {
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (line && elapsed >= settings.shown_after) {
            line->show(text(elapsed));
        }
        // Twenty-five sleeps of 10 ms give one redraw about every 250 ms, while the end of the
        // work and any pending signal are checked every 10 ms.
        for (int wait = 0; wait < 25 && !finished; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Signals are polled only when this call holds them. The line is erased first, so the
            // program ends without a half-drawn line on the terminal.
            if (const int signal_number = held ? interrupt::pending_signal() : 0) {
                if (line) {
                    line->erase();
                }
                interrupt::end_by_pending(signal_number);
            }
        }
    }
    runner.join();
    if (line) {
        line->erase();
    }
    failure.throw_if_failed();
}

void with_progress(std::size_t total,
                   const std::function<void(std::atomic<std::size_t>& done)>& work) {
    std::atomic<std::size_t> done{0};
    with_status_line([&](double elapsed) { return experiment_progress_text(done, total, elapsed); },
                     [&] { work(done); });
}

} // namespace knapsack
