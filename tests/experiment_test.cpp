#include "experiment/progress_text.hpp"
#include "instances/instance_classes.hpp"
#include "loose_solution.hpp"
#include "model/evaluation.hpp"
#include "model/random.hpp"
#include "quality/experiment.hpp"
#include "quality/experiment_summary.hpp"
#include "quality/experiment_svg.hpp"
#include "quality/statistics.hpp"
#include "quality/trajectories.hpp"
#include "reference_search.hpp"
#include "reference_sink.hpp"
#include "test_support.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace knapsack {
namespace {

TEST(Statistics, AgainstValuesWorkedOutByHand) {
    const std::vector<double> even{4, 1, 3, 2};
    EXPECT_EQ(median(even), 2.5) << "an even count: the mean of the two middle values";
    EXPECT_EQ(median(std::vector<double>{5, 1, 3}), 3);
    EXPECT_EQ(mean(even), 2.5);
    // Deviations -1.5, -0.5, 0.5, 1.5: squares 5 in all, over n - 1 = 3.
    EXPECT_DOUBLE_EQ(*sample_sd(even), std::sqrt(5.0 / 3.0));
    EXPECT_FALSE(sample_sd(std::vector<double>{7})) << "one run has no spread to tell";
    const std::vector<double> sorted{1, 2, 3, 4, 5};
    EXPECT_EQ(sorted_quantile(sorted, 0.25), 2);
    EXPECT_EQ(sorted_quantile(std::vector<double>{1, 2, 3, 4}, 0.5), 2.5);
    EXPECT_EQ(sorted_quantile(std::vector<double>{1, 2, 10, 20}, 0.25), 1.75)
        << "between the two nearest, from the one below";
    EXPECT_EQ(*gap_percent(323, 320), 100.0 * 3 / 323);
    EXPECT_EQ(*gap_percent(-200, -300), 50) << "of the optimum's magnitude";
    EXPECT_FALSE(gap_percent(0, -5));
}

TEST(InstanceClasses, EachFollowsItsDefinition) {
    for (const InstanceClass c : kInstanceClasses) {
        EXPECT_EQ(class_named(class_name(c)), c);
        const Instance inst = generate_class_instance(c, 7);
        ASSERT_EQ(inst.item_count, kItemCount);
        EXPECT_EQ(inst.capacity, kCapacity);
        EXPECT_EQ(generate_class_instance(c, 7).profits, inst.profits) << "the same for a seed";
        EXPECT_NE(generate_class_instance(c, 8).weights, inst.weights);
        for (std::size_t i = 0; i < inst.weights.size(); ++i) {
            const std::int64_t w = inst.weights[i];
            const std::int64_t p = inst.profits[i];
            EXPECT_TRUE(inst.limits[i] >= 1 && inst.limits[i] <= 5);
            switch (c) {
            case InstanceClass::uncorrelated:
                EXPECT_TRUE(w >= 1 && w <= 20 && p >= 1 && p <= 20);
                break;
            case InstanceClass::weakly_correlated:
                EXPECT_TRUE(p >= std::max<std::int64_t>(1, w - 2) && p <= w + 2);
                break;
            case InstanceClass::strongly_correlated:
                EXPECT_EQ(p, w + 2);
                break;
            case InstanceClass::inverse_strongly_correlated:
                EXPECT_TRUE(p >= 1 && p <= 20);
                EXPECT_EQ(w, p + 2);
                break;
            case InstanceClass::almost_strongly_correlated:
                EXPECT_TRUE(p >= w + 1 && p <= w + 3);
                break;
            case InstanceClass::subset_sum:
                EXPECT_EQ(p, w);
                break;
            }
        }
    }
    EXPECT_FALSE(class_named("correlated"));
    // The almost strongly correlated profits spread both ways around w + 2.
    std::set<std::int64_t> spread;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        const Instance inst =
            generate_class_instance(InstanceClass::almost_strongly_correlated, seed);
        for (std::size_t i = 0; i < inst.weights.size(); ++i) {
            spread.insert(inst.profits[i] - inst.weights[i]);
        }
    }
    EXPECT_EQ(spread, (std::set<std::int64_t>{1, 2, 3}));
}

