#include "experiment/ioh_files.hpp"

#include "platform/whole_file.hpp"
#include "quality/trajectories.hpp"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

namespace knapsack {

namespace {

// A run of a method as the analyser counts it: (evaluation, best F) at the
// start and after each improvement, one line per evaluation (a VNS may
// improve twice in a cycle: the later, better one stands), and the last at
// the run's last evaluation.
std::vector<std::pair<std::int64_t, std::int64_t>> evaluations(const RunRecord& record,
                                                               std::size_t slot) {
    std::vector<std::pair<std::int64_t, std::int64_t>> lines;
    for (const TrajectoryPoint& point : trajectory(record, slot)) {
        const std::int64_t evaluation = point.cycles + 1;
        if (!lines.empty() && lines.back().first == evaluation) {
            lines.back().second = point.F;
        } else {
            lines.emplace_back(evaluation, point.F);
        }
    }
    return lines;
}

} // namespace

std::string ioh_name(const std::string& name) {
    std::string tidy = name;
    std::replace_if(
        tidy.begin(), tidy.end(),
        [](char c) {
            return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_');
        },
        '_');
    return tidy;
}

std::vector<IohFile> ioh_files(const std::vector<ExperimentInstance>& instances,
                               const std::vector<RunRecord>& records,
                               const std::vector<std::string>& labels,
                               const std::vector<std::string>& settings) {
    std::vector<IohFile> files;
    const std::vector<std::vector<const RunRecord*>> by_instance =
        records_by_instance(instances.size(), records);
    for (std::size_t slot = 0; slot < labels.size(); ++slot) {
        // "VNS[fast]" in VNS_fast/.
        std::string method = labels[slot];
        if (method.ends_with(']')) {
            method.pop_back();
        }
        const std::string folder = ioh_name(method) + "/";
        for (std::size_t index = 0; index < instances.size(); ++index) {
            const ExperimentInstance& instance = instances[index];
            const std::string stem =
                "IOHprofiler_f" + std::to_string(index + 1) + "_" + ioh_name(instance.name);
            std::string dat;
            nlohmann::ordered_json runs = nlohmann::ordered_json::array();
            // The analyser cannot load a data set whose runs all end at
            // evaluation 1 (R drops its matrix of one row to a vector, and the
            // whole folder's loading stops): such a method and instance, the
            // random start's and a VND's always, is left out.
            bool past_first = false;
            for (const RunRecord* record : by_instance[index]) {
                if (slot >= record->methods.size()) {
                    continue;
                }
                const auto lines = evaluations(*record, slot);
                past_first = past_first || lines.back().first > 1;
                dat += "evaluations raw_y\n";
                for (const auto& [evaluation, F] : lines) {
                    dat += std::to_string(evaluation) + ' ' + std::to_string(F) + '\n';
                }
                // The best is the first line that reached the end's F.
                const auto best = std::find_if(lines.begin(), lines.end(), [&](const auto& line) {
                    return line.second == lines.back().second;
                });
                runs.push_back({{"instance", record->run + 1},
                                {"evals", lines.back().first},
                                {"best",
                                 {{"evals", best->first},
                                  {"y", best->second},
                                  {"x", quantities_of(record->methods[slot])}}}});
            }
            if (!past_first) {
                continue;
            }
            const nlohmann::ordered_json json = {
                {"version", "0.3.3"},
                {"suite", "knapsack"},
                {"function_id", index + 1},
                {"function_name", instance.name},
                {"maximization", true},
                {"algorithm",
                 {{"name", labels[slot]}, {"info", slot < settings.size() ? settings[slot] : ""}}},
                {"attributes", nlohmann::ordered_json::array({"evaluations", "raw_y"})},
                {"scenarios",
                 nlohmann::ordered_json::array({{{"dimension", instance.instance.item_count},
                                                 {"path", stem + ".dat"},
                                                 {"runs", runs}}})}};
            files.push_back({folder + stem + ".json", json.dump() + "\n"});
            files.push_back({folder + stem + ".dat", std::move(dat)});
        }
    }
    return files;
}

std::optional<std::string> write_ioh_files(const std::string& folder,
                                           const std::vector<IohFile>& files) {
    for (const IohFile& file : files) {
        const std::filesystem::path path = std::filesystem::path(folder) / file.path;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error || !write_whole_file(path.string(), file.text)) {
            return path.string();
        }
    }
    return std::nullopt;
}

} // namespace knapsack
