#pragma once

#include <cstddef>
#include <functional>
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

} // namespace knapsack