// The keys set the size, the data range and the limits; the capacity is its
// share of the total weight, or instance s of a series of COUNT gets
// floor(s * W / (COUNT + 1)) with no item holding more than fits alone.
TEST(InstanceClasses, KeysSetSizeRangeLimitsAndCapacity) {
    ClassSettings settings;
    settings.item_count = 400;
    settings.range = 1000;
    settings.least_limit = 5;
    settings.most_limit = 10;
    settings.keyed = true;
    settings.capacity.kind = CapacityRule::Kind::share;
    settings.capacity.numerator = 1;
    settings.capacity.denominator = 1;
    settings.capacity.share_text = "1";
    constexpr std::int64_t kCount = 4;
    for (std::uint32_t seed = 1; seed <= kCount; ++seed) {
        const Instance whole = generate_class_instance(InstanceClass::almost_strongly_correlated,
                                                       seed, settings, kCount);
        ASSERT_EQ(whole.item_count, 400);
        const std::int64_t W = whole.capacity;
        EXPECT_EQ(W, max_total_weight(whole.weights, whole.limits));
        for (std::size_t i = 0; i < whole.weights.size(); ++i) {
            EXPECT_TRUE(whole.weights[i] >= 1 && whole.weights[i] <= 1000);
            EXPECT_TRUE(whole.limits[i] >= 5 && whole.limits[i] <= 10);
            EXPECT_LE(std::abs(whole.profits[i] - whole.weights[i] - 100), 2);
        }
        ClassSettings shared = settings;
        shared.capacity.numerator = 3;
        shared.capacity.denominator = 10;
        shared.capacity.share_text = "0.3";
        EXPECT_EQ(
            generate_class_instance(InstanceClass::almost_strongly_correlated, seed, shared, kCount)
                .capacity,
            W * 3 / 10);
        ClassSettings spread = settings;
        spread.capacity.kind = CapacityRule::Kind::spread;
        const Instance series = generate_class_instance(InstanceClass::almost_strongly_correlated,
                                                        seed, spread, kCount);
        EXPECT_EQ(series.capacity, static_cast<std::int64_t>(seed) * W / (kCount + 1));
        EXPECT_EQ(series.weights, whole.weights);
        for (std::size_t i = 0; i < series.weights.size(); ++i) {
            EXPECT_EQ(series.limits[i],
                      std::min(whole.limits[i], series.capacity / series.weights[i]));
        }
        EXPECT_EQ(generated_name(InstanceClass::almost_strongly_correlated, seed, spread, kCount),
                  "almost-strongly-correlated-n400-r1000-m5-10-spread4-" + std::to_string(seed));
    }
}

// The optimum every gap is measured against counts overfull solutions: here
// 150 units of a weight-1 item worth 1000 beat the 100 that fit, whatever
// the 50 units of excess cost, and the weightless rest adds nothing.
TEST(Experiment, TheOptimumIsTheBestObjectiveOverfullOrNot) {
    std::vector<std::int64_t> weights(50, 1);
    std::vector<std::int64_t> profits(50, 0);
    std::vector<std::int64_t> limits(50, 1);
    profits[0] = 1000;
    limits[0] = 150;
    const Instance rewarding = make_instance(weights, profits, limits, 100);
    ASSERT_LT(rewarding.penalty, 1000);
    EXPECT_EQ(experiment_instance("overfull", "data", rewarding).optimum,
              150 * 1000 - 50 * rewarding.penalty);
}

// The CSV's rows, by instance and method: the F of each run.
std::map<std::string, std::vector<double>> csv_F(const std::string& csv) {
    std::map<std::string, std::vector<double>> F;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "instance,class,run,seed,method,F,optimum,gap_percent,reached_optimum,"
                    "seconds_to_best,cycles_to_best");
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) {
            fields.push_back(cell);
        }
        EXPECT_EQ(fields.size(), 11U) << line;
        F[fields[0] + " " + fields[4]].push_back(std::stod(fields[5]));
    }
    return F;
}

std::vector<ExperimentInstance> two_instances() {
    std::vector<ExperimentInstance> instances;
    instances.push_back(experiment_instance("a&b", "data", testing::two_item_instance()));
    instances.push_back(experiment_instance(
        "uncorrelated-3", "uncorrelated", generate_class_instance(InstanceClass::uncorrelated, 3)));
    return instances;
}

