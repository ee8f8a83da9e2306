// End to end: knapsack-experiment as a user runs it.
#include "model/loader.hpp"
#include "support/experiment_runs.hpp"
#include "support/program_runs.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace knapsack {
namespace {

using namespace knapsack::testing;

// A bad invocation: one line naming the problem, the usage, status 2, no file.
TEST(ExperimentProgram, EveryBadInvocationSaysWhyAndWritesNothing) {
    TempDir dir;
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"},
        {"--runs", "many"},
        {"--runs", "0"},
        {"--runs", "2000000"},
        {"--cycles", "-1"},
        {"--seconds", "-1"},
        {"--seconds", "1", "--cycles", "5"},
        {"--seed", "4294967296"},
        {"--threads"},
        {"--data", "no-such-folder"},
        {"--generate", "correlated:3"},
        {"--generate", "uncorrelated"},
        {"--generate", "subset-sum:0"},
        {"--generate", "subset-sum:2:n=0"},
        {"--generate", "subset-sum:2:limits=5"},
        {"--generate", "subset-sum:2:limits=6-5"},
        {"--generate", "subset-sum:2:capacity=1.5"},
        {"--generate", "subset-sum:2:capacity=0"},
        {"--generate", "subset-sum:2:r=10,r=20"},
        {"--generate", "subset-sum:2:weight=3"},
        {"--generate", "subset-sum:2:"},
        {"--runs", "5", "--run", "5"},
        {"--seconds", "0"},
        {"--runs", "5x"},
        {"--seconds", "nan"},
        {"--seconds", "inf"},
        {"--seconds", " 1"},
        {"--seconds", "0x10"},
        {"--optimum-seconds", "-1"},
        {"--optimum-seconds", "nan"},
        {"--optimum-seconds", "86401"},
        {"--help=x"},
        {"--data", ".", "--data", "./"},
        {"--generate", "uncorrelated:2", "--generate", "uncorrelated:3"},
        {"--csv", "--svg", "plots.svg"},
        {"--variant", "fast"},
        {"--variant", "fast:"},
        {"--variant", ":scan=1"},
        {"--variant", "a b:scan=1"},
        {"--variant", "a:scan"},
        {"--variant", "a:scan=0"},
        {"--variant", "a:scan=1.01"},
        {"--variant", "a:scan= 0.5"},
        {"--variant", "a:scan=0x1p-1"},
        {"--variant", "a:scan=5e-1"},
        {"--variant", "a:shakes=3"},
        {"--variant", "a:speed=2"},
        {"--variant", "a:scan=1,scan=0.5"},
        {"--variant", "a:seconds=1,cycles=5"},
        {"--variant", "a:cycles=+5"},
        {"--variant", "a:seconds=0"},
        {"--variant", "a:scan=1", "--variant", "a:shakes=1"},
    };
    for (std::vector<std::string> arguments : bad) {
        arguments.insert(arguments.end(), {"--csv", "runs.csv", "--svg", "plots.svg"});
        dir.write("peso50.txt", "");
        const RunResult r = experiment(arguments, dir);
        SCOPED_TRACE(arguments.front() + (arguments.size() > 5 ? " " + arguments[1] : ""));
        EXPECT_EQ(r.exit_status, 2);
        EXPECT_EQ(r.head, "");
        const std::size_t line = r.err.find('\n');
        ASSERT_NE(line, std::string::npos);
        EXPECT_EQ(r.err.substr(line + 1).rfind("uso: knapsack-experiment ", 0), 0U) << r.err;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
            << "no output file";
        std::filesystem::remove(dir.path() / "peso50.txt");
    }
    EXPECT_NE(experiment({"--generate", "uncorrelated:2", "--generate", "uncorrelated:3"}, dir)
                  .err.find("\"uncorrelated-1\" aparece duas vezes"),
              std::string::npos);
    EXPECT_NE(experiment({"--data", "no-such-folder"}, dir).err.find("no-such-folder"),
              std::string::npos);
    EXPECT_EQ(experiment({"--variant", "a:shakes=3"}, dir)
                  .err.rfind("--variant a: shakes espera 1 ou 2, nao \"3\"\n", 0),
              0U);
    // An option that takes a value, given last without one.
    const RunResult last = experiment({"--csv", "runs.csv", "--runs"}, dir);
    EXPECT_EQ(last.exit_status, 2);
    EXPECT_EQ(last.err.rfind("falta o valor de --runs\n", 0), 0U) << last.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // The bounds themselves are accepted.
    EXPECT_EQ(experiment({"--runs", "1000000", "--run", "999999", "--threads", "1024", "--seed",
                          "4294967295", "--cycles", "1000000000000", "--generate",
                          "subset-sum:10000", "--variant", "a:scan=1,shakes=1,cycles=1000000000000",
                          "--variant", "B_-9:scan=.000001,seconds=86400", "--help"},
                         dir)
                  .exit_status,
              0);
    // The help fits a terminal of 80 columns.
    std::istringstream help(experiment({"--help"}, dir).head);
    for (std::string line; std::getline(help, line);) {
        EXPECT_LE(line.size(), 80U) << line;
    }
    const RunResult version = experiment({"--version"}, dir);
    EXPECT_EQ(version.head.rfind("knapsack-experiment ", 0), 0U);
    EXPECT_EQ(version.exit_status, 0);
}

