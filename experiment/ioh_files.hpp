#pragma once

#include "quality/experiment.hpp"

#include <optional>
#include <string>
#include <vector>

namespace knapsack {

// A file of the IOHprofiler layout: its path under the chosen folder, and text.
struct IohFile {
    std::string path;
    std::string text;
};

// The runs as IOHprofiler's analyser reads them (its JSON format, 0.3.3): a
// folder per VNS (VNS, or VNS_NAME for a variant), and in it per instance
// IOHprofiler_f<ID>_<NAME>.json with the .dat it names beside it. ID is the instance's position
// from 1, NAME its name with every character but letters, digits, - and _ made _. A .dat has a
// block per run: "evaluations raw_y", then "E F" at the start and at each improvement of the best,
// the last at the run's last evaluation. Evaluations count from 1: a VNS's start is evaluation 1
// and its cycle c evaluation c + 1. A method and instance whose runs all end at evaluation 1 is
// left out, as the analyser cannot load it: the random start and a VND always are. `labels` and
// `settings` (method_labels, method_settings) name each slot's method and what it ran with.
std::vector<IohFile> ioh_files(const std::vector<ExperimentInstance>& instances,
                               const std::vector<RunRecord>& records,
                               const std::vector<std::string>& labels,
                               const std::vector<std::string>& settings);

// Writes ioh_files under `folder`, making the folders it needs; the path of
// the first file that could not be written, or none.
std::optional<std::string> write_ioh_files(const std::string& folder,
                                           const std::vector<IohFile>& files);

// `name` with every character but letters, digits, - and _ made _.
std::string ioh_name(const std::string& name);

} // namespace knapsack
