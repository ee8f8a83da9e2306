/*
 * Checks the encoder against the values from the source map documentation, and checks that
 * decoding returns every encoded value and rejects malformed strings.
 */
#include "platform/vlq.hpp"

#include <gtest/gtest.h>
#include <random>

namespace knapsack {
namespace {

TEST(Vlq, AsSourceMapsWriteThem) {
    // The values source maps are documented with.
    EXPECT_EQ(vlq(std::vector<std::int64_t>{0, 1, -1, 15, 16, -16, 123, 1000}), "ACDegBhB2Hw+B");
    EXPECT_EQ(vlq(std::vector<std::int64_t>{5, 10}), "KU");
}

TEST(Vlq, EveryValueComesBackAndNothingElseIsRead) {
    std::mt19937_64 rng(7);
    // The extremes and the values around zero.
    std::vector<std::int64_t> values{0, INT64_MIN, INT64_MAX, INT64_MIN + 1, -1, 1};
    for (int k = 0; k < 2000; ++k) {
        // Shifting each random value right by a random amount covers every magnitude.
        values.push_back(static_cast<std::int64_t>(rng()) >> (rng() % 64));
    }
    EXPECT_EQ(from_vlq(vlq(values)), values);
    for (const std::string_view bad : {"g", "A!", "gA", "B", "/////////////B"}) {
        EXPECT_FALSE(from_vlq(bad)) << bad;
    }
    // An empty string decodes to an empty list, not to a failure.
    EXPECT_EQ(from_vlq(""), std::vector<std::int64_t>{});
}

} // namespace
} // namespace knapsack