// Generated instances written out load in the program's own loader; the
// table, the CSV and the SVG come whole; a refused folder gets the loader's message.
TEST(ExperimentProgram, WritesWhatItRanAndRefusesWhatTheLoaderRefuses) {
    TempDir dir;
    const RunResult r = experiment({"--generate", "strongly-correlated:2", "--runs", "3",
                                    "--cycles", "50", "--threads", "2", "--write-instances",
                                    "instances", "--csv", "runs.csv", "--svg", "plots.svg"},
                                   dir);
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "nothing on standard error but for a terminal";
    EXPECT_EQ(count_of(r.head, "instancia strongly-correlated-"), 2U);
    EXPECT_EQ(count_of(read_file(dir.path() / "runs.csv"), "\n"), 1 + 2 * 3 * 3U);
    EXPECT_NE(read_file(dir.path() / "plots.svg").find("</svg>"), std::string::npos);
    const Instance written =
        load_instance((dir.path() / "instances/strongly-correlated-2").string());
    EXPECT_EQ(written.profits[0], written.weights[0] + 2);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::recursive_directory_iterator(dir.path())) {
        ++files;
    }
    EXPECT_EQ(files, 2 + 1 + 2 * 4U) << "no temporary file left behind";

    // A path that cannot take the file is refused before any run.
    std::filesystem::create_directory(dir.path() / "taken.csv");
    const RunResult taken = experiment(
        {"--generate", "subset-sum:1", "--runs", "1", "--cycles", "5", "--csv", "taken.csv"}, dir);
    EXPECT_EQ(taken.exit_status, 2);
    EXPECT_EQ(taken.err.rfind("--csv: \"taken.csv\" e uma pasta, nao um arquivo\nuso: ", 0), 0U)
        << taken.err;

    dir.write("peso50.txt", "1 x\n");
    const RunResult refused = experiment({"--data", ".", "--runs", "1", "--csv", "x.csv"}, dir);
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.err, "O Arquivo ./peso50.txt contem um valor que nao e um numero inteiro.\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.csv"));
}

