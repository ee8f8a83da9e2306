/*
 * Splits a file into lines through a fixed buffer. next scans the unread span for a newline,
 * calling fill to slide the unread tail to the front and top up the buffer. A line longer than the
 * buffer is given as one buffer's worth and marked cut, and the rest of it is skipped on the
 * following call.
 */
#include "instances/line_reader.hpp"

#include "instances/format_fault.hpp"

#include <cstring>

namespace knapsack {

LineReader::LineReader(const std::string& path, std::size_t buffer_bytes)
    : file_(path.c_str()), buffer_(buffer_bytes) {
    if (!file_.usable()) {
        throw FormatFault(0, "nao pode ser aberto");
    }
}

void LineReader::fill() {
    // The unread start of a line moves to the front, and the rest of the
    // buffer takes what follows it.
    const std::size_t unread = end_ - begin_;
    // memmove because the unread tail and the front of the buffer may overlap.
    std::memmove(buffer_.data(), buffer_.data() + begin_, unread);
    begin_ = 0;
    end_ = unread;
    const long n = file_.read(std::span<char>(buffer_).subspan(end_));
    if (n < 0) {
        throw FormatFault(0, "nao pode ser lido");
    }
    // A read of zero bytes is taken as end of file.
    at_end_ = n == 0;
    end_ += static_cast<std::size_t>(n);
}

void LineReader::pass_over_the_cut_line() {
    for (;;) {
        const char* start = buffer_.data() + begin_;
        if (const void* found = std::memchr(start, '\n', end_ - begin_)) {
            begin_ += static_cast<std::size_t>(static_cast<const char*>(found) - start) + 1;
            return;
        }
        begin_ = end_;
        if (at_end_) {
            return;
        }
        fill();
    }
}

bool LineReader::next(std::string_view& line) {
    if (cut_) {
        pass_over_the_cut_line();
        cut_ = false;
    }
    for (;;) {
        const char* start = buffer_.data() + begin_;
        const std::size_t unread = end_ - begin_;
        const void* found = std::memchr(start, '\n', unread);
        // A last line with no newline still counts; an empty tail at end of file gives no line.
        if (found != nullptr || (at_end_ && unread > 0)) {
            const std::size_t length =
                found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - start)
                                 : unread;
            begin_ += found != nullptr ? length + 1 : length;
            line = std::string_view(start, length);
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
            }
            ++number_;
            return true;
        }
        if (at_end_) {
            return false;
        }
        // The buffer is full and holds no newline.
        if (unread == buffer_.size()) {
            // A line the buffer cannot hold: its start stands for it.
            begin_ = end_;
            line = std::string_view(start, unread);
            // The next call skips up to and past this line's newline before reading on.
            cut_ = true;
            ++number_;
            return true;
        }
        fill();
    }
}

} // namespace knapsack
