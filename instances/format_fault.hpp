#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace knapsack {

// What is wrong with a file's content, at a line (0: no one line is to
// blame), in words that follow "O arquivo F, linha L: ". The parts that read
// a file know its lines, not its name: the reader adds that.
class FormatFault : public std::runtime_error {
  public:
    FormatFault(std::int64_t line, const std::string& reason)
        : std::runtime_error(reason), line_(line) {}
    std::int64_t line() const { return line_; }

  private:
    std::int64_t line_;
};

} // namespace knapsack