// Runs made by hand on the worked example (optimum 5): two reach it, at
// different seconds and cycles, one ends 40 % below.
std::vector<RunRecord> worked_runs() {
    std::vector<RunRecord> records(3);
    const std::array<MethodResult, 3> vns = {{{5, 0.5, 10}, {5, 0.9, 30}, {3, 2.0, 70}}};
    for (std::size_t run = 0; run < 3; ++run) {
        records[run].run = static_cast<int>(run);
        records[run].methods = {{{1, 0.0, 0}, {3, 0.1, 0}, vns[run]}};
    }
    return records;
}

TEST(Experiment, EveryFigureOfTheTableAndTheCsvComesFromItsOwnColumn) {
    const std::vector<ExperimentInstance> instances = {two_instances()[0]};
    const std::vector<RunRecord> records = worked_runs();
    const MethodSummary s = summarize(instances, records)[2];
    EXPECT_EQ(s.reached, 2U);
    EXPECT_DOUBLE_EQ(*s.median_seconds, 0.7);
    EXPECT_DOUBLE_EQ(*s.median_cycles, 20);
    EXPECT_DOUBLE_EQ(*s.mean_gap, 40.0 / 3) << "the mean of 0, 0 and 40, not their median";
    EXPECT_EQ(summary_cells(s), (std::array<std::string, 10>{"VNS", "5", "5", "4.33", "3", "1.15",
                                                             "13.33", "2 de 3", "0.7000", "20"}));
    const std::string csv = experiment_csv(instances, records);
    EXPECT_NE(csv.find("\na&b,data,0,0,VNS,5,5,0.000000,1,0.500000,10\n"), std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\na&b,data,2,0,VNS,3,5,40.000000,0,2.000000,70\n"), std::string::npos);
    EXPECT_NE(csv.find("\na&b,data,2,0,VND,3,5,40.000000,0,0.100000,0\n"), std::string::npos);
}

// Against a bound, every gap is marked as one and no run is said to reach
// the optimum; a run that reaches the bound makes it the optimum, and the
// outputs are then an ordinary study's, byte for byte.
TEST(Experiment, GapsToABoundSaySoUntilARunReachesIt) {
    std::vector<ExperimentInstance> instances = {two_instances()[0]};
    instances[0].optimum = 6;
    instances[0].optimum_proven = false;
    const std::vector<RunRecord> records = worked_runs();
    const std::string table = experiment_table(instances, summarize(instances, records));
    EXPECT_NE(table.find("instancia a&b (data), otimo <= 6\n"), std::string::npos) << table;
    EXPECT_NE(table.find("    <= 27.78      ? de 3              -          -\n"), std::string::npos)
        << table;
    const std::string csv = experiment_csv(instances, records);
    EXPECT_NE(csv.find("\na&b,data,0,0,VNS,5,<=6,<=16.666667,,0.500000,10\n"), std::string::npos)
        << csv;
    const std::string svg = experiment_svg(instances, records);
    EXPECT_NE(svg.find("nenhum alvo conhecido"), std::string::npos);
    EXPECT_NE(svg.find("otimo &lt;= 6, 3 execucoes"), std::string::npos) << svg.substr(0, 2000);
    std::vector<ExperimentInstance> reached = {two_instances()[0]};
    reached[0].optimum_proven = false;
    // Before any settling, a row that reaches the bound says so itself, and
    // so does its method's summary; the others still say "<=".
    const std::string rows = experiment_csv(reached, records);
    EXPECT_NE(rows.find("\na&b,data,0,0,VNS,5,5,0.000000,1,0.500000,10\n"), std::string::npos)
        << rows;
    EXPECT_NE(rows.find("\na&b,data,2,0,VNS,3,<=5,<=40.000000,,2.000000,70\n"), std::string::npos)
        << rows;
    const std::vector<MethodSummary> summaries = summarize(reached, records);
    EXPECT_TRUE(summaries[2].optimum_proven) << "two VNS runs reached the bound";
    EXPECT_FALSE(summaries[1].optimum_proven) << "no VND run did";
    settle_optima(reached, records);
    EXPECT_TRUE(reached[0].optimum_proven);
    EXPECT_EQ(experiment_csv(reached, records), experiment_csv({two_instances()[0]}, records));
}

// The table's median and mean are the CSV's; the runs are the same, but for
// their seconds, whatever the threads; any run repeats alone.
TEST(Experiment, TheTableIsWhatTheCsvGivesWhateverTheThreads) {
    const std::vector<ExperimentInstance> instances = two_instances();
    ExperimentPlan plan{{0, 1, 2, 3, 4, 5}, 1000, VnsStop::after_cycles(300), 1};
    const std::vector<RunRecord> one = run_experiment(instances, plan);
    plan.threads = 2;
    const std::vector<RunRecord> two = run_experiment(instances, plan);
    ASSERT_EQ(one.size(), 12U);
    for (std::size_t k = 0; k < one.size(); ++k) {
        EXPECT_EQ(one[k].seed, two[k].seed);
        for (const Method m : kMethods) {
            EXPECT_EQ(one[k].of(m).F, two[k].of(m).F);
            EXPECT_EQ(one[k].of(m).cycles_to_best, two[k].of(m).cycles_to_best);
        }
        EXPECT_LE(one[k].of(Method::random).F, one[k].of(Method::vnd).F);
        EXPECT_LE(one[k].of(Method::vnd).F, one[k].of(Method::vns).F);
        EXPECT_LE(one[k].of(Method::vns).F, instances[one[k].instance].optimum);
    }
    const RunRecord alone =
        run_once(instances, 1, 4, run_seed(1000, "uncorrelated-3", 4), VnsStop::after_cycles(300));
    EXPECT_EQ(alone.of(Method::vns).F, one[10].of(Method::vns).F) << "run 4 of the second";
    EXPECT_NE(run_seed(1000, "uncorrelated-3", 4), run_seed(1000, "uncorrelated-4", 4));
    EXPECT_NE(run_seed(1000, "uncorrelated-3", 4), run_seed(1001, "uncorrelated-3", 4));
    EXPECT_NE(run_seed(1000, "uncorrelated-3", 4), run_seed(1000, "uncorrelated-3", 5));
    for (const RunRecord& r : one) {
        // Timed from the run's start: nothing of the VNS before the VND's end.
        EXPECT_GE(r.of(Method::vns).seconds_to_best, r.of(Method::vnd).seconds_to_best);
        if (!r.improvements.empty()) {
            EXPECT_GE(r.improvements.front().seconds, r.of(Method::vnd).seconds_to_best);
            // The best is the last improvement, and was found when it was.
            EXPECT_EQ(r.improvements.back().F, r.of(Method::vns).F);
            EXPECT_EQ(r.improvements.back().seconds, r.of(Method::vns).seconds_to_best);
        }
    }

    // As the page's workers hand them over: numbers, and back, every field kept.
    std::vector<double> numbers;
    for (const RunRecord& record : one) {
        const std::vector<double> each = record_numbers(record);
        numbers.insert(numbers.end(), each.begin(), each.end());
    }
    const std::vector<RunRecord> back = records_from_numbers(numbers);
    ASSERT_EQ(back.size(), one.size());
    EXPECT_EQ(experiment_csv(instances, back), experiment_csv(instances, one));
    EXPECT_EQ(back[11].improvements.size(), one[11].improvements.size());
    EXPECT_EQ(back[11].seconds, one[11].seconds);
    EXPECT_EQ(experiment_svg(instances, back), experiment_svg(instances, one));

    const std::vector<MethodSummary> summaries = summarize(instances, one);
    const auto F = csv_F(experiment_csv(instances, one));
    ASSERT_EQ(summaries.size(), 6U);
    for (const MethodSummary& s : summaries) {
        const std::vector<double>& runs =
            F.at(instances[s.instance].name + " " + std::string(method_name(s.method)));
        EXPECT_EQ(s.runs, runs.size());
        EXPECT_EQ(s.median, median(runs));
        EXPECT_DOUBLE_EQ(s.mean, mean(runs));
        EXPECT_EQ(s.best, *std::max_element(runs.begin(), runs.end()));
        EXPECT_EQ(s.worst, *std::min_element(runs.begin(), runs.end()));
    }
    // The worked example's optimum, 5, is reached by every VNS, at no VND.
    EXPECT_EQ(instances[0].optimum, 5);
    EXPECT_EQ(summaries[2].reached, 6U);
    EXPECT_EQ(summaries[2].mean_gap, 0);
    const std::string table = experiment_table(instances, summaries);
    EXPECT_NE(table.find("instancia a&b (data), otimo 5\n"), std::string::npos);
    EXPECT_NE(table.find(" 6 de 6 "), std::string::npos) << table;
    const std::string svg = experiment_svg(instances, one);
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0U);
    EXPECT_NE(svg.find("a&amp;b"), std::string::npos);
    EXPECT_EQ(svg.find("a&b"), std::string::npos);
}

