#pragma once

#include <csignal>
#include <cstddef>

namespace knapsack::interrupt {

// While a line of `length` characters stands on the terminal at `fd`, the
// signals that end a run from outside (Ctrl-C, SIGTERM, a closed terminal,
// SIGQUIT, and SIGPIPE when the reader of the output goes away; on Windows
// SIGINT and SIGTERM) first blank it out (carriage return, blanks, carriage
// return), then end the program by the same signal, its default action
// restored, so that a shell sees it ended by that signal. The first call
// after restore() (or ever) installs the handler, for each signal that is not
// being ignored; the calls after it change the line's fd and length.
void erase_line_first(int fd, std::size_t length);

// The line is gone: the signals act again exactly as they did before.
void restore();

// For a thread that holds the signals above blocked (SignalsHeld) in a
// process where every thread does, so that none is handled, not even by a
// library that installs a handler of its own for a while (COIN-OR's CBC
// takes SIGINT during a solve and goes on): the first of them waiting, or 0.
int pending_signal();
// Ends the program by a signal pending_signal() found, as its default action
// does: that action put back, the signal unblocked on this thread.
void end_by_pending(int signal_number);

// While it lives, the calling thread holds the signals above blocked, and
// every thread it starts meanwhile inherits the block for good: start worker
// threads under one, so that a signal is handled only by the thread that
// shows the line, never while that thread may be writing it.
class SignalsHeld {
  public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    SignalsHeld(SignalsHeld&&) = delete;
    SignalsHeld& operator=(SignalsHeld&&) = delete;

  private:
#ifndef _WIN32
    sigset_t before_{}; // the mask to put back
    bool held_ = false;
#endif
};

} // namespace knapsack::interrupt
