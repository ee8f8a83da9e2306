#pragma once

#include "instances/instance_file_reader.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace knapsack {

// A format read line by line, each line at most once, in order: its faults
// throw FormatFault.
class FormatReader {
  public:
    FormatReader() = default;
    FormatReader(const FormatReader&) = delete;
    FormatReader& operator=(const FormatReader&) = delete;
    FormatReader(FormatReader&&) = delete;
    FormatReader& operator=(FormatReader&&) = delete;
    virtual ~FormatReader() = default;

    // A line without its end; long lines cut to the reader's buffer.
    virtual void line(std::string_view text, std::int64_t number) = 0;
    // Whether '#' opens a comment.
    virtual bool comments() const { return false; }
    // The instances, once the file has ended before line `missing`.
    virtual std::vector<FileInstance> finish(std::int64_t missing) = 0;
};

// Pisinger's knapPI blocks, named by their own name lines.
std::unique_ptr<FormatReader> knappi_reader();
// Jooken et al.'s layout and this program's bounded format, named by `stem`.
std::unique_ptr<FormatReader> jooken_reader(std::string stem);
std::unique_ptr<FormatReader> bounded_reader(std::string stem);

} // namespace knapsack