// Variants as a user asks for them: their methods in the table and the CSV,
// a trajectory row at the end of every run and method, the IOHprofiler tree
// of the VNSs (the random start and the VNDs, of one evaluation, left out).
TEST(ExperimentProgram, RunsVariantsAndWritesTheirTrajectories) {
    TempDir dir;
    const RunResult r =
        experiment({"--generate", "subset-sum:1", "--runs", "2", "--cycles", "20", "--variant",
                    "menu:scan=0.8,shakes=2", "--variant", "one:shakes=1,cycles=5", "--csv",
                    "runs.csv", "--trajectories", "paths.csv", "--ioh", "ioh"},
                   dir);
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_NE(r.head.find("\nVNS[one] "), std::string::npos) << r.head;
    const std::string csv = read_file(dir.path() / "runs.csv");
    EXPECT_EQ(count_of(csv, "\n"), 1 + 2 * 5U);
    EXPECT_EQ(count_of(csv, ",VND[menu],"), 2U);
    const std::string paths = read_file(dir.path() / "paths.csv");
    EXPECT_EQ(paths.rfind("instance,class,run,seed,method,cycles,seconds,F\n", 0), 0U);
    EXPECT_EQ(count_of(paths, ",VNS[one],5,"), 2U) << paths;
    for (const char* file :
         {"VNS_menu/IOHprofiler_f1_subset-sum-1.json", "VNS_one/IOHprofiler_f1_subset-sum-1.dat"}) {
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "ioh" / file)) << file;
    }
    for (const char* folder : {"random", "VND_menu", "VND_one"}) {
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "ioh" / folder)) << folder;
    }
}

// A CSV's rows after its header, each as its fields.
std::vector<std::vector<std::string>> csv_rows(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(csv.substr(csv.find('\n') + 1));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream cells(line);
        std::vector<std::string>& fields = rows.emplace_back();
        for (std::string cell; std::getline(cells, cell, ',');) {
            fields.push_back(cell);
        }
    }
    return rows;
}

// The comparison takes each variant's F from its own runs, as the CSV gives
// them: every pair's A12 is the share of (a's run, b's run) pairs whose F
// a's wins, ties half, and its statistic the smaller sum of the ranks of
// their differences run by run, by sign.
TEST(ExperimentProgram, ComparesEachVariantOnItsOwnRuns) {
    TempDir dir;
    const RunResult r =
        experiment({"--generate", "uncorrelated:2", "--runs", "6", "--cycles", "150", "--variant",
                    "menu:scan=0.8", "--variant", "full:scan=1", "--variant", "single:shakes=1",
                    "--csv", "runs.csv", "--tests", "tests.csv"},
                   dir);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    std::map<std::string, std::vector<double>> F; // by instance and method
    for (const std::vector<std::string>& run : csv_rows(read_file(dir.path() / "runs.csv"))) {
        F[run.at(0) + " " + run.at(4)].push_back(std::stod(run.at(5)));
    }
    std::size_t pairs = 0;
    bool any_differ = false;
    for (const std::vector<std::string>& row : csv_rows(read_file(dir.path() / "tests.csv"))) {
        if (row.at(0) == "*") {
            continue; // Friedman's, over the instances
        }
        const std::vector<double>& a = F[row[0] + " " + row[1] + "[" + row[2] + "]"];
        const std::vector<double>& b = F[row[0] + " " + row[1] + "[" + row[3] + "]"];
        ASSERT_EQ(a.size(), 6U) << row[0] << " " << row[1] << " " << row[2];
        double wins = 0;
        for (const double x : a) {
            for (const double y : b) {
                wins += x > y ? 1 : x == y ? 0.5 : 0;
            }
        }
        double rank_sums[2] = {0, 0}; // of the positive and of the negative differences
        for (std::size_t i = 0; i < a.size(); ++i) {
            double below = 0;
            double tied = 0;
            for (std::size_t j = 0; j < a.size(); ++j) {
                const double other = std::abs(a[j] - b[j]); // zero differences are dropped
                below += other > 0 && other < std::abs(a[i] - b[i]) ? 1 : 0;
                tied += other > 0 && other == std::abs(a[i] - b[i]) ? 1 : 0;
            }
            rank_sums[a[i] > b[i] ? 0 : 1] += a[i] == b[i] ? 0 : below + (tied + 1) / 2;
        }
        const std::string pair = row[0] + " " + row[1] + " " + row[2] + " x " + row[3];
        EXPECT_NEAR(std::stod(row.at(8)), wins / 36, 1e-12) << pair;
        EXPECT_EQ(std::stod(row.at(5)), std::min(rank_sums[0], rank_sums[1])) << pair;
        any_differ = any_differ || wins != 18;
        ++pairs;
    }
    EXPECT_EQ(pairs, 2 * 2 * 3U); // instances, methods, pairs of variants
    EXPECT_TRUE(any_differ) << "variants that differ somewhere, or the test says nothing";
}

