#pragma once

#include "instances/instance_classes.hpp"
#include "quality/variant.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace knapsack {

// What knapsack-experiment is asked to do, from its command line.
struct ExperimentOptions {
    struct Generated {
        InstanceClass instance_class;
        int count;
        ClassSettings settings{};
    };
    std::vector<std::string> data;      // --data DIR, repeatable
    std::vector<Generated> generated;   // --generate CLASS:COUNT[:KEYS], repeatable
    std::vector<std::string> files;     // --instances FILE, repeatable
    double optimum_seconds = 10;        // --optimum-seconds S, as kSolverSeconds
    std::string write_instances;        // --write-instances DIR
    int runs = 30;                      // --runs R
    std::optional<int> only_run;        // --run K: that run alone
    std::optional<double> seconds;      // --seconds S (1 when neither is given)
    std::optional<std::int64_t> cycles; // --cycles C
    std::uint32_t seed = 1000;          // --seed N
    unsigned threads = 0;               // --threads T; 0: every core
    std::string csv;                    // --csv FILE
    std::string svg;                    // --svg FILE
    std::vector<Variant> variants;      // --variant NAME:SETTINGS, repeatable
    std::string tests;                  // --tests FILE
    std::string trajectories;           // --trajectories FILE
    std::string ioh;                    // --ioh DIR
    std::string records;                // --records FILE: every run's record, as it ends
    bool resume = false;                // --resume: run only what --records lacks
    std::string shard;                  // --shard K/N or slurm
    bool merge = false;                 // merge FILE...: the study from records files
    std::vector<std::string> merged;    // the files to merge
    bool partial = false;               // --partial: merge what there is
    bool help = false;
    bool version = false;
};

// A command line that asks for nothing the program can do; what() names the
// problem in one line.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program's name. Throws UsageError.
ExperimentOptions parse_options(std::span<const char* const> arguments);

// The lines that say how to call it, and with --help what each option does.
std::string usage();
std::string help();

} // namespace knapsack
