#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace knapsack {

// A file the command line asks for, by the option that names it.
struct OutputPath {
    std::string option; // "--csv"
    std::string path;
    bool folder = false; // a folder to write files into, made when missing
};

// Why the outputs cannot all be written, in a line fit for the usage error,
// or none: asked before the first run, so that hours of runs are never lost
// to a mistyped folder. Two options naming one file are refused too: the
// second would replace the first.
std::optional<std::string> output_paths_refusal(const std::vector<OutputPath>& outputs);

// What a system error means for a file, in the program's words where it is
// one a user meets writing files (a full disk, a quota, no permission);
// otherwise the system's own.
std::string system_error_text(int error_number);

} // namespace knapsack