// On a terminal: the runs' progress on standard error, erased at the end, and
// by Ctrl-C, which then ends the program as it ends knapsack.
TEST(ExperimentProgram, ShowsItsProgressOnATerminalAndErasesIt) {
    TempDir dir;
    RunOptions options;
    options.program = kExperiment;
    options.working_directory = dir.path();
    options.stderr_terminal = true;
    options.arguments = {"--generate", "subset-sum:1", "--runs",    "3",
                         "--seconds",  "0.3",          "--threads", "1"};
    const RunResult shown = run_process(options);
    EXPECT_EQ(shown.exit_status, 0);
    EXPECT_EQ(shown.err.rfind("\rexecucoes: 0 de 3 | 0.0 s", 0), 0U) << shown.err;
    EXPECT_NE(shown.err.find(" de 3 | "), std::string::npos);
    EXPECT_TRUE(erased_before(shown.err)) << shown.err;
    options.arguments[3] = "40";
    options.signal_cue = "faltam";
    options.signals = {SIGINT};
    const RunResult stopped = run_process(options);
    EXPECT_EQ(stopped.signal, SIGINT);
    EXPECT_TRUE(erased_before(stopped.err)) << stopped.err;
}

// Every output is judged before the first run: a study of hours is never
// run to be lost to a mistyped path (here it would take 2000 s).
TEST(ExperimentProgram, OutputPathsAreJudgedBeforeAnyRun) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder");
    dir.write("file", "kept\n");
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--ioh", "file"}, "--ioh: nao e possivel escrever \"file\" (nao e uma pasta)"},
        {{"--ioh", "no/ioh"}, "--ioh: a pasta de \"no/ioh\" nao existe"},
        {{"--csv", "no/x.csv"}, "--csv: a pasta de \"no/x.csv\" nao existe"},
        {{"--svg", "folder"}, "--svg: \"folder\" e uma pasta, nao um arquivo"},
        {{"--csv", std::string(300, 'n')}, "--csv: nao e possivel escrever \"nnn"},
        {{"--csv", "same", "--svg", "./same"}, "--csv e --svg nomeiam o mesmo arquivo"},
    };
    for (const auto& [outputs, why] : cases) {
        std::vector<std::string> arguments = {"--generate", "subset-sum:1", "--runs",
                                              "100",        "--seconds",    "20"};
        arguments.insert(arguments.end(), outputs.begin(), outputs.end());
        const RunResult r = experiment(arguments, dir);
        EXPECT_EQ(r.exit_status, 2) << why;
        EXPECT_EQ(r.err.rfind(why, 0), 0U) << r.err;
        EXPECT_EQ(r.head, "");
        EXPECT_LT(r.seconds, 10) << "nothing was run";
    }
    EXPECT_EQ(read_file(dir.path() / "file"), "kept\n");
}

// A write that fails at the end (a full device) costs that file alone: the
// table is printed, the other files written, and the status says it.
TEST(ExperimentProgram, AFileThatFailsAtTheEndLosesNothingElse) {
    TempDir dir;
    const std::filesystem::path full = dir.path() / "full";
    if (const std::string why = why_no_device_node(full, 7); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const RunResult r = experiment({"--generate", "subset-sum:1", "--runs", "2", "--cycles", "20",
                                    "--csv", "full", "--svg", "plots.svg"},
                                   dir);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, "Nao foi possivel escrever full: sem espaco no dispositivo\n");
    EXPECT_EQ(r.head.rfind("instancia subset-sum-1 (subset-sum), otimo ", 0), 0U) << r.head;
    EXPECT_NE(read_file(dir.path() / "plots.svg").find("</svg>"), std::string::npos);
    struct stat status {};
    ASSERT_EQ(::lstat(full.c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode)) << "the device is still a device";

    // Standard output by its name is written in place, before the table.
    const RunResult out = experiment(
        {"--generate", "subset-sum:1", "--runs", "1", "--cycles", "5", "--csv", "/dev/stdout"},
        dir);
    EXPECT_EQ(out.exit_status, 0) << out.err;
    EXPECT_EQ(out.head.rfind("instance,class,run,", 0), 0U) << out.head;
    EXPECT_NE(out.head.find("\ninstancia subset-sum-1 "), std::string::npos);
}

