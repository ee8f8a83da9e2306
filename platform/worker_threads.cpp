#include "platform/worker_threads.hpp"

#include "platform/interrupt.hpp"

#include <algorithm>
#include <atomic>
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

void WorkFailure::keep_current() noexcept {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (failed_) {
        return;
    }
    failed_ = true;
    try {
        // cppcheck-suppress rethrowNoCurrentException ; called from a catch block
        throw;
    } catch (const std::bad_alloc&) {
        out_of_memory_ = true;
    } catch (...) {
        failure_ = std::current_exception();
    }
}

void WorkFailure::throw_if_failed() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (out_of_memory_) {
        throw std::bad_alloc();
    }
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

void share_work(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& each) {
    std::atomic<std::size_t> next{0};
    WorkFailure failure;
    const auto work = [&] {
        try {
            for (std::size_t k = next++; k < count; k = next++) {
                each(k);
            }
        } catch (...) {
            failure.keep_current();
            next = count; // the others stop at their next piece
        }
    };
    {
        const WorkerThreads helpers(std::max(threads, 1U) - 1, work);
        work();
    } // every helper joined before anything is read
    failure.throw_if_failed();
}

void WorkerThreads::join() {
    for (std::thread& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

} // namespace knapsack