// A name with a quote is quoted in the CSV; one with < is escaped in the SVG.
TEST(Experiment, NamesAreQuotedAndEscaped) {
    const std::vector<ExperimentInstance> instances = {
        experiment_instance("say \"x<y\"", "data", testing::two_item_instance())};
    const std::vector<RunRecord> records =
        run_experiment(instances, {{0}, 1000, VnsStop::after_cycles(5), 1});
    EXPECT_NE(experiment_csv(instances, records).find("\n\"say \"\"x<y\"\"\",data,0,"),
              std::string::npos);
    EXPECT_NE(experiment_svg(instances, records).find("say &quot;x&lt;y&quot;"), std::string::npos);
}

// An instance where no run reaches the optimum: no time to it, in table or plot.
TEST(Experiment, NoRunReachingTheOptimumHasNoTimeToIt) {
    const std::vector<ExperimentInstance> instances = {two_instances()[1]};
    const std::vector<RunRecord> records =
        run_experiment(instances, {{0, 1, 2}, 7, VnsStop::after_cycles(1), 1});
    const std::vector<MethodSummary> summaries = summarize(instances, records);
    for (const MethodSummary& s : summaries) {
        EXPECT_EQ(s.reached, 0U);
        EXPECT_FALSE(s.median_seconds);
        EXPECT_GT(*s.mean_gap, 0);
    }
    EXPECT_NE(
        experiment_table(instances, summaries).find("     0 de 3              -          -\n"),
        std::string::npos);
    EXPECT_NE(experiment_svg(instances, records).find("nenhuma execucao atingiu o otimo"),
              std::string::npos);
}

