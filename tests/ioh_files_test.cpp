// The IOHprofiler files, read back as the analyser reads them.
#include "experiment/ioh_files.hpp"
#include "instances/instance_classes.hpp"
#include "support/text.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace knapsack {
namespace {

// A VNS of no cycle (the library allows it) ends at evaluation 1 like the
// random start and a VND: none of the three is written, as the analyser
// cannot load a data set of one evaluation.
TEST(IohFiles, EachBlockEndsAtItsRunsLastEvaluationAndBestWhereFirstReached) {
    // The first name has a space, slashes and dots, so the file names must be made safe; the
    // second instance comes from the uncorrelated class.
    const std::vector<ExperimentInstance> instances = {
        experiment_instance("a b/../c", "data", make_instance({2, 3}, {5, 4}, {1, 2}, 4)),
        experiment_instance("uncorrelated-3", "uncorrelated",
                            generate_class_instance(InstanceClass::uncorrelated, 3))};
    ExperimentPlan plan{{0, 1, 2}, 1000, VnsStop::after_cycles(150), 1};
    // Variant "none" stops after 0 cycles and ends at evaluation 1, so it is not written; "a" and
    // "b" each get files.
    plan.variants = {{"a", {}, {}},
                     {"b", {0.5, 1}, VnsStop::after_cycles(40)},
                     {"none", {}, VnsStop::after_cycles(0)}};
    const std::vector<RunRecord> records = run_experiment(instances, plan);
    const std::vector<std::string> labels = method_labels(plan.variants);
    std::map<std::string, std::string> files;
    for (const IohFile& file :
         ioh_files(instances, records, labels, method_settings(plan.variants, plan.stop))) {
        EXPECT_TRUE(files.emplace(file.path, file.text).second) << file.path;
    }
    // 2 files (.json and .dat) × 2 written variants ("a", "b") × 2 instances gives 8 paths, each
    // expected once by the emplace check above.
    ASSERT_EQ(files.size(), 2 * 2 * 2U) << "a .json and a .dat per VNS of cycles and instance";
    // Function 1 is the first instance: each space, slash and dot of "a b/../c" becomes an
    // underscore.
    EXPECT_EQ(files.count("VNS_b/IOHprofiler_f1_a_b____c.json"), 1U) << "names made safe";

    std::size_t runs_checked = 0;
    std::size_t best_before_end = 0;
    for (const auto& [path, text] : files) {
        if (!path.ends_with(".json")) {
            continue;
        }
        SCOPED_TRACE(path);
        const nlohmann::json json = nlohmann::json::parse(text); // throws when it is not JSON
        // The slot is the algorithm's position among the labels, which is also its index into each
        // record's methods.
        const auto slot = static_cast<std::size_t>(
            std::find(labels.begin(), labels.end(), json.at("algorithm").at("name")) -
            labels.begin());
        ASSERT_LT(slot, labels.size());
        // function_id counts from 1, so 1 less gives the index into instances.
        const auto index = json.at("function_id").get<std::size_t>() - 1;
        EXPECT_EQ(json.at("function_name"), instances.at(index).name);
        EXPECT_EQ(json.at("maximization"), true);
        EXPECT_EQ(json.at("attributes"), nlohmann::json::array({"evaluations", "raw_y"}));
        EXPECT_GE(json.at("version").get<std::string>(), "0.3.3");
        const nlohmann::json& scenario = json.at("scenarios").at(0);
        EXPECT_EQ(scenario.at("dimension"), instances[index].instance.item_count);
        // The scenario's .dat path is relative to the .json's own folder, kept here with its
        // trailing slash.
        const std::string folder = path.substr(0, path.find('/') + 1);
        std::istringstream dat(files.at(folder + scenario.at("path").get<std::string>()));
        std::string line;
        // Each run's block opens with the header line. The inner loop stops on the next header and
        // leaves it in line, where the check below expects it.
        std::getline(dat, line);
        for (const nlohmann::json& run : scenario.at("runs")) {
            const auto match = std::find_if(records.begin(), records.end(), [&](const auto& r) {
                // A run's "instance" field is the record's run counted from 1.
                return r.instance == index && r.run + 1 == run.at("instance").get<int>();
            });
            ASSERT_NE(match, records.end());
            const MethodResult& result = match->methods[slot];
            EXPECT_EQ(line, "evaluations raw_y");
            std::int64_t last = 0;
            std::int64_t best = std::numeric_limits<std::int64_t>::min();
            while (std::getline(dat, line) && line != "evaluations raw_y") {
                std::istringstream fields(line);
                std::int64_t evaluation = 0;
                std::int64_t F = 0;
                ASSERT_TRUE(fields >> evaluation >> F) << line;
                EXPECT_GT(evaluation, last) << "evaluations rise, from 1";
                last = evaluation;
                best = std::max(best, F);
            }
            EXPECT_EQ(last, run.at("evals").get<std::int64_t>()) << "the block's end is the run's";
            // Evaluation 1 is the random start and each cycle adds one, so a run of 3 cycles ends
            // at evaluation 4.
            EXPECT_EQ(last, result.cycles_run + 1);
            EXPECT_EQ(best, result.F);
            EXPECT_EQ(run.at("best").at("y").get<std::int64_t>(), result.F);
            // Where F was first reached, not the end: the CSV's cycles_to_best
            // counts the cycles completed before the improving one.
            const std::int64_t first =
                result.F == match->methods[slot - 1].F ? 1 : result.cycles_to_best + 2;
            // For example, cycles_to_best 3 means the 4th cycle improved, which is evaluation 5. A
            // best equal to the previous method's F was already held at evaluation 1.
            EXPECT_EQ(run.at("best").at("evals").get<std::int64_t>(), first);
            // This counts runs whose best came before their last evaluation; at least one is
            // required below, so the test tells "first reached" apart from "at the end".
            best_before_end += first < last ? 1 : 0;
            EXPECT_EQ(run.at("best").at("x"), nlohmann::json(quantities_of(result)));
            ++runs_checked;
        }
        // After the last run's block, getline must have failed; a further header would have left
        // the stream good.
        EXPECT_FALSE(dat) << "no block past the runs";
    }
    // Every record is met once for each of the two written variants.
    EXPECT_EQ(runs_checked, records.size() * 2);
    EXPECT_GT(best_before_end, 0U);
}

} // namespace
} // namespace knapsack
