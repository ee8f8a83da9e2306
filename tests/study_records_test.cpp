// The parts of a study spread over processes: which runs a part owns, the
// records file's lines, and the file itself when its writer is killed.
#include "experiment/line_check.hpp"
#include "experiment/options.hpp"
#include "experiment/records_file.hpp"
#include "experiment/records_format.hpp"
#include "experiment/shard.hpp"
#include "instances/instance_classes.hpp"
#include "platform/vlq.hpp"
#include "quality/study_tasks.hpp"
#include "support/run_process.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>

namespace knapsack {
namespace {

// Builds an Environment from a fixed map, so a test can set SLURM's variables without touching the
// process's own environment. The map is captured by value, so the lambda stays valid after the
// argument is gone. A name not in the map gives nullopt, the same as an unset variable.
Environment slurm(std::map<std::string, std::string> variables) {
    return [variables](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        return found == variables.end() ? std::nullopt : std::optional(found->second);
    };
}

TEST(Shards, ReadAsKOfNOrFromAContiguousSlurmArray) {
    const Environment none = slurm({});
    EXPECT_EQ(shard_of("2/3", none).k, 2U);
    EXPECT_EQ(shard_of("3/3", none).n, 3U);
    // Each text is refused: k of zero, k above n, letters, n of zero, an empty side, trailing or
    // leading characters, a sign.
    for (const char* bad : {"0/3", "3/2", "a/b", "1/0", "/3", "2/", "1/3x", " 1/3", "-1/3"}) {
        EXPECT_THROW(shard_of(bad, none), UsageError) << bad;
    }
    // "slurm" with no array variables set is a usage error, not a default of 1/1.
    EXPECT_THROW(shard_of("slurm", none), UsageError) << "outside a job array";
    // --array=0-9 and --array=1-10 both number their parts from 1.
    const Shard from_zero = shard_of("slurm", slurm({{"SLURM_ARRAY_TASK_ID", "0"},
                                                     {"SLURM_ARRAY_TASK_MIN", "0"},
                                                     {"SLURM_ARRAY_TASK_MAX", "9"},
                                                     {"SLURM_ARRAY_TASK_COUNT", "10"}}));
    // ID 0 in an array from 0 is part 1, so k here agrees with ID − MIN + 1.
    EXPECT_EQ(from_zero.k, 1U);
    EXPECT_EQ(from_zero.n, 10U);
    // With no SLURM_ARRAY_TASK_COUNT the expected n is MAX − MIN + 1 = 10 − 1 + 1 = 10, and ID 10
    // from MIN 1 gives k = 10.
    const Shard without_count = shard_of("slurm", slurm({{"SLURM_ARRAY_TASK_ID", "10"},
                                                         {"SLURM_ARRAY_TASK_MIN", "1"},
                                                         {"SLURM_ARRAY_TASK_MAX", "10"}}));
    EXPECT_EQ(without_count.k, 10U);
    EXPECT_EQ(without_count.n, 10U);
    // A step of 2 leaves gaps in the numbering, so k of n cannot be read from it and the array is
    // refused.
    EXPECT_THROW(shard_of("slurm", slurm({{"SLURM_ARRAY_TASK_ID", "3"},
                                          {"SLURM_ARRAY_TASK_MIN", "1"},
                                          {"SLURM_ARRAY_TASK_MAX", "9"},
                                          {"SLURM_ARRAY_TASK_STEP", "2"}})),
                 UsageError)
        << "an array with steps";
    // A count of 3 against MIN..MAX spanning 5 values shows the array is not contiguous.
    EXPECT_THROW(shard_of("slurm", slurm({{"SLURM_ARRAY_TASK_ID", "3"},
                                          {"SLURM_ARRAY_TASK_MIN", "1"},
                                          {"SLURM_ARRAY_TASK_MAX", "5"},
                                          {"SLURM_ARRAY_TASK_COUNT", "3"}})),
                 UsageError)
        << "--array=1,3,5";

    // Any N spreads the runs evenly, each to exactly one part.
    const std::vector<StudyTask> tasks = study_tasks(3, 2, {0, 1, 2, 3, 4});
    // 3 × 2 × 5 tasks. Index 7 = 1·5 + 2 puts run fastest and variant next, with five runs each.
    ASSERT_EQ(tasks.size(), 30U);
    EXPECT_EQ(tasks[7].instance, 0U);
    EXPECT_EQ(tasks[7].variant, 1U);
    EXPECT_EQ(tasks[7].run, 2);
    // For every part count from 1 to 7, each task must have exactly one owner, and the owner must
    // be round-robin. With 30 tasks and n = 7, parts 1 and 2 own 5 each and the rest own 4, a
    // spread of one.
    for (std::size_t n = 1; n <= 7; ++n) {
        std::vector<std::size_t> owned(n);
        for (std::size_t t = 0; t < tasks.size(); ++t) {
            std::size_t owners = 0;
            for (std::size_t k = 1; k <= n; ++k) {
                owners += Shard{k, n}.owns(t) ? 1U : 0U;
                owned[k - 1] += Shard{k, n}.owns(t) ? 1U : 0U;
            }
            EXPECT_EQ(owners, 1U);
            // Shard::of is t % n + 1, so for example task 7 of 3 parts belongs to part 2.
            EXPECT_EQ(Shard::of(t, n), t % n + 1);
        }
        const auto [fewest, most] = std::minmax_element(owned.begin(), owned.end());
        EXPECT_LE(*most - *fewest, 1U);
    }
}

// Two subset-sum instances from seeds 1 and 2, two variants, three runs, a 40-cycle stop and seed
// 77. Several tests below rely on these exact values.
StudyDefinition small_study() {
    StudyDefinition study;
    for (const std::uint32_t seed : {1U, 2U}) {
        study.instances.push_back(
            experiment_instance("subset-sum-" + std::to_string(seed), "subset-sum",
                                generate_class_instance(InstanceClass::subset_sum, seed)));
    }
    // The second variant overrides the study's 40-cycle stop with 7 cycles, and its second setting
    // is the shake_kinds read back below.
    study.variants = {Variant{"menu", {}, {}}, Variant{"one", {1.0, 1}, VnsStop::after_cycles(7)}};
    study.runs = {0, 1, 2};
    study.stop = VnsStop::after_cycles(40);
    study.seed = 77;
    return study;
}

TEST(StudyRecords, EveryFieldOfARunAndOfTheStudyReadsBack) {
    const StudyDefinition study = small_study();
    // Writes the study's header for part 2 of 5 and reads it back, the shard included.
    const RecordsHeader header = read_records_header(records_header(study, {2, 5}));
    EXPECT_EQ(header.shard.k, 2U);
    EXPECT_EQ(header.shard.n, 5U);
    // Writing the read-back definition again must give the same study summary, so the header text
    // carries everything the study's identity rests on.
    EXPECT_EQ(read_records_header(records_header(header.definition, {2, 5})).study, header.study)
        << "the definition survives its own text";
    EXPECT_EQ(header.definition.instances[1].instance.profits, study.instances[1].instance.profits);
    EXPECT_EQ(header.definition.variants[1].stop->cycles(), 7);
    EXPECT_EQ(header.definition.variants[1].settings.shake_kinds, 1);

    const ExperimentPlan plan{study.runs, study.seed, study.stop, 1, study.variants};
    // Instance 1, variant 1, run 2, as the assertions on the read-back record confirm.
    const TaskRecord task = run_task(study.instances, plan, {1, 1, 2});
    const std::string line = record_line(study, task);
    const TaskRecord back = read_record_line(header.definition, line);
    // Serialising the parsed record must reproduce the line byte for byte, so no field is lost or
    // reformatted.
    EXPECT_EQ(record_line(study, back), line);
    EXPECT_EQ(back.variant, 1U);
    EXPECT_EQ(back.record.instance, 1U);
    EXPECT_EQ(back.record.methods[2].solution, task.record.methods[2].solution);
    // timeless drops the measured seconds, the only part two runs of the same task may differ in.
    EXPECT_EQ(timeless(line),
              timeless(record_line(study, run_task(study.instances, plan, {1, 1, 2}))))
        << "a run recorded twice is the same run but for its seconds";

    // A whole run is its variants' tasks put together.
    const std::vector<RunRecord> whole = run_experiment(study.instances, plan);
    std::vector<TaskRecord> parts;
    // All 2 × 2 × 3 = 12 tasks of the small study, each run on its own, then joined by
    // assemble_runs.
    for (const StudyTask& each : study_tasks(2, 2, study.runs)) {
        parts.push_back(run_task(study.instances, plan, each));
    }
    const std::vector<RunRecord> assembled = assemble_runs(2, 2, study.runs, parts);
    ASSERT_EQ(assembled.size(), whole.size());
    for (std::size_t k = 0; k < whole.size(); ++k) {
        // Every assembled run has five method slots, and each slot's F and cycles_to_best must
        // match the single-process run.
        ASSERT_EQ(assembled[k].methods.size(), 5U);
        for (std::size_t slot = 0; slot < 5; ++slot) {
            EXPECT_EQ(assembled[k].methods[slot].F, whole[k].methods[slot].F);
            EXPECT_EQ(assembled[k].methods[slot].cycles_to_best,
                      whole[k].methods[slot].cycles_to_best);
        }
        EXPECT_EQ(assembled[k].later_improvements.size(), 1U);
    }
    // Without the last task, its run lacks one variant and is dropped whole rather than half
    // filled.
    parts.pop_back();
    EXPECT_EQ(assemble_runs(2, 2, study.runs, parts).size(), whole.size() - 1)
        << "a run missing a variant is left out";

    // Another study is told apart by the first field that differs.
    StudyDefinition other = study;
    other.seed = 78;
    // The message names the seed and gives the file's value before this study's value.
    EXPECT_EQ(study_difference(header.study, read_records_header(records_header(other, {})).study),
              "a semente (seed): 77 no arquivo, 78 neste estudo");
    other = study;
    // A single weight changed is caught through the instances' fingerprint, since no named field
    // tells it.
    other.instances[0].instance.weights[3] += 1;
    EXPECT_NE(study_difference(header.study, read_records_header(records_header(other, {})).study)
                  .find("fingerprint"),
              std::string::npos);
    // Texts refused as a records header: empty, not an object, a foreign format, and the version
    // shown with nothing else.
    for (const char* bad : {"", "[]", "{\"format\":\"other\"}",
                            "{\"format\":\"knapsack-experiment records\",\"version\":2}"}) {
        EXPECT_THROW(read_records_header(bad), RecordsError) << bad;
    }
    // A record naming an instance the study does not have is refused.
    EXPECT_THROW(read_record_line(header.definition, "{\"instance\":\"nope\"}"), RecordsError);
}

TEST(StudyRecords, ATornLastLineIsDroppedOnReadingAndCutBeforeAppending) {
    testing::TempDir dir;
    const std::string path = (dir.path() / "study.jsonl").string();
    dir.write("study.jsonl", "{\"a\":1}\n{\"b\":2}\n{\"c\":");
    std::vector<std::string> lines;
    // Clears the collected lines on each call. It checks that line numbers passed to the callback
    // start at 1 and rise by one, and it returns read_record_lines' result.
    const auto read = [&] {
        lines.clear();
        return read_record_lines(path, [&](std::string_view line, std::size_t number) {
            EXPECT_EQ(number, lines.size() + 1);
            lines.emplace_back(line);
        });
    };
    // true here, with the torn third line left out of what the callback saw.
    EXPECT_TRUE(read());
    EXPECT_EQ(lines, (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}"}));
    {
        // The scope closes the appender before the file is read again. Appending cuts the torn
        // tail first, so the new line starts on a line of its own.
        RecordsAppender file(path);
        file.append("{\"d\":4}");
    }
    // false after the append, since the cut left no torn line, and "{\"c\":" is gone for good.
    EXPECT_FALSE(read());
    EXPECT_EQ(lines, (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}", "{\"d\":4}"}));
    // A missing file is an error from the system, not an empty read.
    EXPECT_THROW(
        read_record_lines((dir.path() / "none").string(), [](std::string_view, std::size_t) {}),
        std::system_error);
}

} // namespace
} // namespace knapsack

