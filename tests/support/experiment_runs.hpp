#pragma once

// knapsack-experiment run as a user runs it, in a folder of its own, and its
// outputs read but for what the clock gives them. Included by test files
// that define KNAPSACK_EXPERIMENT.

#include "support/run_process.hpp"

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace knapsack::testing {

inline const std::filesystem::path kExperiment = KNAPSACK_EXPERIMENT;

inline RunResult experiment(const std::vector<std::string>& arguments, const TempDir& dir) {
    RunOptions options;
    options.program = kExperiment;
    options.arguments = arguments;
    options.working_directory = dir.path();
    options.timeout_seconds = 60;
    return run_process(options);
}

// The table or a CSV but for the seconds: the table's seconds to the
// optimum have four decimals; a CSV's are the column before its last (the
// runs' seconds_to_best, the trajectories' seconds).
inline std::string without_seconds(const std::string& text, bool csv) {
    std::istringstream lines(text);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (csv) {
            const std::size_t last = line.rfind(',');
            line = line.substr(0, line.rfind(',', last - 1)) + line.substr(last);
        } else {
            for (std::size_t dot = line.find('.'); dot != std::string::npos;
                 dot = line.find('.', dot + 1)) {
                std::size_t end = dot + 1;
                while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) {
                    ++end;
                }
                if (end - dot == 5) {
                    line.replace(dot + 1, 4, "SSSS");
                }
            }
        }
        kept += line + "\n";
    }
    return kept;
}

inline std::vector<std::string> with(std::vector<std::string> arguments,
                                     const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

} // namespace knapsack::testing