// Runs made by hand, on the worked example (optimum 5): one reaching the
// optimum exactly when the VND ended (1 s, the plot's first sample), one never.
TEST(Experiment, PlotsTakeAnImprovementFromItsMomentAndShareOverEveryRun) {
    const std::vector<ExperimentInstance> instances = {two_instances()[0]};
    RunRecord reached;
    reached.methods = {{{0, 0, 0}, {4, 1.0, 0}, {5, 1.0, 1}}};
    reached.improvements = {{1.0, 5}};
    reached.seconds = 10;
    RunRecord missed = reached;
    missed.run = 1;
    missed.methods[2] = {4, 1.0, 0};
    missed.improvements.clear();

    // At the optimum from the first sample on: the median gap is flat.
    const std::string alone = experiment_svg(instances, {reached});
    const std::string median = "<polyline class=\"median\" data-method=\"VNS\" points=\"";
    const std::size_t at = alone.find(median) + median.size();
    ASSERT_GE(at, median.size());
    std::istringstream points(alone.substr(at, alone.find('"', at) - at));
    std::set<std::string> heights;
    for (std::string point; points >> point;) {
        heights.insert(point.substr(point.find(',')));
    }
    EXPECT_EQ(heights.size(), 1U) << alone;

    // One of two runs reached it: its point at 1 / 2 of the height
    // (y = 56 + 0.5 * 194), the run that missed counted too.
    const std::string both = experiment_svg(instances, {reached, missed});
    EXPECT_NE(both.find("cy=\"153.0\""), std::string::npos) << both;
}

// The time left is the pace so far over the runs still to come.
TEST(Experiment, TheProgressLineCountsTheRunsLeft) {
    EXPECT_EQ(experiment_progress_text(0, 4, 0.5), "execucoes: 0 de 4 | 0.5 s");
    EXPECT_EQ(experiment_progress_text(1, 4, 2.0),
              "execucoes: 1 de 4 | 2.0 s | faltam cerca de 6.0 s");
    EXPECT_EQ(experiment_progress_text(4, 4, 8.0),
              "execucoes: 4 de 4 | 8.0 s | faltam cerca de 0.0 s");
}

