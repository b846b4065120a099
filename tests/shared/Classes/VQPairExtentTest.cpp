#include "shared/Classes/VQPairExtent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace vq_pair_extent_test_file {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Whether x is in order, by both forms of the pass: two columns, and pairs.
std::pair<bool, bool> inOrderBothWays(const std::vector<double>& x) {
    std::vector<double> y(x.size(), 1.0), pairs;
    for (double v : x) pairs.push_back(v), pairs.push_back(1.0);
    const int64_t n = int64_t(x.size());
    return {VQExtentOfColumns(x.data(), y.data(), 0, n).xInOrder, VQExtentOfPairs(pairs.data(), 0, n).xInOrder};
}

// x in order: never going down from a point to the next, equal values and
// the infinities allowed, any NaN (the first one too) not.
TEST(VQPairExtent, FindsWhetherXIsInOrder) {
    struct Case {
        const char* name;
        std::vector<double> x;
        bool inOrder;
    };
    const Case cases[] = {
        {"one point", {3}, true},
        {"one NaN", {kNaN}, false},
        {"equal values", {1, 1, 1, 2, 2}, true},
        {"the infinities at the ends", {-kInf, -1, 0, 5, kInf}, true},
        {"down at the second", {2, 1, 3}, false},
        {"down at the last", {1, 2, 3, 2.5}, false},
        {"a NaN first", {kNaN, 1, 2}, false},
        {"a NaN last", {1, 2, kNaN}, false},
        {"-0 after 0", {0.0, -0.0, 1}, true},
    };
    for (const Case& c : cases) {
        const auto [columns, pairs] = inOrderBothWays(c.x);
        EXPECT_EQ(columns, c.inOrder) << c.name << " (columns)";
        EXPECT_EQ(pairs, c.inOrder) << c.name << " (pairs)";
    }
    EXPECT_TRUE(VQExtentOfColumns(nullptr, nullptr, 0, 0).xInOrder) << "no points";
}

// Runs long enough to be read in parts on several processors: a single step
// down is found wherever it falls, where two parts meet among them (every
// place a split of the run into up to 16 even parts puts a meeting), and a
// run starting past 0 is read from its own first point.
TEST(VQPairExtent, FindsAStepDownWhereverTheRunIsSplit) {
    const int64_t n = (int64_t(1) << 20) + 7;
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n), 0.5);
    for (int64_t i = 0; i < n; ++i) x[size_t(i)] = double(i);
    std::set<int64_t> steps = {1, n / 2 + 1, n - 1};
    for (int64_t parts = 2; parts <= 16; ++parts)
        for (int64_t p = 1; p < parts; ++p) steps.insert(n / parts * p + std::min(p, n % parts));
    ASSERT_TRUE(VQExtentOfColumns(x.data(), y.data(), 0, n).xInOrder);
    for (const int64_t at : steps) {
        const double kept = x[size_t(at)];
        x[size_t(at)] = x[size_t(at - 1)] - 0.5;
        EXPECT_FALSE(VQExtentOfColumns(x.data(), y.data(), 0, n).xInOrder) << "a step down at " << at;
        x[size_t(at)] = kept;
    }
    x[10] = -1;  // before a run that starts past it
    EXPECT_TRUE(VQExtentOfColumns(x.data(), y.data(), 10, n).xInOrder);
    EXPECT_FALSE(VQExtentOfColumns(x.data(), y.data(), 9, n).xInOrder);
}

}  // namespace vq_pair_extent_test_file
