/*
 * Writes and reads a records file one line at a time. RecordsAppender cuts any torn last line when
 * it opens, then appends each line under a mutex and syncs it. read_record_lines hands back only
 * complete lines and reports a torn end. Errors surface as std::system_error built from errno.
 */
#include "experiment/records_file.hpp"

#include "platform/raw_io.hpp"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace knapsack {

namespace {

// errno must still hold the failing call's error when this runs, since the error is read from it
// here.
[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Where the last line break ends, so that a torn line after it can be cut.
std::uintmax_t whole_lines_size(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    auto at = static_cast<std::streamoff>(in.tellg());
    char c = 0;
    // A file ending in '\n' gives its whole size, a file with no '\n' at all gives 0, and "ab\ncd"
    // gives 3.
    while (at > 0) {
        in.seekg(at - 1);
        in.get(c);
        if (c == '\n') {
            break;
        }
        --at;
    }
    return static_cast<std::uintmax_t>(at);
}

} // namespace

RecordsAppender::RecordsAppender(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        const std::uintmax_t whole = whole_lines_size(path);
        if (whole != std::filesystem::file_size(path, error)) {
            std::filesystem::resize_file(path, whole, error);
            if (error) {
                // resize_file reports through error_code, so its value is copied into errno for
                // fail.
                errno = error.value();
                fail(path);
            }
        }
    }
#ifdef _WIN32
    fd_ = ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_APPEND | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    // O_APPEND puts every write at the end, O_CLOEXEC keeps the descriptor from child processes,
    // and 0666 is narrowed by the umask.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
#endif
    if (fd_ < 0) {
        fail(path);
    }
}

RecordsAppender::~RecordsAppender() {
#ifdef _WIN32
    (void)::_close(fd_);
#else
    (void)::close(fd_);
#endif
}

void RecordsAppender::append(std::string_view line) {
    // The line and its break are joined before locking, so the lock covers only the write and the
    // sync, and lines from different threads never interleave.
    std::string whole(line);
    whole += '\n';
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!raw_io::write_all(fd_, whole.data(), whole.size())) {
        fail("records");
    }
#ifdef _WIN32
    const bool synced = ::_commit(fd_) == 0;
#else
    const bool synced = ::fdatasync(fd_) == 0 || errno == EINVAL; // a pipe cannot be synced
#endif
    if (!synced) {
        fail("records");
    }
}

bool read_record_lines(const std::string& path,
                       const std::function<void(std::string_view line, std::size_t number)>& each) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(path);
    }
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        // getline sets eof only when the input ended before a '\n'. A last line ended by its break
        // is passed on; the next read then fails, and the loop ends returning false.
        if (in.eof()) {
            return true; // no line break after it: torn by a kill
        }
        each(line, ++number);
    }
    if (in.bad()) {
        fail(path);
    }
    return false;
}

} // namespace knapsack