// Variants run from each run's own random start, their VNS from the generator
// as that start left it: the menu's settings repeat the plain run exactly, and
// other settings take effect.
TEST(ExperimentVariants, MenuSettingsRepeatThePlainRunAndVariantsPairByRun) {
    const std::vector<ExperimentInstance> instances = two_instances();
    ExperimentPlan plan{{0, 1, 2, 3, 4, 5}, 1000, VnsStop::after_cycles(200), 2};
    const std::vector<RunRecord> plain = run_experiment(instances, plan);
    // The menu's second, so that a generator shared by the variants would show.
    plan.variants = {
        {"full", {1.0, 2}, {}}, {"menu", {}, {}}, {"single", {0.8, 1}, VnsStop::after_cycles(50)}};
    const std::vector<RunRecord> paired = run_experiment(instances, plan);
    ASSERT_EQ(paired.size(), plain.size());
    bool scan_told = false;
    bool shakes_told = false;
    for (std::size_t k = 0; k < plain.size(); ++k) {
        const RunRecord& p = plain[k];
        const RunRecord& v = paired[k];
        ASSERT_EQ(v.methods.size(), 7U);
        EXPECT_EQ(v.methods[0].F, p.of(Method::random).F);
        EXPECT_EQ(v.methods[0].solution, p.of(Method::random).solution);
        for (std::size_t slot = 1; slot < 3; ++slot) {
            EXPECT_EQ(v.methods[slot + 2].F, p.methods[slot].F) << "run " << k;
            EXPECT_EQ(v.methods[slot + 2].cycles_to_best, p.methods[slot].cycles_to_best);
            EXPECT_EQ(v.methods[slot + 2].solution, p.methods[slot].solution);
        }
        EXPECT_EQ(v.methods[4].cycles_run, 200);
        EXPECT_EQ(v.methods[6].cycles_run, 50) << "a variant's own stop";
        EXPECT_EQ(v.methods[5].F, v.methods[3].F) << "shakes=1 leaves the VND as it is";
        scan_told = scan_told || v.methods[1].F != v.methods[3].F;
        shakes_told = shakes_told || v.methods[6].F != v.methods[4].F;
        for (std::size_t variant = 0; variant < 3; ++variant) {
            EXPECT_GE(v.methods[2 * variant + 2].F, v.methods[2 * variant + 1].F);
            // Each variant's clock counts the random start and its own work.
            EXPECT_GE(v.methods[2 * variant + 1].seconds_to_best, v.methods[0].seconds_to_best);
        }
    }
    EXPECT_TRUE(scan_told) << "scan=1 reaches items the menu's descent never touches";
    EXPECT_TRUE(shakes_told);

    // Numbers and back keep every slot, trajectory and solution.
    std::vector<double> numbers;
    for (const RunRecord& record : paired) {
        const std::vector<double> each = record_numbers(record);
        numbers.insert(numbers.end(), each.begin(), each.end());
    }
    const std::vector<RunRecord> back = records_from_numbers(numbers);
    const std::vector<std::string> labels = method_labels(plan.variants);
    EXPECT_EQ(trajectories_csv(instances, back, labels),
              trajectories_csv(instances, paired, labels));
    EXPECT_EQ(experiment_csv(instances, back, labels), experiment_csv(instances, paired, labels));
    ASSERT_EQ(back.size(), paired.size());
    EXPECT_EQ(back[11].methods[6].solution, paired[11].methods[6].solution);

    // The table names the variants' methods, its first column as wide as they need.
    const std::string table = experiment_table(instances, summarize(instances, paired, labels));
    EXPECT_NE(table.find("\nVNS[single] "), std::string::npos) << table;
    EXPECT_NE(table.find("\nrandom      "), std::string::npos) << table;
    EXPECT_EQ(testing::count_of(table, "\nVND[menu] "), 2U);
    EXPECT_NE(experiment_table(instances, summarize(instances, plain)).find("\nrandom   "),
              std::string::npos);
}

