#pragma once

#include "platform/raw_io.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace knapsack {

// The lines of a file through one buffer of fixed size, refilled as they are
// taken: a file of any size costs the buffer and nothing more. A line is a
// view into the buffer, valid until the next call.
class LineReader {
  public:
    static constexpr std::size_t kDefaultBuffer = std::size_t{1} << 20;

    // Throws FormatFault (line 0) when the file cannot be opened.
    explicit LineReader(const std::string& path, std::size_t buffer_bytes = kDefaultBuffer);

    // The next line without its end (LF or CR LF); false after the last.
    // Throws FormatFault (line 0) when the file cannot be read.
    bool next(std::string_view& line);
    // The number of the line last given, from 1.
    std::int64_t number() const { return number_; }
    // Whether that line was longer than the buffer: then its start alone was
    // given, and the rest is passed over.
    bool cut() const { return cut_; }

  private:
    void fill();
    void pass_over_the_cut_line();

    raw_io::InputFile file_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0; // unread bytes are buffer_[begin_, end_)
    std::size_t end_ = 0;
    bool at_end_ = false;
    bool cut_ = false;
    std::int64_t number_ = 0;
};

} // namespace knapsack
