// A study's instances from files, held to 64 bits, and measured against their
// optimum or, where none is proven, against a bound that every output names.
#include "experiment/progress_text.hpp"
#include "experiment/study_optima.hpp"
#include "instances/solver_optimum.hpp"
#include "support/experiment_runs.hpp"
#include "support/program_runs.hpp"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

namespace knapsack {
namespace {

using namespace knapsack::testing;

// A knapPI block of `items` items whose published solution is the first item
// alone, of profit 1: a z of 1, which the file's own check accepts and which
// is not the optimum.
std::string knappi_block(const std::string& name, std::int64_t items, std::int64_t weights) {
    std::string lines;
    std::int64_t total = 0;
    for (std::int64_t i = 0; i < items; ++i) {
        const std::int64_t w = 1 + i * 7919 % weights;
        total += w;
        lines += std::to_string(i + 1) + "," + std::to_string(1 + i * 104729 % 1000) + "," +
                 std::to_string(w) + "," + (i == 0 ? "1" : "0") + "\n";
    }
    return name + "\nn " + std::to_string(items) + "\nc " + std::to_string(total / 2) +
           "\nz 1\ntime 0.00\n" + lines + "-----\n";
}

const std::vector<std::string> kQuick = {"--runs", "1", "--cycles", "5"};

// Refused before any run, with status 2, the instance or the file's line
// named, and nothing written.
TEST(StudyInstances, FilesAreReadWholeAndBadInstancesRefusedBeforeAnyRun) {
    TempDir dir;
    dir.write("two.txt", "2 10\n5 4 1\n6 5 2\n1 3\n-2 1 1\n");
    const RunResult r =
        experiment(with(kQuick, {"--instances", "two.txt", "--generate", "subset-sum:1", "--csv",
                                 "r.csv", "--write-instances", "made"}),
                   dir);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    // What was generated is written to be read again; what a file gave is there already.
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "made" / "subset-sum-1"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "made" / "two-1"));
    const std::string csv = read_file(dir.path() / "r.csv");
    // After the generated ones, with the file's names and the class "file".
    EXPECT_LT(csv.find("\nsubset-sum-1,"), csv.find("\ntwo-1,file,0,"));
    EXPECT_NE(r.head.find("instancia two-2 (file), otimo 0\n"), std::string::npos) << r.head;

    dir.write("bad.txt", "2 10\n5 4 1\n6 x 2\n");
    dir.write("subset-sum-1.txt", "1 3\n2 1 1\n");
    const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
        {{"--instances", "bad.txt"}, "O arquivo bad.txt, linha 3: "},
        {{"--instances", "none.txt"}, "O arquivo none.txt"},
        {{"--generate", "subset-sum:1", "--instances", "subset-sum-1.txt"},
         "a instancia \"subset-sum-1\" aparece duas vezes"},
        {{"--generate", "uncorrelated:1:n=10,r=1099511627776,limits=1099511627776-1099511627776"},
         "a instancia \"uncorrelated-n10-r1099511627776-m1099511627776-1099511627776-cap100-1\" "
         "passa de 64 bits"},
    };
    for (const auto& [arguments, why] : refused) {
        const RunResult bad = experiment(with(with(kQuick, arguments), {"--csv", "x.csv"}), dir);
        EXPECT_EQ(bad.exit_status, 2) << why;
        EXPECT_EQ(bad.err.rfind(why, 0), 0U) << bad.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.csv"));
    }
}

// Where only a bound is known, the table, the CSV and the plots say so, and
// a merge of the records says the same.
TEST(StudyOptima, AnUnprovenOptimumIsABoundEverywhere) {
    TempDir dir;
    // Too large for the dynamic program; with no solver, the linear bound.
    const std::vector<std::string> study =
        with(kQuick, {"--generate", "uncorrelated:1:n=3000,r=1000,limits=5-10,capacity=0.5",
                      "--optimum-seconds", "0", "--runs", "2"});
    const RunResult r = experiment(with(study, {"--csv", "r.csv", "--records", "r.jsonl"}), dir);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "no note of a missing solver where none was asked for";
    EXPECT_NE(r.head.find("), otimo <= "), std::string::npos) << r.head;
    // Per row, optimum and gap_percent bounds, reached_optimum unknown.
    const std::string csv = read_file(dir.path() / "r.csv");
    EXPECT_EQ(count_of(csv, ",<="), 2 * 6U) << csv;
    EXPECT_EQ(count_of(csv, ",,"), 6U) << csv;
    const RunResult merged = experiment({"merge", "r.jsonl", "--csv", "m.csv"}, dir);
    ASSERT_EQ(merged.exit_status, 0) << merged.err;
    EXPECT_EQ(without_seconds(merged.head, false), without_seconds(r.head, false));
    EXPECT_EQ(without_seconds(read_file(dir.path() / "m.csv"), true),
              without_seconds(read_file(dir.path() / "r.csv"), true));
}

