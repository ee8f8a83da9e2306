#include "platform/interrupt.hpp"

#include "platform/raw_io.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#ifndef _WIN32
#include <pthread.h>
#include <unistd.h>
#endif

namespace knapsack::interrupt {

namespace {

constexpr std::size_t kMostBlanks = 512;
constexpr auto kBlanks = [] {
    std::array<char, kMostBlanks> blanks{};
    blanks.fill(' ');
    return blanks;
}();

// What the handler reads. A handler may touch only lock-free atomics, and
// these are also what the thread that shows the line hands over to it: the
// workers have the signals blocked (see SignalsHeld), so the handler runs on
// that thread or on one that sees its stores in order.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): the handler's state
std::atomic<int> line_fd{-1};
std::atomic<std::size_t> line_length{0};
static_assert(std::atomic<int>::is_always_lock_free &&
                  std::atomic<std::size_t>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

void blank_out_line() {
    const int fd = line_fd.load();
    const std::size_t length = line_length.exchange(0); // once, however many signals come
    if (fd >= 0 && length > 0) {
        (void)raw_io::write_all(fd, "\r", 1);
        (void)raw_io::write_all(fd, kBlanks.data(), length);
        (void)raw_io::write_all(fd, "\r", 1);
    }
}

#ifdef _WIN32

// Windows has neither sigaction nor the other signals; a console's Ctrl-C
// arrives as SIGINT.
constexpr std::array<int, 2> kSignals{SIGINT, SIGTERM};
using Handler = void (*)(int);
std::array<Handler, kSignals.size()> previous{};
std::array<bool, kSignals.size()> installed{};

extern "C" void erase_then_end(int signal_number) {
    const int saved_errno = errno;
    blank_out_line();
    errno = saved_errno; // the raise below does not come back
    (void)std::signal(signal_number, SIG_DFL);
    (void)std::raise(signal_number);
}

void install(std::size_t k) {
    const Handler before = std::signal(kSignals[k], erase_then_end);
    if (before != SIG_ERR) {
        previous[k] = before;
        installed[k] = true;
    }
}

void put_back(std::size_t k) {
    (void)std::signal(kSignals[k], previous[k]);
}

#else

// Every way a terminal user's run can be ended from outside: Ctrl-C, kill,
// a closed terminal, Ctrl-\, and the reader of the trace going away.
constexpr std::array<int, 5> kSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
std::array<struct sigaction, kSignals.size()> previous{};
std::array<bool, kSignals.size()> installed{};

extern "C" void erase_then_end(int signal_number) {
    const int saved_errno = errno;
    blank_out_line();
    // Only calls a signal handler may make. The signal is blocked while this
    // runs, so the one raised here ends the program, by the default action,
    // as this returns; should that not work, the status says the same.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    if (sigaction(signal_number, &default_action, nullptr) != 0 || raise(signal_number) != 0) {
        _exit(128 + signal_number);
    }
    errno = saved_errno;
}

// Whether whoever started the program (a background job's shell, nohup) has
// the signal ignored: then it stays so.
bool ignored(int signal_number) {
    struct sigaction current {};
    return sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void install(std::size_t k) {
    if (ignored(kSignals[k])) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = erase_then_end;
    // A second signal waits until the first has erased the line.
    sigemptyset(&action.sa_mask);
    for (const int other : kSignals) {
        sigaddset(&action.sa_mask, other);
    }
    if (sigaction(kSignals[k], &action, &previous[k]) == 0) {
        installed[k] = true;
    }
}

void put_back(std::size_t k) {
    (void)sigaction(kSignals[k], &previous[k], nullptr);
}

#endif
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

} // namespace

#ifdef _WIN32

// Windows delivers a console's Ctrl-C on a thread of its own; there is no
// mask to set.
SignalsHeld::SignalsHeld() = default;
SignalsHeld::~SignalsHeld() = default;

#else

SignalsHeld::SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal_number : kSignals) {
        sigaddset(&held, signal_number);
    }
    sigemptyset(&before_);
    held_ = pthread_sigmask(SIG_BLOCK, &held, &before_) == 0;
}

SignalsHeld::~SignalsHeld() {
    if (held_) {
        (void)pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
}

#endif

#ifdef _WIN32

// Nothing is held on Windows: a signal reaches its handler.
int pending_signal() {
    return 0;
}

void end_by_pending(int signal_number) {
    (void)std::signal(signal_number, SIG_DFL);
    (void)std::raise(signal_number);
}

#else

int pending_signal() {
    sigset_t pending;
    sigemptyset(&pending);
    if (sigpending(&pending) != 0) {
        return 0;
    }
    for (const int signal_number : kSignals) {
        if (sigismember(&pending, signal_number) == 1) {
            return signal_number;
        }
    }
    return 0;
}

void end_by_pending(int signal_number) {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal_number);
    if (sigaction(signal_number, &default_action, nullptr) == 0) {
        (void)pthread_sigmask(SIG_UNBLOCK, &one, nullptr); // delivered here, and the end
    }
    _exit(128 + signal_number); // as a shell would report it, should that not end it
}

#endif

void erase_line_first(int fd, std::size_t length) {
    line_fd.store(fd);
    line_length.store(std::min(length, kMostBlanks));
    for (std::size_t k = 0; k < kSignals.size(); ++k) {
        if (!installed[k]) {
            install(k);
        }
    }
}

void restore() {
    line_length.store(0);
    for (std::size_t k = 0; k < kSignals.size(); ++k) {
        if (installed[k]) {
            put_back(k); // as it was, flags and mask included
            installed[k] = false;
        }
    }
}

} // namespace knapsack::interrupt
