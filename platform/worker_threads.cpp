#include "platform/worker_threads.hpp"

#include "platform/interrupt.hpp"

#include <new>
#include <system_error>

namespace knapsack {

WorkerThreads::WorkerThreads(unsigned count, const std::function<void()>& work) {
    const interrupt::SignalsHeld held; // inherited by every thread started here
    try {
        threads_.reserve(count);
        for (unsigned k = 0; k < count; ++k) {
            threads_.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // No more threads to be had: those running do the work.
    } catch (const std::bad_alloc&) {
        // Nor memory for one.
    }
}

void WorkerThreads::join() {
    for (std::thread& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

} // namespace knapsack
