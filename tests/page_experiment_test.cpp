/*
 * Checks that the page's experiment paths reproduce the command line's. Variant sets from
 * page_variants match the same texts parsed by variant_of. page_run's flat numbers, read back by
 * records_from_numbers, match run_once seeded by run_seed. page_generated_instance matches
 * generated_of followed by generate_class_instance. Each page entry throws invalid_argument
 * outside the command line's limits, and page_report counts only records whose variants and
 * instance fit what it is given.
 */
#include "experiment/generate_option.hpp"
#include "experiment/variant_option.hpp"
#include "instances/exact_optimum.hpp"
#include "instances/instance_classes.hpp"
#include "instances/linear_bound.hpp"
#include "web/page_experiment.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace knapsack {
namespace {

// One-instance list whose only entry is index 0; page_run, run_once and page_report below all work
// on it.
std::vector<ExperimentInstance> page_instance() {
    return {experiment_instance("atual", "data",
                                generate_class_instance(InstanceClass::uncorrelated, 5))};
}

// The page's run with a second set is knapsack-experiment's run with the
// --variant texts that say the same, slot by slot, but for the seconds.
TEST(PageExperiment, ARunWithAVariantIsTheCommandLinesRun) {
    const std::vector<ExperimentInstance> instances = page_instance();
    const VnsStop stop = VnsStop::after_cycles(150);
    // A scan of 0.5 and one shake kind match "variante:scan=0.5,shakes=1". page_variants also puts
    // the "menu:scan=0.8,shakes=2" set first, so the two lists' labels must agree.
    const std::vector<Variant> page = page_variants(PageVariant{0.5, 1, std::nullopt});
    const std::vector<Variant> command_line = {variant_of("menu:scan=0.8,shakes=2"),
                                               variant_of("variante:scan=0.5,shakes=1")};
    EXPECT_EQ(method_labels(page), method_labels(command_line));
    // For runs 0 and 3 with base 1000, the expected seed comes from run_seed(1000, "atual", run),
    // so equal seeds show that the page derives each run's seed the same way.
    for (const int run : {0, 3}) {
        const std::vector<RunRecord> from_page =
            records_from_numbers(page_run(instances, run, 1000, stop, page));
        const RunRecord expected =
            run_once(instances, 0, run, run_seed(1000, "atual", run), stop, command_line);
        ASSERT_EQ(from_page.size(), 1U);
        const RunRecord& got = from_page[0];
        EXPECT_EQ(got.seed, expected.seed);
        // Each record has 5 method slots, compared on F, cycles run and solution. The improvements
        // of both variants are then compared step by step on F and cycle.
        ASSERT_EQ(got.methods.size(), 5U);
        for (std::size_t slot = 0; slot < 5; ++slot) {
            EXPECT_EQ(got.methods[slot].F, expected.methods[slot].F) << "slot " << slot;
            EXPECT_EQ(got.methods[slot].cycles_run, expected.methods[slot].cycles_run);
            EXPECT_EQ(got.methods[slot].solution, expected.methods[slot].solution);
        }
        for (std::size_t variant = 0; variant < 2; ++variant) {
            const std::vector<Improvement>& found = got.improvements_of(variant);
            ASSERT_EQ(found.size(), expected.improvements_of(variant).size());
            for (std::size_t k = 0; k < found.size(); ++k) {
                EXPECT_EQ(found[k].F, expected.improvements_of(variant)[k].F);
                EXPECT_EQ(found[k].cycle, expected.improvements_of(variant)[k].cycle);
            }
        }
    }
    // When a third field is given, it becomes the second set's stop in seconds; nullopt keeps the
    // shared stop.
    EXPECT_EQ(page_variants(PageVariant{0.5, 2, 3.0})[1].stop->seconds(), 3.0);
    EXPECT_TRUE(page_variants(std::nullopt).empty()) << "without a second set, the plain run";
}

// What --variant accepts is accepted, up to its limits, and nothing beyond.
TEST(PageExperiment, ASecondSetOutsideTheCommandLinesLimitsIsRefused) {
    // The edges are accepted: a scan fraction above 0 up to 1, 1 or 2 shake kinds, and seconds
    // above 0 up to 86400. Each bad case steps just past one edge or uses NaN.
    EXPECT_NO_THROW(page_variants(PageVariant{1.0, 1, 86400.0}));
    EXPECT_NO_THROW(page_variants(PageVariant{1e-9, 2, 1e-9}));
    for (const PageVariant& bad :
         {PageVariant{0.0, 2, {}}, PageVariant{1.01, 2, {}}, PageVariant{NAN, 2, {}},
          PageVariant{0.8, 0, {}}, PageVariant{0.8, 3, {}}, PageVariant{0.8, 2, 0.0},
          PageVariant{0.8, 2, 86400.5}, PageVariant{0.8, 2, NAN}}) {
        EXPECT_THROW(page_variants(bad), std::invalid_argument)
            << bad.scan_fraction << " " << bad.shake_kinds;
    }
}

// The page's generated instance is the one --generate makes from the same
// settings, name and data; its optimum is proven by the dynamic program where
// that reaches, otherwise it is the linear bound, said to be one.
TEST(PageExperiment, AGeneratedInstanceIsTheCommandLinesWithItsOptimumOrBound) {
    const ExperimentOptions::Generated keyed =
        generated_of("almost-strongly-correlated:1:n=300,r=1000,limits=2-7,capacity=0.25");
    const Instance expected = generate_class_instance(keyed.instance_class, 1, keyed.settings);
    // The fields give kind 4, 300 items, range 1000, limits 2 to 7 and a share of 25/100, matching
    // the key's capacity=0.25.
    const ExperimentInstance small = page_generated_instance({4, 300, 1000, 2, 7, 25, 100});
    EXPECT_EQ(small.name, generated_name(keyed.instance_class, 1, keyed.settings));
    EXPECT_EQ(small.class_name, "almost-strongly-correlated");
    EXPECT_EQ(small.instance.weights, expected.weights);
    EXPECT_EQ(small.instance.profits, expected.profits);
    EXPECT_EQ(small.instance.limits, expected.limits);
    EXPECT_EQ(small.instance.capacity, expected.capacity);
    EXPECT_TRUE(small.optimum_proven);
    EXPECT_EQ(small.optimum, exact_optimum(expected).objective);

    // 20000 items with a share of 5/10 appear in the name as c0.5. The optimum here is only the
    // linear bound, flagged as not proven.
    const ExperimentInstance large = page_generated_instance({0, 20'000, 1000, 5, 10, 5, 10});
    EXPECT_EQ(large.name, "uncorrelated-n20000-r1000-m5-10-c0.5-1");
    EXPECT_FALSE(large.optimum_proven) << "no solver in the browser";
    EXPECT_EQ(large.optimum, linear_bound(large.instance).value);

    // kBig is 2^40. A range of kBig+1 is refused, and so is 100000 items with the range and both
    // limits at kBig. The other cases are kinds 6 and -1, 0 or 100001 items, range 0, a least
    // limit above the most or below 0, shares 0/10 and 11/10, and a share of 1/3.
    constexpr std::int64_t kBig = std::int64_t{1} << 40;
    for (const PageGenerated& bad :
         {PageGenerated{6, 100, 1000, 5, 10, 5, 10}, PageGenerated{-1, 100, 1000, 5, 10, 5, 10},
          PageGenerated{0, 0, 1000, 5, 10, 5, 10}, PageGenerated{0, 100'001, 1000, 5, 10, 5, 10},
          PageGenerated{0, 100, 0, 5, 10, 5, 10}, PageGenerated{0, 100, 1000, 11, 10, 5, 10},
          PageGenerated{0, 100, 1000, -1, 10, 5, 10}, PageGenerated{0, 100, 1000, 5, 10, 0, 10},
          PageGenerated{0, 100, 1000, 5, 10, 11, 10}, PageGenerated{0, 100, 1000, 5, 10, 1, 3},
          PageGenerated{0, 100, kBig + 1, 5, 10, 5, 10},
          PageGenerated{0, 100'000, kBig, kBig, kBig, 5, 10}}) {
        EXPECT_THROW(page_generated_instance(bad), std::invalid_argument)
            << bad.kind << " " << bad.items << " " << bad.range << " " << bad.least_limit << "-"
            << bad.most_limit << " " << bad.share_numerator << "/" << bad.share_denominator;
    }
}

// A report keeps to the records of its variants and instance: the others are
// left out, never read past their slots (the page's test reads the rest).
TEST(PageExperiment, TheReportKeepsToItsOwnRecords) {
    const std::vector<ExperimentInstance> instances = page_instance();
    const VnsStop stop = VnsStop::after_cycles(40);
    const std::vector<Variant> variants = page_variants(PageVariant{1.0, 1, std::nullopt});
    std::vector<double> numbers;
    // Four variant runs (0 to 3) are laid end to end; plain run 9 is added after them in mixed.
    for (int run = 0; run < 4; ++run) {
        const std::vector<double> each = page_run(instances, run, 1000, stop, variants);
        numbers.insert(numbers.end(), each.begin(), each.end());
    }
    std::vector<double> plain = page_run(instances, 9, 1000, stop, {});
    std::vector<double> mixed = numbers;
    mixed.insert(mixed.end(), plain.begin(), plain.end());
    // With variants, only the 4 variant runs count. With none, only the plain run counts, and a
    // report without variants has no comparison text or CSV.
    EXPECT_EQ(page_report(instances, mixed, variants).runs, 4U) << "a plain run among variants";
    EXPECT_EQ(page_report(instances, numbers, {}).runs, 0U) << "variants' runs in a plain report";
    const PageReport alone = page_report(instances, mixed, {});
    EXPECT_EQ(alone.runs, 1U);
    EXPECT_TRUE(alone.comparison.empty() && alone.comparison_csv.empty());
    plain[0] = 1; // an instance the page does not have
    EXPECT_EQ(page_report(instances, plain, {}).runs, 0U);
}

} // namespace
} // namespace knapsack
