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
#include <random>

namespace knapsack {
namespace {

using namespace knapsack::testing;

// A knapPI block of `items` items whose published solution is the first item
// alone: a z that the file's own check accepts and that is not the optimum.
struct Block {
    std::string text;
    std::string z;
};

Block knappi_block(const std::string& name, int items, std::int64_t most_weight) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<std::int64_t> profit(1, 1000);
    std::uniform_int_distribution<std::int64_t> weight(1, most_weight);
    std::vector<std::int64_t> p(static_cast<std::size_t>(items));
    std::vector<std::int64_t> w(p.size());
    std::int64_t total = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        p[i] = profit(rng);
        w[i] = weight(rng);
        total += w[i];
    }
    std::string text = name + "\nn " + std::to_string(items) + "\nc " + std::to_string(total / 2) +
                       "\nz " + std::to_string(p[0]) + "\ntime 0.00\n";
    for (std::size_t i = 0; i < p.size(); ++i) {
        text += std::to_string(i + 1) + "," + std::to_string(p[i]) + "," + std::to_string(w[i]) +
                "," + (i == 0 ? "1" : "0") + "\n";
    }
    return {text + "-----\n\n", std::to_string(p[0])};
}

const std::vector<std::string> kQuick = {"--runs", "1", "--cycles", "5"};

// Refused before any run, with status 2, the instance or the file's line
// named, and nothing written.
TEST(StudyInstances, FilesAreReadWholeAndBadInstancesRefusedBeforeAnyRun) {
    TempDir dir;
    dir.write("two.txt", "2 10\n5 4 1\n6 5 2\n1 3\n-2 1 1\n");
    const RunResult r = experiment(
        with(kQuick, {"--instances", "two.txt", "--generate", "subset-sum:1", "--csv", "r.csv"}),
        dir);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.err, "");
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
        {{"--instances", "two.txt", "--instances", "./two.txt"}, "a instancia \"two-1\" aparece"},
        {{"--generate", "uncorrelated:1:n=10,r=1099511627776,limits=1099511627776-1099511627776"},
         "a instancia \"uncorrelated-n10-r1099511627776-m1099511627776-1099511627776-cap100-1\" "
         "passa de 64 bits"},
    };
    for (const auto& [arguments, why] : refused) {
        const RunResult bad = experiment(with(with(kQuick, arguments), {"--csv", "x.csv"}), dir);
        EXPECT_EQ(bad.exit_status, 2) << why;
        EXPECT_EQ(bad.err.rfind(why, 0), 0U) << bad.err;
        EXPECT_NE(bad.err.find("\nuso: knapsack-experiment "), std::string::npos);
        EXPECT_EQ(bad.head, "");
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
    const RunResult r =
        experiment(with(study, {"--csv", "r.csv", "--svg", "r.svg", "--records", "r.jsonl"}), dir);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "no note of a missing solver where none was asked for";
    EXPECT_NE(r.head.find("), otimo <= "), std::string::npos) << r.head;
    EXPECT_NE(r.head.find(" <= ", r.head.find('\n')), std::string::npos) << "the gaps too";
    EXPECT_NE(r.head.find("? de 2"), std::string::npos);
    const std::vector<std::string> rows = [&] {
        std::vector<std::string> lines;
        std::istringstream csv(read_file(dir.path() / "r.csv"));
        for (std::string line; std::getline(csv, line);) {
            lines.push_back(line);
        }
        return lines;
    }();
    ASSERT_EQ(rows.size(), 7U);
    for (std::size_t k = 1; k < rows.size(); ++k) {
        // optimum, gap_percent and reached_optimum: a bound, a bound, unknown.
        EXPECT_NE(rows[k].find(",<="), std::string::npos) << rows[k];
        EXPECT_NE(rows[k].find(",<=", rows[k].find(",<=") + 3), std::string::npos) << rows[k];
        EXPECT_NE(rows[k].find(",,"), std::string::npos) << rows[k];
    }
    const std::string svg = read_file(dir.path() / "r.svg");
    for (const char* said :
         {"otimo &lt;= ", "cota do gap de cada metodo",
          "gap ao limite superior: o real e menor ou igual", "nenhum alvo conhecido"}) {
        EXPECT_NE(svg.find(said), std::string::npos) << said;
    }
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
    const Block small_block = knappi_block("knapPI_small", 8, 100);
    dir.write("small.txt", small_block.text);
    const RunResult small = experiment(with(kQuick, {"--instances", "small.txt"}), dir);
    EXPECT_EQ(small.exit_status, 2);
    EXPECT_EQ(small.err.rfind("a instancia \"knapPI_small\": o arquivo da o otimo " +
                                  small_block.z + ", mas o otimo e ",
                              0),
              0U)
        << small.err;
    // Too large for the dynamic program.
    const Block large = knappi_block("knapPI_large", 2000, 1'000'000);
    dir.write("large.txt", large.text);
    const RunResult taken = experiment(
        with(kQuick, {"--instances", "large.txt", "--optimum-seconds", "0", "--csv", "t.csv"}),
        dir);
    EXPECT_EQ(taken.exit_status, 1) << "the runs found the file wrong";
    EXPECT_NE(taken.head.find("instancia knapPI_large (file), otimo " + large.z + "\n"),
              std::string::npos)
        << taken.head;
    EXPECT_EQ(taken.err.rfind("a instancia \"knapPI_large\": uma execucao chegou a F = ", 0), 0U)
        << taken.err;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "t.csv")) << "the runs are not lost";
    if (!solver_available()) {
        GTEST_SKIP() << "this build has no CBC to prove the large instance's optimum";
    }
    const RunResult proven = experiment(with(kQuick, {"--instances", "large.txt"}), dir);
    EXPECT_EQ(proven.exit_status, 2);
    EXPECT_EQ(proven.err.rfind(
                  "a instancia \"knapPI_large\": o arquivo da o otimo " + large.z + ", mas ", 0),
              0U)
        << proven.err;
}

TEST(StudyOptima, MeasuredInstancesTakeAStatedOptimumOnlyWhereNothingContradictsIt) {
    const Instance instance = make_instance({1}, {1}, {1}, 1);
    const auto measured = [&](std::optional<std::int64_t> stated, OptimumOrBound known) {
        return measured_instance({"x", "file", instance, stated}, known);
    };
    OptimumOrBound bound;
    bound.value = 330;
    bound.best_found = 300;
    const ExperimentInstance taken = measured(320, bound);
    EXPECT_EQ(taken.optimum, 320);
    EXPECT_TRUE(taken.optimum_proven);
    EXPECT_FALSE(measured(std::nullopt, bound).optimum_proven);
    EXPECT_THROW(measured(331, bound), UsageError);
    try {
        measured(299, bound);
        ADD_FAILURE() << "below a solution found";
    } catch (const UsageError& error) {
        EXPECT_STREQ(error.what(),
                     "a instancia \"x\": o arquivo da o otimo 299, mas uma solucao chega a 300");
    }
}

TEST(StudyOptima, TheProgressLineNamesTheInstanceOnOneLine) {
    EXPECT_EQ(optimum_progress_text("knapPI_1", 2, 100, 3.25),
              "otimo de knapPI_1 (3 de 100) | 3.2 s");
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
                                      "almost-strongly-correlated:1:n=3000,r=1000,limits=5-10,"
                                      "capacity=0.5",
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
