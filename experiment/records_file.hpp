#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace knapsack {

// A file of records, one a line, that a study appends to as each run ends.
// Each line goes out in one write and is synced before append returns, so
// that a process killed at any moment (SIGKILL, a lost node, a scheduler's
// time limit) leaves every line it had finished, and at most one torn line,
// without its line break, at the end.
class RecordsAppender {
  public:
    // Opens `path` to append to, making it if it is not there; a torn last
    // line left by a killed writer is cut off first, so that the next line
    // starts on a line of its own. Throws std::system_error.
    explicit RecordsAppender(const std::string& path);
    ~RecordsAppender();
    RecordsAppender(const RecordsAppender&) = delete;
    RecordsAppender& operator=(const RecordsAppender&) = delete;
    RecordsAppender(RecordsAppender&&) = delete;
    RecordsAppender& operator=(RecordsAppender&&) = delete;

    // Writes `line` and its line break, from any thread. Throws
    // std::system_error when the file refuses it.
    void append(std::string_view line);

  private:
    int fd_ = -1;
    std::mutex mutex_;
};

// Reads a records file a line at a time, never holding it whole: `each` gets
// every complete line and its number (from 1). Returns whether the file ended
// in a torn line (no line break), which is dropped. Throws std::system_error
// when the file cannot be read.
bool read_record_lines(const std::string& path,
                       const std::function<void(std::string_view line, std::size_t number)>& each);

} // namespace knapsack
