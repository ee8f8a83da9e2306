/*
 * Tests compare_variants on a small study. It checks that pairwise rows come per instance and
 * method, with Holm's adjustment within each group, followed by Friedman rows across instances,
 * and that the CSV and text renderings have the expected shape. It also checks that runs which
 * cannot be paired are refused.
 */
#include "quality/rank_tests.hpp"
#include "quality/variant_comparison.hpp"

#include <gtest/gtest.h>
#include <sstream>

namespace knapsack {
namespace {

// Two instances; the VNS with three variants, x always ahead, the VND with two.
std::vector<InstanceRuns> study() {
    std::vector<InstanceRuns> instances;
    // The comma in "a,1" makes the CSV writer quote the field.
    for (const std::string name : {"a,1", "b"}) {
        auto F = [&](std::vector<double> values) {
            for (double& value : values) {
                // Shifting the second instance by 100 changes its values but keeps every ranking
                // within it.
                value += name == "b" ? 100 : 0;
            }
            return values;
        };
        instances.push_back({name,
                             {{"VNS",
                               {{"x", F({9, 8, 9, 7, 9, 8})},
                                {"y", F({5, 8, 6, 7, 2, 8})},
                                {"z", F({1, 8, 6, 3, 2, 1})}}},
                              {"VND", {{"x", F({4, 4, 4, 4})}, {"y", F({4, 4, 4, 4})}}}}});
    }
    return instances;
}

TEST(VariantComparison, PairsPerInstanceAndMethodThenFriedmanPerMethod) {
    const std::vector<ComparisonRow> rows = compare_variants(study());
    // Two instances each give three VNS pairs and one VND pair, 8 rows in all, followed by 3 rows
    // across instances.
    ASSERT_EQ(rows.size(), 2 * (3 + 1) + 3U);
    // Holm over the three VNS pairs of the first instance, not over every row.
    const std::vector<double> adjusted =
        holm(std::vector<double>{rows[0].p_value, rows[1].p_value, rows[2].p_value});
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i].p_holm, adjusted[i]);
    }
    EXPECT_EQ(rows[0].a12,
              a12(study()[0].methods[0].variants[0].F, study()[0].methods[0].variants[1].F));
    // The VND's two variants have identical runs, so the test finds no difference at all.
    EXPECT_EQ(rows[3].p_value, 1); // the VND's variants never differ
    for (std::size_t i = 8; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].test, ComparisonTest::friedman);
        EXPECT_EQ(rows[i].instance + rows[i].variant_b, "**");
        EXPECT_EQ(rows[i].runs, 2U);
        EXPECT_EQ(rows[i].p_holm, rows[i].p_value);
    }
    // x has the highest values on both instances.
    EXPECT_EQ(rows[8].a12, 1); // x: best on both instances

    const std::string csv = comparison_csv(rows);
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "instance,method,variant_a,variant_b,runs,statistic,p_value,p_holm,a12");
    EXPECT_NE(csv.find("\n\"a,1\",VNS,x,y,6,"), std::string::npos);
    EXPECT_NE(csv.find("\n*,VNS,x,*,2,"), std::string::npos);
    std::istringstream text(comparison_text(rows));
    std::string line;
    std::size_t p_values = 0;
    while (std::getline(text, line)) {
        EXPECT_LE(line.size(), 100U) << line;
        p_values += line.find("Wilcoxon p = ") != std::string::npos ||
                    line.find("Friedman p = ") != std::string::npos;
    }
    // One Wilcoxon line for each of the 8 pairwise rows, and one Friedman line.
    EXPECT_EQ(p_values, 2 * 4 + 1U);
}

TEST(VariantComparison, RefusesVariantsThatCannotBePaired) {
    std::vector<InstanceRuns> uneven = study();
    // Uneven run counts on one instance cannot be paired.
    uneven[1].methods[0].variants[2].F.pop_back();
    EXPECT_THROW(compare_variants(uneven), std::invalid_argument);
    std::vector<InstanceRuns> renamed = study();
    // A variant name that differs between instances cannot be matched.
    renamed[1].methods[0].variants[2].name = std::string("w");
    EXPECT_THROW(compare_variants(renamed), std::invalid_argument);
}

} // namespace
} // namespace knapsack