// Options written with "=", the stop by default (one second of VNS), and the
// runs numbered from 0 so that --run K repeats the CSV's run K.
TEST(ExperimentProgram, SpellingsTheDefaultStopAndTheRunsNumbers) {
    TempDir dir;
    const RunResult all = experiment(
        {"--generate=uncorrelated:1", "--runs=3", "--cycles=200", "--threads=2", "--csv=all.csv"},
        dir);
    ASSERT_EQ(all.exit_status, 0) << all.err;
    EXPECT_NE(all.head.find(" 0 de 3 "), std::string::npos) << all.head;
    const RunResult one = experiment({"--generate", "uncorrelated:1", "--runs", "3", "--run", "0",
                                      "--cycles", "200", "--csv", "one.csv"},
                                     dir);
    ASSERT_EQ(one.exit_status, 0) << one.err;
    // The run's rows but for the seconds (the second-to-last column).
    const auto without_seconds = [](const std::string& csv, const std::string& run) {
        std::istringstream lines(csv);
        std::vector<std::string> rows;
        for (std::string line; std::getline(lines, line);) {
            const std::size_t second = line.find(',', line.find(',') + 1);
            if (line.compare(second + 1, run.size() + 1, run + ",") == 0) {
                const std::size_t last = line.rfind(',');
                rows.push_back(line.substr(0, line.rfind(',', last - 1)) + line.substr(last));
            }
        }
        return rows;
    };
    const std::vector<std::string> rows = without_seconds(read_file(dir.path() / "all.csv"), "0");
    EXPECT_EQ(rows.size(), 3U);
    EXPECT_EQ(without_seconds(read_file(dir.path() / "one.csv"), "0"), rows);

    const RunResult by_default =
        experiment({"--generate", "subset-sum:1", "--runs", "1", "--threads", "1"}, dir);
    EXPECT_EQ(by_default.exit_status, 0);
    EXPECT_GE(by_default.seconds, 1.0) << "a second of VNS when no stop is given";
}

// Under a mask of one CPU the runs go one at a time: more threads would
// share it and worsen every --seconds result.
TEST(ExperimentProgram, OneThreadPerCpuTheProcessMayUse) {
    TempDir dir;
    RunOptions options;
    options.program = "/usr/bin/taskset";
    if (!std::filesystem::exists(options.program)) {
        GTEST_SKIP() << "taskset (util-linux) is not installed";
    }
    options.arguments = {"-c", "0", "/bin/sh", "-c",
                         std::string(kExperiment) +
                             " --generate subset-sum:1 --runs 4 --seconds 0.4 & pid=$!; sleep 0.5;"
                             " ls /proc/$pid/task | wc -l; wait $pid"};
    options.working_directory = dir.path();
    const RunResult r = run_process(options);
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.head.substr(0, r.head.find('\n')), "1") << r.head;
}

