#pragma once

#include "model/instance.hpp"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace knapsack {

// One instance of a file, named from the file.
struct FileInstance {
    std::string name;
    Instance instance;
    // What the file says the optimum is (Pisinger's blocks), checked against
    // the solution it publishes.
    std::optional<std::int64_t> known_optimum;
};

// Why a file was refused: what() is the whole message, "O arquivo F, linha L:
// ..." ("O arquivo F: ..." when no one line is to blame, line() 0).
class InstanceFileError : public std::runtime_error {
  public:
    InstanceFileError(const std::string& path, std::int64_t line, const std::string& reason);
    const std::string& path() const { return path_; }
    std::int64_t line() const { return line_; }

  private:
    std::string path_;
    std::int64_t line_;
};

// Every instance of a file in one of the formats of docs/instance-formats.md
// (Pisinger's knapPI blocks, Jooken et al.'s layout, the bounded format of
// this program), told apart by its content. All of them or, at the first
// fault, none: throws InstanceFileError. One pass through a buffer of fixed
// size, whatever the file's size.
std::vector<FileInstance> read_instance_file(const std::string& path);

} // namespace knapsack
