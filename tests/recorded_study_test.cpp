// A study's records files as a user keeps them: resumed after a loss, and
// refused when they are of another study or part. Files are altered by what
// their lines mean (a run's record dropped), never by their layout.
#include "support/experiment_runs.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <tuple>

namespace knapsack {
namespace {

using namespace knapsack::testing;

const std::vector<std::string> kVariantStudy = {
    "--generate", "uncorrelated:2", "--generate", "subset-sum:1", "--runs",    "4", "--cycles",
    "300",        "--variant",      "a:scan=0.8", "--variant",    "b:shakes=1"};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Every method of every run is best when its trajectory last improved: the
// CSV's seconds_to_best are the seconds of the row before the trajectory's
// end (a VNS's), or of its only row.
void expect_best_when_last_improved(const std::string& csv, const std::string& trajectories) {
    const auto fields = [](const std::string& line) {
        std::vector<std::string> cells;
        std::istringstream in(line);
        for (std::string cell; std::getline(in, cell, ',');) {
            cells.push_back(cell);
        }
        return cells;
    };
    std::map<std::string, std::vector<std::string>> seconds; // by instance, run and method
    const std::vector<std::string> points = lines_of(trajectories);
    for (std::size_t k = 1; k < points.size(); ++k) {
        const std::vector<std::string> row = fields(points[k]);
        seconds[row.at(0) + " " + row.at(2) + " " + row.at(4)].push_back(row.at(6));
    }
    const std::vector<std::string> runs = lines_of(csv);
    for (std::size_t k = 1; k < runs.size(); ++k) {
        const std::string& line = runs[k];
        const std::vector<std::string> row = fields(line);
        const std::vector<std::string>& path =
            seconds[row.at(0) + " " + row.at(2) + " " + row.at(4)];
        ASSERT_FALSE(path.empty()) << line;
        EXPECT_EQ(row.at(9), path.size() == 1 ? path[0] : path[path.size() - 2]) << line;
    }
}

// A study with variants whose file lost some runs of one variant and not
// the other's, and one of the other's: resumed, it runs exactly those, and
// gives what the study run whole gives.
TEST(RecordedStudy, ResumedItRunsExactlyTheMissingRunsOfEachVariant) {
    TempDir dir;
    const RunResult whole = experiment(
        with(kVariantStudy, {"--csv", "whole.csv", "--trajectories", "whole-paths.csv"}), dir);
    ASSERT_EQ(whole.exit_status, 0) << whole.err;
    ASSERT_EQ(experiment(with(kVariantStudy, {"--records", "r.jsonl"}), dir).exit_status, 0);
    std::string kept;
    std::size_t dropped = 0;
    for (const std::string& line : lines_of(read_file(dir.path() / "r.jsonl"))) {
        const nlohmann::json record = nlohmann::json::parse(line);
        const bool lost = record.contains("run") &&
                          ((record["variant"] == "b" && record["run"].get<int>() % 2 == 0) ||
                           (record["variant"] == "a" && record["run"] == 3 &&
                            record["instance"] == "subset-sum-1"));
        dropped += lost ? 1 : 0;
        kept += lost ? "" : line + "\n";
    }
    ASSERT_EQ(dropped, 3 * 2 + 1U);
    dir.write("r.jsonl", kept);

    const RunResult resumed =
        experiment(with(kVariantStudy, {"--records", "r.jsonl", "--resume", "--csv", "resumed.csv",
                                        "--trajectories", "resumed-paths.csv"}),
                   dir);
    ASSERT_EQ(resumed.exit_status, 0) << resumed.err;
    EXPECT_EQ(without_seconds(resumed.head, false), without_seconds(whole.head, false));
    for (const auto& [part, one] :
         {std::pair{"resumed.csv", "whole.csv"}, {"resumed-paths.csv", "whole-paths.csv"}}) {
        EXPECT_EQ(without_seconds(read_file(dir.path() / part), true),
                  without_seconds(read_file(dir.path() / one), true))
            << part;
    }
    expect_best_when_last_improved(read_file(dir.path() / "resumed.csv"),
                                   read_file(dir.path() / "resumed-paths.csv"));
    // Each (instance, variant, run) once: none lost, none run again.
    const std::vector<std::string> lines = lines_of(read_file(dir.path() / "r.jsonl"));
    std::set<std::tuple<std::string, std::string, int>> runs;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const nlohmann::json record = nlohmann::json::parse(lines[k]);
        runs.emplace(record["instance"].get<std::string>(), record["variant"].get<std::string>(),
                     record["run"].get<int>());
    }
    EXPECT_EQ(lines.size(), 1 + 3 * 2 * 4U);
    EXPECT_EQ(runs.size(), 3 * 2 * 4U);
}

// Studies alike but for their last instance, their last variant or their
// only run, and parts of other cuts, are other studies to merge and --resume.
TEST(RecordedStudy, AStudyThatDiffersOnlyAtItsEndIsAnother) {
    TempDir dir;
    const std::vector<std::string> study = {
        "--generate", "uncorrelated:1", "--generate", "subset-sum:1", "--runs",
        "3",          "--run",          "1",          "--cycles",     "5",
        "--variant",  "a:scan=0.8",     "--variant",  "b:shakes=1"};
    ASSERT_EQ(experiment(with(study, {"--records", "base.jsonl"}), dir).exit_status, 0);
    const std::string base = read_file(dir.path() / "base.jsonl");
    const std::vector<std::tuple<std::string, std::string, std::string>> others = {
        {"subset-sum:1", "weakly-correlated:1", "instances[1]"},
        {"b:shakes=1", "b:shakes=2", "variants[1]"},
        {"1", "2", "runs[0]"}};
    for (const auto& [from, to, field] : others) {
        std::vector<std::string> other = study;
        *std::find(other.begin(), other.end(), from) = to;
        ASSERT_EQ(experiment(with(other, {"--records", "other.jsonl"}), dir).exit_status, 0);
        const RunResult merged =
            experiment({"merge", "base.jsonl", "other.jsonl", "--csv", "x.csv"}, dir);
        EXPECT_EQ(merged.exit_status, 2) << field;
        EXPECT_NE(merged.err.find("other.jsonl e de outro estudo que base.jsonl: "),
                  std::string::npos)
            << merged.err;
        EXPECT_NE(merged.err.find(field), std::string::npos) << merged.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.csv"));
        const RunResult resumed =
            experiment(with(other, {"--records", "base.jsonl", "--resume"}), dir);
        EXPECT_EQ(resumed.exit_status, 2) << field;
        EXPECT_NE(resumed.err.find("e de outro estudo: "), std::string::npos) << resumed.err;
        EXPECT_NE(resumed.err.find(field), std::string::npos) << resumed.err;
        EXPECT_EQ(read_file(dir.path() / "base.jsonl"), base);
        std::filesystem::remove(dir.path() / "other.jsonl");
    }

    ASSERT_EQ(experiment(with(study, {"--shard", "2/3", "--records", "p.jsonl"}), dir).exit_status,
              0);
    const std::string part = read_file(dir.path() / "p.jsonl");
    for (const char* other : {"2/4", "3/3"}) {
        const RunResult r =
            experiment(with(study, {"--shard", other, "--records", "p.jsonl", "--resume"}), dir);
        EXPECT_EQ(r.exit_status, 2) << other;
        EXPECT_EQ(r.err.rfind(std::string("--resume: p.jsonl e da parte 2/3, nao ") + other, 0), 0U)
            << r.err;
        EXPECT_EQ(read_file(dir.path() / "p.jsonl"), part);
    }
    EXPECT_EQ(experiment(with(study, {"--shard", "2/3", "--records", "p.jsonl", "--resume"}), dir)
                  .exit_status,
              0);
}

} // namespace
} // namespace knapsack