// An exhausted heap, wherever it strikes, the threads' start included, ends
// with the message and status 1, or not at all: never by std::terminate, and
// never with made-up results.
TEST(ExperimentProgram, AnExhaustedHeapEndsWithItsMessage) {
    const std::string program = EXPERIMENT_TEST_PROGRAM;
    if (program.empty()) {
        GTEST_SKIP() << "the sanitizers bring their own allocator";
    }
    TempDir dir;
    RunOptions options;
    options.program = program;
    options.working_directory = dir.path();
    // No run of these reaches the optimum: the table holds no seconds and is
    // the same on every run.
    options.arguments = {"--generate", "uncorrelated:1", "--runs", "4", "--cycles",
                         "20",         "--threads",      "3"};
    options.environment = {"KNAPSACK_TEST_COUNT_ALLOCATIONS=1"};
    const RunResult normal = run_process(options);
    ASSERT_EQ(normal.exit_status, 0);
    ASSERT_EQ(normal.head.find("de 4         0."), std::string::npos) << normal.head;
    const long made = std::stol(normal.err.substr(normal.err.find(": ") + 2));
    std::size_t fatal = 0;
    std::vector<std::string> modes = {"KNAPSACK_TEST_REFUSE_ONLY="};
#ifndef _LIBCPP_VERSION
    // With every request refused from some point on, LLVM's unwinder (which
    // libc++ builds use) crashes inside any throw, the program's or the
    // library's: only a heap that refuses one request can be tested there.
    modes.emplace_back("KNAPSACK_TEST_REFUSE_FROM=");
#endif
    for (const std::string& mode : modes) {
        // From the program's first (the shared libraries' start-up is not counted).
        for (long n = 1; n <= made; n += std::max(1L, made / 80)) {
            options.environment = {mode + std::to_string(n)};
            const RunResult r = run_process(options);
            SCOPED_TRACE(mode + std::to_string(n));
            ASSERT_EQ(r.signal, 0) << r.err;
            if (r.exit_status == 0) {
                EXPECT_EQ(r.head, normal.head)
                    << "a refusal that did not end the run changed nothing";
                continue;
            }
            ++fatal;
            EXPECT_EQ(r.exit_status, 1);
            EXPECT_EQ(r.err, "Falta memoria para o experimento\n");
            EXPECT_EQ(r.head, "") << "no table of made-up runs";
        }
    }
    EXPECT_GT(fatal, 20U);
    // With the progress line, the runs go on a thread of their own: its
    // failure must reach the end just the same.
    options.stderr_terminal = true;
    for (long n = made / 3; n <= made; n += std::max(1L, made / 10)) {
        options.environment = {"KNAPSACK_TEST_REFUSE_ONLY=" + std::to_string(n)};
        const RunResult r = run_process(options);
        SCOPED_TRACE("on a terminal, refused allocation " + std::to_string(n));
        ASSERT_EQ(r.signal, 0) << r.err;
        if (r.exit_status == 0) {
            EXPECT_EQ(r.head, normal.head);
        } else {
            EXPECT_EQ(r.exit_status, 1);
            EXPECT_NE(r.err.find("Falta memoria para o experimento"), std::string::npos) << r.err;
            EXPECT_EQ(r.head, "");
        }
    }
}

const std::vector<std::string> kStudy = {
    "--generate", "uncorrelated:2", "--generate", "subset-sum:1", "--runs",    "4", "--cycles",
    "300",        "--variant",      "a:scan=0.8", "--variant",    "b:shakes=1"};