// A knapPI file's z is held to what is known of the optimum: refused where
// a proof contradicts it, taken where nothing does, and a run above it says
// the file was wrong.
TEST(StudyOptima, AStatedOptimumIsCheckedAndOtherwiseTaken) {
    TempDir dir;
    dir.write("small.txt", knappi_block("knapPI_small", 8, 100));
    const RunResult small = experiment(with(kQuick, {"--instances", "small.txt"}), dir);
    EXPECT_EQ(small.exit_status, 2);
    EXPECT_EQ(
        small.err.rfind("a instancia \"knapPI_small\": o arquivo da o otimo 1, mas o otimo e ", 0),
        0U)
        << small.err;
    // Too large for the dynamic program.
    dir.write("large.txt", knappi_block("knapPI_large", 2000, 1'000'000));
    const RunResult taken = experiment(
        with(kQuick, {"--instances", "large.txt", "--optimum-seconds", "0", "--csv", "t.csv"}),
        dir);
    EXPECT_EQ(taken.exit_status, 1) << "the runs found the file wrong";
    EXPECT_NE(taken.head.find("instancia knapPI_large (file), otimo 1\n"), std::string::npos)
        << taken.head;
    EXPECT_EQ(taken.err.rfind("a instancia \"knapPI_large\": uma execucao chegou a F = ", 0), 0U)
        << taken.err;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "t.csv")) << "the runs are not lost";
    if (!solver_available()) {
        GTEST_SKIP() << "this build has no CBC to prove the large instance's optimum";
    }
    const RunResult proven = experiment(with(kQuick, {"--instances", "large.txt"}), dir);
    EXPECT_EQ(proven.exit_status, 2);
    EXPECT_EQ(proven.err.rfind("a instancia \"knapPI_large\": o arquivo da o otimo 1, mas ", 0), 0U)
        << proven.err;
}

TEST(StudyOptima, TheProgressLineNamesTheInstanceOnOneLine) {
    EXPECT_EQ(optimum_progress_text(std::string(38, 'a') + "\x1b\xc3\xa9z", 0, 1, 0),
              "otimo de " + std::string(38, 'a') + "?\xc3\xa9... (1 de 1) | 0.0 s");
}

// On a terminal the instance being solved shows; Ctrl-C during a solve ends
// the program by it, the line erased, though the solver takes SIGINT for
// itself while it runs.
TEST(StudyOptima, TheSolveShowsOnATerminalAndCtrlCEndsIt) {
    if (!solver_available()) {
        GTEST_SKIP() << "this build has no CBC, whose solve this is about";
    }
    TempDir dir;
    RunOptions options;
    options.program = kExperiment;
    options.working_directory = dir.path();
    options.stderr_terminal = true;
    // The solver does not prove this one in a minute.
    options.arguments = with(kQuick, {"--generate",
                                      "almost-strongly-correlated:1:n=3000,r=1000,"
                                      "limits=5-10,capacity=0.5",
                                      "--optimum-seconds", "60"});
    options.signal_cue = " (1 de 1) | ";
    options.signals = {SIGINT};
    const RunResult stopped = run_process(options);
    EXPECT_EQ(stopped.signal, SIGINT) << stopped.err;
    EXPECT_NE(stopped.err.find("\rotimo de almost-strongly-correlated-n3000-"), std::string::npos)
        << stopped.err;
    EXPECT_TRUE(erased_before(stopped.err)) << stopped.err;
    EXPECT_LT(stopped.seconds, 20) << "not after the solve";
}

} // namespace
} // namespace knapsack