namespace knapsack {
namespace {

using Json = nlohmann::ordered_json;

// The line of a run whose VNS improved more than once, and the study it is of.
struct RecordedRun {
    // Finds the first run of instance 0, variant 0 whose VNS improved at least twice, so the tests
    // that swap or repeat improvements have two to work with.
    StudyDefinition study = small_study();
    TaskRecord task;
    RecordedRun() {
        const ExperimentPlan plan{study.runs, study.seed, study.stop, 1, study.variants};
        for (int run : study.runs) {
            task = run_task(study.instances, plan, {0, 0, run});
            if (task.record.improvements.size() >= 2) {
                return;
            }
        }
        // If none did, the test fails, and task holds the last run tried.
        ADD_FAILURE() << "no run improved twice";
    }
};

// A record of version 2 with any byte changed is refused by its checksum.
TEST(StudyRecords, AnyByteChangedIsRefused) {
    const RecordedRun recorded;
    const std::string line = record_line(recorded.study, recorded.task);
    for (std::size_t at = 0; at < line.size(); ++at) {
        std::string changed = line;
        // Every byte is changed: a '1' becomes '2' and anything else becomes '1'.
        changed[at] = changed[at] == '1' ? '2' : '1';
        EXPECT_THROW(read_record_line(recorded.study, changed), RecordsError) << at;
    }
    std::string header = records_header(recorded.study, {1, 1});
    // Flips one bit eight characters on from the start of the key, inside the seed's value, in the
    // header, which the checksum must also guard.
    header[header.find("\"seed\":") + 8] ^= 1;
    EXPECT_THROW(read_records_header(header), RecordsError);
}

// Where no checksum guards a line (version 1), or someone sums a changed
// line again, the record is still held to its study: each field that says
// what a run found, changed alone, is refused.
TEST(StudyRecords, ARecordThatDisagreesWithItsStudyIsRefused) {
    const RecordedRun recorded;
    // Rebuilds the record with its check removed and the change applied. For version 2 it signs
    // the record again, so only the checks against the study can refuse it.
    const auto with = [&](int version, const std::function<void(Json&)>& change) {
        Json json = Json::parse(record_line(recorded.study, recorded.task, version));
        json.erase("check");
        change(json);
        const std::string text = json.dump();
        return version == 1 ? text : with_check(text);
    };
    for (const int version : {1, 2}) {
        // The record with no change passes in both versions, so each refusal below is the change's
        // doing.
        ASSERT_NO_THROW(read_record_line(recorded.study, with(version, [](Json&) {}), version));
        const std::vector<std::pair<std::string, std::function<void(Json&)>>> changes = {
            {"random F",
             [](Json& j) { j["methods"][0]["F"] = j["methods"][0]["F"].get<std::int64_t>() + 1; }},
            {"VND F",
             [](Json& j) { j["methods"][1]["F"] = j["methods"][1]["F"].get<std::int64_t>() - 1; }},
            {"VNS F",
             [](Json& j) { j["methods"][2]["F"] = j["methods"][2]["F"].get<std::int64_t>() + 10; }},
            {"seed", [](Json& j) { j["seed"] = j["seed"].get<std::uint32_t>() + 1; }},
            {"cycles to the best",
             [](Json& j) {
                 // One more cycle to the best than the replayed run took.
                 j["methods"][2]["cycles_to_best"] =
                     j["methods"][2]["cycles_to_best"].get<std::int64_t>() + 1;
             }},
            {"cycles run", [](Json& j) { j["methods"][2]["cycles_run"] = 39; }},
            {"last improvement's F",
             [](Json& j) {
                 // The second element of an improvement is its F and the third its cycle, as the
                 // labels of these changes show.
                 j["improvements"].back()[1] = j["improvements"].back()[1].get<std::int64_t>() - 1;
             }},
            {"an improvement's cycle", [](Json& j) { j["improvements"][0][2] = 1000; }},
            {"improvements swapped",
             [](Json& j) { std::swap(j["improvements"][0], j["improvements"][1]); }},
            {"seconds to the best", [](Json& j) { j["methods"][2]["seconds_to_best"] = 1e9; }},
            {"an improvement repeated",
             [](Json& j) {
                 auto& found = j["improvements"];
                 // Repeats the first improvement just after itself.
                 found.insert(found.begin() + 1, found[0]);
             }},
            {"the VND's best after its end",
             [](Json& j) {
                 // Half a second past the VND's end is a time its best cannot have.
                 j["methods"][1]["seconds_to_best"] =
                     j["methods"][1]["seconds_at_end"].get<double>() + 0.5;
             }},
        };
        for (const auto& [what, change] : changes) {
            EXPECT_THROW(read_record_line(recorded.study, with(version, change), version),
                         RecordsError)
                << what << ", version " << version;
        }
        // One quantity of a solution.
        const std::string quantity = with(version, [version](Json& j) {
            // Version 1 writes quantities as an array, where a 0 is made 1 and anything else 0.
            // Version 2 writes the VND's solution as text, whose first character is swapped
            // between the two letters shown.
            if (version == 1) {
                auto& q = j["methods"][2]["quantities"];
                q[3] = q[3].get<std::int64_t>() == 0 ? 1 : 0;
            } else {
                auto& vnd = j["methods"][1];
                const std::string key = vnd.contains("solution") ? "solution" : "changes";
                std::string text = vnd[key].get<std::string>();
                text[0] = text[0] == 'C' ? 'E' : 'C';
                vnd[key] = text;
            }
        });
        EXPECT_THROW(read_record_line(recorded.study, quantity, version), RecordsError)
            << "a quantity, version " << version;
    }
    // A change one past the last item, after the true ones: nothing is
    // written beyond the solution, the record is refused.
    bool changed = false;
    // Each pair in "changes" is a gap and a value, and the next index is the previous one plus one
    // plus the gap. With 10 items and changes at 2 and 5, next ends at 6, so a gap of 4 lands on
    // index 10, one past the last item.
    const std::string past_the_end = with(2, [&](Json& j) {
        for (Json& method : j["methods"]) {
            if (!changed && method.contains("changes")) {
                std::string text = method["changes"].get<std::string>();
                const std::vector<std::int64_t> pairs = from_vlq(text).value();
                std::int64_t next = 0;
                for (std::size_t k = 0; k < pairs.size(); k += 2) {
                    next += pairs[k] + 1;
                }
                append_vlq(text, static_cast<std::int64_t>(
                                     recorded.study.instances[0].instance.weights.size()) -
                                     next);
                append_vlq(text, 1);
                method["changes"] = text;
                changed = true;
            }
        }
    });
    // Fails when no method was stored as changes, which would leave the record untouched.
    ASSERT_TRUE(changed) << "a method written as its changes";
    EXPECT_THROW(read_record_line(recorded.study, past_the_end, 2), RecordsError);
}

// A file the build before wrote (version 1, no checksums) still merges to the
// study a run of it gives now.
TEST(StudyRecords, AFileOfVersionOneStillMergesToTheSameStudy) {
    // A version-1 file kept with the sources.
    const std::string path = std::string(SOURCE_DIR) + "/tests/data/records-version-1.jsonl";
    std::optional<RecordsHeader> header;
    std::vector<TaskRecord> tasks;
    read_record_lines(path, [&](std::string_view line, std::size_t number) {
        if (number == 1) {
            header = read_records_header(line);
        } else {
            tasks.push_back(read_record_line(header->definition, line, header->version));
        }
    });
    ASSERT_TRUE(header);
    EXPECT_EQ(header->version, 1);
    const StudyDefinition& study = header->definition;
    // One record per instance, variant and run.
    ASSERT_EQ(tasks.size(), study.instances.size() * study.variants.size() * study.runs.size());
    const ExperimentPlan plan{study.runs, study.seed, study.stop, 1, study.variants};
    for (const TaskRecord& task : tasks) {
        // Runs each recorded task again and compares it, seconds aside, with the file's line.
        const TaskRecord now =
            run_task(study.instances, plan, {task.record.instance, task.variant, task.record.run});
        EXPECT_EQ(timeless(record_line(study, task)), timeless(record_line(study, now)));
    }
}

} // namespace
} // namespace knapsack

