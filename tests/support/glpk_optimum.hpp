#pragma once

#include "model/instance.hpp"
#include "support/run_process.hpp"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>

namespace knapsack::testing {

// The best objective by GLPK's integer programming solver: maximise
// profit - penalty * e subject to weight - e <= capacity, e >= 0. Empty when
// glpsol is missing, which the caller's skip says; a failure otherwise.
inline std::optional<std::int64_t> glpk_optimum(const Instance& inst) {
    if (std::system("command -v glpsol >/dev/null 2>&1") != 0) {
        return std::nullopt;
    }
    TempDir dir;
    std::ostringstream lp;
    lp << "Maximize\n obj:";
    for (int i = 0; i < inst.item_count; ++i) {
        lp << " + " << inst.profits[static_cast<std::size_t>(i)] << " x" << i;
    }
    lp << " - " << inst.penalty << " e\nSubject To\n cap:";
    for (int i = 0; i < inst.item_count; ++i) {
        lp << " + " << inst.weights[static_cast<std::size_t>(i)] << " x" << i;
    }
    lp << " - e <= " << inst.capacity << "\nBounds\n";
    for (int i = 0; i < inst.item_count; ++i) {
        lp << " 0 <= x" << i << " <= " << inst.limits[static_cast<std::size_t>(i)] << "\n";
    }
    lp << " e >= 0\nGeneral\n";
    for (int i = 0; i < inst.item_count; ++i) {
        lp << " x" << i;
    }
    lp << "\nEnd\n";
    dir.write("model.lp", lp.str());
    // The solution file, whose objective has every digit (the report's has ten).
    const std::string command = "glpsol --lp " + (dir.path() / "model.lp").string() + " -w " +
                                (dir.path() / "solution.txt").string() + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "glpsol failed on\n" << lp.str();
        return std::nullopt;
    }
    std::istringstream solution(read_file(dir.path() / "solution.txt"));
    for (std::string line; std::getline(solution, line);) {
        std::istringstream words(line);
        std::string kind, problem, status;
        long long rows = 0, columns = 0, objective = 0;
        if (words >> kind >> problem >> rows >> columns >> status >> objective && kind == "s" &&
            problem == "mip" && status == "o") {
            return objective;
        }
    }
    ADD_FAILURE() << "no optimal objective in glpsol's solution";
    return std::nullopt;
}

} // namespace knapsack::testing