// Shards of one study, cut any way, merge into the table and CSV one process
// gives, but for the seconds; a missing shard's runs are named, with their part.
TEST(StudyOnACluster, ShardsMergeIntoTheWholeRunAndMissingRunsAreNamed) {
    TempDir dir;
    const RunResult whole =
        experiment(with(kStudy, {"--csv", "whole.csv", "--trajectories", "whole-paths.csv"}), dir);
    ASSERT_EQ(whole.exit_status, 0) << whole.err;
    for (const char* part : {"1/3", "2/3", "3/3"}) {
        const RunResult r = experiment(
            with(kStudy, {"--shard", part, "--records", std::string("s") + part[0] + ".jsonl"}),
            dir);
        ASSERT_EQ(r.exit_status, 0) << r.err;
        EXPECT_EQ(r.head, std::string("parte ") + part[0] + " de 3: 8 execucoes em s" + part[0] +
                              ".jsonl (0 de antes)\n");
    }
    const RunResult two =
        experiment(with(kStudy, {"--shard", "2/2", "--records", "t2.jsonl"}), dir);
    ASSERT_EQ(two.exit_status, 0);
    // Parts of two cuts, one run recorded twice: the same study.
    const RunResult merged =
        experiment({"merge", "s1.jsonl", "s2.jsonl", "t2.jsonl", "s3.jsonl", "--csv", "merged.csv",
                    "--tests", "tests.csv", "--trajectories", "merged-paths.csv"},
                   dir);
    ASSERT_EQ(merged.exit_status, 0) << merged.err;
    EXPECT_EQ(without_seconds(merged.head, false), without_seconds(whole.head, false));
    for (const auto& [part, one] :
         {std::pair{"merged.csv", "whole.csv"}, {"merged-paths.csv", "whole-paths.csv"}}) {
        EXPECT_EQ(without_seconds(read_file(dir.path() / part), true),
                  without_seconds(read_file(dir.path() / one), true))
            << part;
    }
    EXPECT_EQ(read_file(dir.path() / "tests.csv").rfind("instance,method,variant_a,", 0), 0U);

    const RunResult missing = experiment({"merge", "s1.jsonl", "s3.jsonl", "--csv", "m.csv"}, dir);
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_EQ(missing.head, "");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "m.csv")) << "nothing written";
    EXPECT_NE(missing.err.find("faltam 8 de 24 execucoes:\n  instancia uncorrelated-1, variante "
                               "a, execucao 1 (parte 2 de 3)\n"),
              std::string::npos)
        << missing.err;
    const RunResult partial =
        experiment({"merge", "s1.jsonl", "s3.jsonl", "--partial", "--csv", "m.csv"}, dir);
    EXPECT_EQ(partial.exit_status, 1);
    EXPECT_NE(partial.head.find("instancia subset-sum-1"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "m.csv"));

    // Another study's file, or another record of a run, is refused whole.
    const RunResult other = experiment(
        {"--generate", "subset-sum:1", "--runs", "1", "--cycles", "5", "--records", "o.jsonl"},
        dir);
    ASSERT_EQ(other.exit_status, 0);
    const RunResult mixed = experiment({"merge", "s1.jsonl", "o.jsonl", "--csv", "x.csv"}, dir);
    EXPECT_EQ(mixed.exit_status, 2);
    EXPECT_EQ(mixed.err.rfind("merge: o.jsonl e de outro estudo que s1.jsonl: as instancias", 0),
              0U)
        << mixed.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.csv"));
    std::string lines = read_file(dir.path() / "s1.jsonl");
    const std::size_t F = lines.find("\"F\":", lines.find("\"VNS"));
    lines.replace(F, 5, "\"F\":1");
    dir.write("forged.jsonl", lines);
    const RunResult forged = experiment({"merge", "s1.jsonl", "forged.jsonl"}, dir);
    EXPECT_EQ(forged.exit_status, 2);
    EXPECT_EQ(forged.err.rfind("forged.jsonl, linha ", 0), 0U) << forged.err;
    EXPECT_NE(forged.err.find("soma de verificacao"), std::string::npos) << forged.err;
    const RunResult resumed = experiment(
        with(kStudy, {"--shard", "1/3", "--records", "forged.jsonl", "--resume"}), dir);
    EXPECT_EQ(resumed.exit_status, 2);
    EXPECT_EQ(resumed.err.rfind("forged.jsonl, linha ", 0), 0U) << resumed.err;
    EXPECT_EQ(read_file(dir.path() / "forged.jsonl"), lines) << "nothing appended";
}

