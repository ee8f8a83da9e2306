/*
 * Runs a program in a child process through fork and execve, with its standard input, output and
 * error wired to pipes (standard error optionally to a pseudo-terminal). spawn builds the
 * environment and argument vectors before forking; the child rewires descriptors 0–2 and execs,
 * and the parent keeps the write end of standard input and the read ends of the two outputs.
 * run_process then polls those descriptors until both outputs close or the deadline passes: it
 * feeds the input, stores bounded slices of output, and may send signals on a cue before reaping
 * the child. Conversation reads standard output a step at a time instead, while TempDir and the
 * why_ probes help set up tests.
 */
#include "run_process.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Read by spawn so that the child's environment starts from this process's own, with the extra
// entries after it.
extern char** environ;

namespace knapsack::testing {

namespace {

// What the parent keeps after spawn: in is the write end of the child's standard input, out and
// err are read ends, and pid is used for kill and waitpid.
struct Child {
    pid_t pid;
    int in;
    int out;
    int err;
};

// Keeps only the first cap bytes across all calls, and drops everything once kept is full; e.g.
// cap 10, kept 8 and a 5-byte chunk appends 2 bytes.
void append_capped(std::string& kept, const char* data, std::size_t n, std::size_t cap) {
    if (kept.size() < cap) {
        kept.append(data, std::min(n, cap - kept.size()));
    }
}

// Lets the buffer grow to twice cap before cutting it back to the last cap bytes, so that a trim
// does not happen on every chunk; e.g. cap 4 holds up to 8 bytes, and a ninth cuts it to 4.
// run_process trims it to exactly cap at the end. A cap of zero keeps nothing.
void keep_tail(std::string& tail, const char* data, std::size_t n, std::size_t cap) {
    if (cap == 0) {
        return;
    }
    tail.append(data, n);
    if (tail.size() > 2 * cap) {
        tail.erase(0, tail.size() - cap);
    }
}

Child spawn(const RunOptions& options) {
    int in_pipe[2];
    int out_pipe[2];
    int err_pipe[2];
    // O_CLOEXEC closes the unused pipe ends in the child at execve; dup2 clears close-on-exec on
    // the descriptor it makes, so descriptors 0–2 survive.
    if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // With a pseudo-terminal, err_pipe[0] is the master the parent reads and err_pipe[1] the slave
    // the child writes to. Both calls return nonzero on failure.
    if (options.stderr_terminal ? openpty(&err_pipe[0], &err_pipe[1], nullptr, nullptr, nullptr)
                                : pipe2(err_pipe, O_CLOEXEC)) {
        throw std::runtime_error("pipe or pseudo-terminal failed");
    }
    // Both vectors are built before fork, so the child only rewires descriptors and execs.
    std::vector<std::string> env_strings;
    for (char** e = environ; *e != nullptr; ++e) {
        env_strings.emplace_back(*e);
    }
    env_strings.insert(env_strings.end(), options.environment.begin(), options.environment.end());
    std::vector<char*> envp;
    for (auto& s : env_strings) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    // argv[0] is the program's path and is also what execve runs, so no PATH search is made.
    std::vector<std::string> args{options.program.string()};
    args.insert(args.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    for (auto& s : args) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        // As a shell would start it, unless the test asks for EPIPE instead.
        std::signal(SIGPIPE, options.sigpipe_ignored ? SIG_IGN : SIG_DFL);
        std::signal(SIGINT, options.sigint_ignored ? SIG_IGN : SIG_DFL);
        // Closed rather than redirected, so the program starts with descriptor 0 not open at all.
        if (options.close_stdin) {
            close(STDIN_FILENO);
        } else {
            dup2(in_pipe[0], STDIN_FILENO);
        }
        if (options.close_stdout) {
            close(STDOUT_FILENO);
        } else if (!options.stdout_path.empty()) {
            const int fd = open(options.stdout_path.c_str(), O_WRONLY);
            dup2(fd, STDOUT_FILENO);
        } else {
            dup2(out_pipe[1], STDOUT_FILENO);
        }
        dup2(err_pipe[1], STDERR_FILENO);
        // The pseudo-terminal's descriptors are opened without close-on-exec, so the child closes
        // both once the slave is on descriptor 2.
        if (options.stderr_terminal) {
            close(err_pipe[0]);
            close(err_pipe[1]);
        }
        // Exit status 127 marks a failed chdir or execve, and the parent reports it like any exit
        // status.
        if (!options.working_directory.empty() && chdir(options.working_directory.c_str()) != 0) {
            _exit(127);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // The parent must close the child's ends, or a read would never see end of file and the loop
    // would run until the timeout.
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    return {pid, in_pipe[1], out_pipe[0], err_pipe[0]};
}

} // namespace

RunResult run_process(const RunOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    const Child child = spawn(options);
    const pid_t pid = child.pid;

    RunResult result;
    bool signalled = false;
    std::size_t written = 0;
    int in_fd = child.in;
    // With no input, standard input is closed at once, so the child reads end of file straight
    // away.
    if (options.close_stdin || options.input.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    if (in_fd >= 0) {
        // A blocking write of a long input would wait on a child that is
        // itself waiting for its output to be read.
        fcntl(in_fd, F_SETFL, fcntl(in_fd, F_GETFL) | O_NONBLOCK);
    }
    int out_fd = child.out;
    int err_fd = child.err;
    // Ignored here so that writing to a child that has closed its standard input fails with an
    // error, which closes in_fd, instead of ending the test process.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<char> buffer(std::size_t{1} << 20);
    // The deadline counts from before spawn, so the time it takes to start the child counts too.
    const auto deadline = started + std::chrono::duration<double>(options.timeout_seconds);
    while (out_fd >= 0 || err_fd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // On timeout the child is killed and the loop ends; waitpid below still reaps it, so
        // signal reports SIGKILL.
        if (left.count() <= 0) {
            result.timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd fds[3];
        nfds_t count = 0;
        for (int fd : {out_fd, err_fd}) {
            if (fd >= 0) {
                fds[count++] = {fd, POLLIN, 0};
            }
        }
        if (in_fd >= 0) {
            fds[count++] = {in_fd, POLLOUT, 0};
        }
        // Each poll waits at most one second, so the deadline is checked again at least that
        // often. EINTR retries; any other poll error ends the loop.
        if (poll(fds, count, static_cast<int>(std::min<long long>(left.count(), 1000))) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (nfds_t k = 0; k < count; ++k) {
            // revents also carries POLLHUP and POLLERR; the read or write that follows then fails
            // or returns 0, which closes that descriptor.
            if (fds[k].revents == 0) {
                continue;
            }
            const int fd = fds[k].fd;
            if (fd == in_fd) {
                const ssize_t n =
                    write(fd, options.input.data() + written, options.input.size() - written);
                if (n > 0) {
                    written += static_cast<std::size_t>(n);
                }
                // A partial write advances written and EAGAIN waits for the next round. Any other
                // error, or the whole input having been written, closes the pipe so the child sees
                // end of file.
                if ((n < 0 && errno != EAGAIN) || written == options.input.size()) {
                    close(in_fd);
                    in_fd = -1;
                }
                continue;
            }
            const ssize_t n = read(fd, buffer.data(), buffer.size());
            // Zero is end of file and a negative count is an error; either one ends that stream.
            if (n <= 0) {
                close(fd);
                (fd == out_fd ? out_fd : err_fd) = -1;
                continue;
            }
            const auto size = static_cast<std::size_t>(n);
            if (fd == out_fd) {
                // F_GETPIPE_SZ on the read end gives the pipe's capacity; it stays 0 if nothing
                // was ever read from standard output.
                result.stdout_pipe_size =
                    std::max(result.stdout_pipe_size, fcntl(fd, F_GETPIPE_SZ));
                result.stdout_bytes += size;
                append_capped(result.head, buffer.data(), size, options.keep_head);
                keep_tail(result.tail, buffer.data(), size, options.keep_tail);
                // stdout_bytes can pass read_limit by up to one read, since a whole buffer is
                // counted before the check.
                if (result.stdout_bytes >= options.read_limit) {
                    close(out_fd); // the reader goes away, as `head` does
                    out_fd = -1;
                }
            } else {
                // Standard error is kept up to 1 << 16 = 65536 bytes, and the cue is searched only
                // in what is kept.
                append_capped(result.err, buffer.data(), size, 1 << 16);
                // The signals are sent at most once, the first time the kept error text contains
                // the cue.
                if (!options.signals.empty() && !signalled &&
                    result.err.find(options.signal_cue) != std::string::npos) {
                    for (std::size_t s = 0; s < options.signals.size(); ++s) {
                        if (s > 0) {
                            // One at a time, so that the program meets each
                            // signal by itself rather than one in the handler
                            // of the other.
                            std::this_thread::sleep_for(std::chrono::milliseconds(100));
                        }
                        kill(pid, options.signals[s]);
                    }
                    signalled = true;
                }
            }
        }
    }
    // Closing standard input here gives a child still reading it end of file, so the waitpid below
    // can return.
    for (int fd : {in_fd, out_fd, err_fd}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    int status = 0;
    // Blocks until the child ends and retries only on EINTR; this wait has no timeout of its own.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // After a signal exit_status stays -1 and signal holds the signal's number.
    if (WIFEXITED(status)) {
        result.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    if (result.tail.size() > options.keep_tail) {
        result.tail.erase(0, result.tail.size() - options.keep_tail);
    }
    return result;
}

// The read end of standard error is closed at once, so a conversation reads only standard output.
Conversation::Conversation(const RunOptions& options) {
    const Child child = spawn(options);
    pid_ = child.pid;
    in_ = child.in;
    out_ = child.out;
    close(child.err);
    std::signal(SIGPIPE, SIG_IGN);
}

// If no exit has been seen, the child is killed and reaped; an exit seen in read_for has already
// been reaped there by waitpid.
Conversation::~Conversation() {
    for (int fd : {in_, out_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    if (exit_status_ == kRunning) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

// Polls standard output in 20 ms steps, appending to output_, and checks each round for an exit
// without blocking, until done() holds or the deadline passes. A signal exit is stored as kKilled.
// Once standard output has closed, each round just sleeps for the 20 ms.
void Conversation::read_for(double seconds, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    char buffer[4096];
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        if (out_ >= 0) {
            pollfd fd{out_, POLLIN, 0};
            if (poll(&fd, 1, 20) > 0) {
                const ssize_t n = read(out_, buffer, sizeof buffer);
                if (n > 0) {
                    output_.append(buffer, static_cast<std::size_t>(n));
                } else {
                    close(out_);
                    out_ = -1;
                }
            }
        } else {
            poll(nullptr, 0, 20);
        }
        int status = 0;
        if (exit_status_ == kRunning && waitpid(pid_, &status, WNOHANG) == pid_) {
            exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : kKilled;
        }
    }
}

bool Conversation::shows(const std::string& text, double seconds) {
    // output_ keeps everything read so far, so text shown before this call still counts.
    read_for(seconds, [&] { return output_.find(text) != std::string::npos; });
    // Checked again because read_for also stops at the deadline.
    return output_.find(text) != std::string::npos;
}

void Conversation::send(const std::string& text) {
    // A short write or an error throws; since the constructor ignores SIGPIPE, a closed pipe shows
    // up here as an error.
    if (write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        throw std::runtime_error("the program stopped reading");
    }
}

int Conversation::exit_status_within(double seconds) {
    read_for(seconds, [&] { return exit_status_ != kRunning; });
    return exit_status_;
}

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "knapsack-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// The name is joined to the directory's path, and binary mode writes the contents byte for byte.
void TempDir::write(const std::string& name, const std::string& contents) const {
    std::ofstream file(path_ / name, std::ios::binary);
    file << contents;
}

std::string why_pipes_stay_narrower_than(std::size_t bytes) {
    int fds[2];
    if (pipe(fds) != 0) {
        return "no pipe can be made";
    }
    // Tries to widen a fresh pipe; F_SETPIPE_SZ returns the size it set, or -1, which is reported
    // as 0.
    const int size = fcntl(fds[1], F_SETPIPE_SZ, static_cast<int>(bytes));
    close(fds[0]);
    close(fds[1]);
    if (size >= static_cast<int>(bytes)) {
        return "";
    }
    return "a pipe holds at most " + std::to_string(size < 0 ? 0 : size) +
           " bytes here (/proc/sys/fs/pipe-max-size: " + read_file("/proc/sys/fs/pipe-max-size") +
           ", pipe-user-pages-soft: " + read_file("/proc/sys/fs/pipe-user-pages-soft") + ")";
}

std::string why_no_device_node(const std::filesystem::path& node, unsigned minor) {
    // Major 1 with the given minor; on success the node is left in place at node.
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) {
        return std::string("this system lets no test make a device node (mknod: ") +
               std::strerror(errno) + "; it needs CAP_MKNOD)";
    }
    const int fd = ::open(node.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::string("a device node made here will not open (") + std::strerror(errno) +
               "; its file system is mounted nodev?)";
    }
    close(fd);
    return "";
}

// If the file cannot be opened, nothing is copied and the result is an empty string.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace knapsack::testing