// Each variant searches as the plain transcription does with that variant's
// settings: its VND from the run's random start with its scan fraction, its
// VNS from there with its shakes, drawing as the random start left the generator.
TEST(ExperimentVariants, EachVariantSearchesWithItsOwnSettings) {
    const std::vector<ExperimentInstance> instances = two_instances();
    const Instance& instance = instances[1].instance;
    const std::vector<Variant> variants = {{"menu", {}, {}},
                                           {"full", {1.0, 2}, {}},
                                           {"single", {0.8, 1}, VnsStop::after_cycles(60)},
                                           {"both", {0.5, 1}, {}}};
    for (int run = 0; run < 3; ++run) {
        const std::uint32_t seed = run_seed(1000, instances[1].name, run);
        const RunRecord record =
            run_once(instances, 1, run, seed, VnsStop::after_cycles(100), variants);
        Rng rng(seed);
        const Solution start = random_solution(rng, instance);
        for (std::size_t v = 0; v < variants.size(); ++v) {
            const SearchSettings& settings = variants[v].settings;
            reference::LooseSolution s(start);
            reference::ReferenceSink discarded(false);
            reference::vnd(discarded.file(), instance, s.quantities.data(), s.W, s.F,
                           settings.scan_fraction);
            EXPECT_EQ(quantities_of(record.methods[slot_of(Method::vnd, v)]), s.quantities)
                << variants[v].name << " run " << run;
            Rng shakes = rng;
            reference::vns(discarded.file(), instance, s.quantities.data(), s.W, s.F, shakes, 0,
                           v == 2 ? 60 : 100, settings.scan_fraction, settings.shake_kinds);
            EXPECT_EQ(quantities_of(record.methods[slot_of(Method::vns, v)]), s.quantities)
                << variants[v].name << " run " << run;
        }
    }
}

// A trajectory's last row is the method's F in the CSV, its best never falls,
// and a VNS's ends at its last cycle; random and VND have one row, at cycle 0.
TEST(ExperimentVariants, TrajectoriesEndAtTheResultOfTheirRun) {
    const std::vector<ExperimentInstance> instances = two_instances();
    ExperimentPlan plan{{0, 1, 2, 3}, 7, VnsStop::after_cycles(120), 1};
    plan.variants = {{"a", {}, {}}, {"b", {0.5, 1}, VnsStop::after_cycles(30)}};
    const std::vector<RunRecord> records = run_experiment(instances, plan);
    const std::vector<std::string> labels = method_labels(plan.variants);
    std::map<std::string, std::string> last_F;
    std::map<std::string, std::vector<std::string>> rows;
    std::istringstream trajectory_lines(trajectories_csv(instances, records, labels));
    std::string line;
    std::getline(trajectory_lines, line);
    EXPECT_EQ(line, "instance,class,run,seed,method,cycles,seconds,F");
    while (std::getline(trajectory_lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) {
            fields.push_back(cell);
        }
        ASSERT_EQ(fields.size(), 8U) << line;
        const std::string key = fields[0] + " " + fields[2] + " " + fields[4];
        if (!rows[key].empty()) {
            EXPECT_GE(std::stoll(fields[7]),
                      std::stoll(rows[key].back().substr(rows[key].back().rfind(',') + 1)))
                << line;
        }
        rows[key].push_back(line);
    }
    std::istringstream csv_lines(experiment_csv(instances, records, labels));
    std::getline(csv_lines, line);
    std::size_t checked = 0;
    while (std::getline(csv_lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) {
            fields.push_back(cell);
        }
        const std::vector<std::string>& runs = rows[fields[0] + " " + fields[2] + " " + fields[4]];
        ASSERT_FALSE(runs.empty()) << line;
        const std::string& last = runs.back();
        EXPECT_EQ(last.substr(last.rfind(',') + 1), fields[5]) << last << " / " << line;
        const bool vns = fields[4].rfind("VNS", 0) == 0;
        EXPECT_EQ(runs.size() == 1, !vns) << fields[4];
        if (vns) {
            EXPECT_NE(last.find(fields[4] == "VNS[b]" ? ",30," : ",120,"), std::string::npos)
                << last;
        } else {
            EXPECT_NE(last.find("," + fields[4] + ",0,"), std::string::npos) << last;
        }
        ++checked;
    }
    EXPECT_EQ(checked, records.size() * labels.size());
}

} // namespace
} // namespace knapsack