// A shard killed at any moment keeps every run it finished; resumed, it runs
// the rest, and the merge is the whole run's.
TEST(StudyOnACluster, AShardKilledHalfwayAndResumedMergesIntoTheWholeRun) {
    TempDir dir;
    // About a quarter of a second a run: long enough to be killed in the middle.
    const std::vector<std::string> study = {"--generate", "uncorrelated:1", "--runs",    "8",
                                            "--cycles",   "3000000",        "--threads", "1"};
    const RunResult whole = experiment(with(study, {"--csv", "whole.csv"}), dir);
    ASSERT_EQ(whole.exit_status, 0);
    RunOptions options;
    options.program = kExperiment;
    options.working_directory = dir.path();
    options.stderr_terminal = true; // the progress line is the cue
    options.arguments = with(study, {"--shard", "1/1", "--records", "r.jsonl"});
    // Once a run has ended (and been written), whichever the count when the
    // line is next drawn.
    options.signal_cue = "faltam";
    options.signals = {SIGKILL};
    const RunResult killed = run_process(options);
    ASSERT_EQ(killed.signal, SIGKILL);
    std::string kept = read_file(dir.path() / "r.jsonl");
    const auto lines = static_cast<std::size_t>(std::count(kept.begin(), kept.end(), '\n'));
    EXPECT_GE(lines, 2U) << "the header and the runs finished before the kill";
    EXPECT_LT(lines, 9U);
    dir.write("r.jsonl", kept + "{\"instance\":\"uncorr"); // as a kill mid-line leaves it
    const RunResult resumed =
        experiment(with(study, {"--shard", "1/1", "--records", "r.jsonl", "--resume"}), dir);
    ASSERT_EQ(resumed.exit_status, 0) << resumed.err;
    EXPECT_EQ(resumed.head, "parte 1 de 1: 8 execucoes em r.jsonl (" + std::to_string(lines - 1) +
                                " de antes)\n");
    const RunResult merged = experiment({"merge", "r.jsonl", "--csv", "merged.csv"}, dir);
    ASSERT_EQ(merged.exit_status, 0) << merged.err;
    EXPECT_EQ(without_seconds(merged.head, false), without_seconds(whole.head, false));
    EXPECT_EQ(without_seconds(read_file(dir.path() / "merged.csv"), true),
              without_seconds(read_file(dir.path() / "whole.csv"), true));
    // Resumed as another study, or without --resume, the file is left alone.
    const std::string before = read_file(dir.path() / "r.jsonl");
    std::vector<std::string> longer = with(study, {"--records", "r.jsonl", "--resume"});
    longer[3] = "9";
    const RunResult refused = experiment(longer, dir);
    EXPECT_EQ(refused.exit_status, 2);
    EXPECT_EQ(refused.err.rfind("--resume: r.jsonl e de outro estudo: as execucoes (runs): 8 no "
                                "arquivo, 9 neste estudo\n",
                                0),
              0U)
        << refused.err;
    EXPECT_EQ(experiment(with(study, {"--records", "r.jsonl"}), dir).exit_status, 2);
    EXPECT_EQ(read_file(dir.path() / "r.jsonl"), before);
}

TEST(StudyOnACluster, BadPartsRecordsAndMergesAreRefusedWritingNothing) {
    TempDir dir;
    dir.write("junk.jsonl", "not a study\n");
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--shard", "0/3", "--records", "r.jsonl"}, "--shard espera K/N"},
        {{"--shard", "3/2", "--records", "r.jsonl"}, "--shard espera K/N"},
        {{"--shard", "a/b", "--records", "r.jsonl"}, "--shard espera K/N"},
        {{"--shard", "slurm", "--records", "r.jsonl"}, "--shard slurm: fora de um job array"},
        {{"--shard", "1/2"}, "--shard precisa de --records"},
        {{"--resume"}, "--resume precisa de --records"},
        {{"--shard", "1/2", "--records", "r.jsonl", "--csv", "x.csv"}, "com --shard, --csv"},
        {{"--records", "no/r.jsonl"}, "--records: a pasta de"},
        {{"--records", "junk.jsonl", "--resume"}, "junk.jsonl, linha 1: "},
        {{"merge"}, "merge: falta o arquivo de registros"},
        {{"merge", "junk.jsonl"}, "junk.jsonl, linha 1: "},
        {{"merge", "none.jsonl"}, "nao foi possivel ler none.jsonl"},
        {{"merge", "junk.jsonl", "--runs", "3"}, "merge nao aceita --runs"},
        {{"--partial"}, "--partial so vale para merge"},
    };
    for (const auto& [arguments, why] : bad) {
        const RunResult r =
            experiment(with({"--generate", "subset-sum:1", "--runs", "2", "--cycles", "5"},
                            arguments.front() == "merge" ? std::vector<std::string>{} : arguments),
                       dir);
        const RunResult m = arguments.front() == "merge" ? experiment(arguments, dir) : r;
        EXPECT_EQ(m.exit_status, 2) << why;
        EXPECT_EQ(m.err.rfind(why, 0), 0U) << m.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "r.jsonl"));
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.csv"));
    }
}

} // namespace
} // namespace knapsack