namespace knapsack {
namespace {

// Each part of a study works the optimum out under its own time limit: the
// parts are one study whatever each made of it, and the merge takes the best.
TEST(StudyRecords, PartsThatBoundTheOptimumDifferentlyAreOneStudy) {
    StudyDefinition proven = small_study();
    StudyDefinition bounded = proven;
    // The same study, with instance 0 given only an upper bound 7 above the proven optimum.
    bounded.instances[0].optimum += 7;
    bounded.instances[0].optimum_proven = false;
    const RecordsHeader a = read_records_header(records_header(proven, {1, 2}));
    const RecordsHeader b = read_records_header(records_header(bounded, {2, 2}));
    // The optimum, proven or not, is no part of what makes two parts one study.
    EXPECT_EQ(study_difference(a.study, b.study), "");
    StudyDefinition merged = b.definition;
    // learn_optimum takes the other part's proof, and the merged optimum becomes proven and exact.
    learn_optimum(merged, a.definition);
    EXPECT_TRUE(merged.instances[0].optimum_proven);
    EXPECT_EQ(merged.instances[0].optimum, proven.instances[0].optimum);
    StudyDefinition lower = bounded;
    lower.instances[0].optimum -= 3;
    // Of two bounds the lower, tighter one is kept, 3 below the first.
    learn_optimum(bounded, lower);
    EXPECT_EQ(bounded.instances[0].optimum, lower.instances[0].optimum) << "the lower bound";
    StudyDefinition other = proven;
    other.instances[0].optimum -= 1;
    // Two optima that are both proven but differ cannot be merged.
    EXPECT_THROW(learn_optimum(other, proven), RecordsError) << "two optima proven";
}

} // namespace
} // namespace knapsack
