#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace knapsack {

// Threads that share a piece of work with the thread that starts them, joined
// when they go, whatever ends the caller's scope. They start with the signals
// that end a run blocked (interrupt::SignalsHeld), so that only the starting
// thread handles one.
class WorkerThreads {
  public:
    // Starts up to `count` threads, each running `work`. A thread or an
    // allocation the system refuses ends the starting there: the threads
    // already running, and the caller, do the work.
    WorkerThreads(unsigned count, const std::function<void()>& work);
    ~WorkerThreads() { join(); }
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    WorkerThreads(WorkerThreads&&) = delete;
    WorkerThreads& operator=(WorkerThreads&&) = delete;

    std::size_t started() const { return threads_.size(); }
    // Waits for every thread to end.
    void join();

  private:
    std::vector<std::thread> threads_;
};

// The first failure of work shared between threads, to be thrown again on the
// thread that waits for them. An exhausted heap is thrown as a fresh
// std::bad_alloc: throwing a kept exception again needs memory of its own
// (libc++abi allocates a dependent exception), and with LLVM's unwinder it
// crashes where there is none.
class WorkFailure {
  public:
    // From a catch block, on any thread: keeps the exception being handled,
    // unless one was kept before.
    void keep_current() noexcept;
    bool failed() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return failed_;
    }
    void throw_if_failed() const;

  private:
    mutable std::mutex mutex_;
    bool failed_ = false;
    bool out_of_memory_ = false;
    std::exception_ptr failure_;
};

// Runs `each(k)` once for every k below `count`, spread over `threads`
// threads, the caller's among them. The first failure stops the others at
// their next k and is thrown here, once every thread has ended.
void share_work(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& each);

} // namespace knapsack
