#include "experiment/with_progress.hpp"

#include "experiment/progress_text.hpp"
#include "platform/raw_io.hpp"
#include "platform/status_line.hpp"
#include "platform/worker_threads.hpp"

#include <chrono>
#include <thread>

namespace knapsack {

void with_progress(std::size_t total,
                   const std::function<void(std::atomic<std::size_t>& done)>& work) {
    std::atomic<std::size_t> done{0};
    if (!raw_io::is_terminal(raw_io::kStandardError)) {
        work(done);
        return;
    }
    WorkFailure failure;
    std::atomic<bool> finished{false};
    WorkerThreads runner(1, [&] {
        try {
            work(done);
        } catch (...) {
            failure.keep_current();
        }
        finished = true;
    });
    if (runner.started() == 0) {
        work(done); // no thread to spare for the line
        return;
    }
    StatusLine line(raw_io::kStandardError);
    const auto began = std::chrono::steady_clock::now();
    while (!finished) {
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        line.show(experiment_progress_text(done, total, elapsed));
        for (int wait = 0; wait < 25 && !finished; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    runner.join();
    line.erase();
    failure.throw_if_failed();
}

} // namespace knapsack
