// Pie percentages rounded to add up, checked against an independent
// largest-remainder computation in Python, and the sums that give no
// rounding (a sum of 0, quotients too large to count).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Graphs/Commands/Pie/KRPiePercentages.h"
#include "tests/support/TestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_pie_percentages_test_file {

namespace {

// Exact rational arithmetic in Python: floor, remainders sorted, tied
// remainders taking a unit together or not at all.
const char* kReference = R"PY(
import sys
from fractions import Fraction
for line in sys.stdin:
    parts = line.split()
    if not parts: continue
    K = int(parts[0]); values = [float(v) for v in parts[1:]]
    S = sum(values)
    p = [v / S * 100 * K for v in values]
    floors = [int(x // 1) for x in p]
    rem = [x - f for x, f in zip(p, floors)]
    order = sorted(range(len(p)), key=lambda i: rem[i])
    missing = int(100 * K - sum(floors))
    j = len(order)
    while missing > 0 and j > 0:
        r = rem[order[j - 1]]; first = j - 1
        while first > 0 and rem[order[first - 1]] == r: first -= 1
        if j - first > missing: break
        for k in range(first, j): floors[order[k]] += 1
        missing -= j - first; j = first
    print(" ".join(repr(f / K) for f in floors))
)PY";

TEST(PiePercentages, AgreeWithAPythonLargestRemainderReference) {
    const std::vector<std::pair<int, std::vector<double>>> cases = {
        {1, {1, 1, 1}},          {10, {1, 1, 1}},        {1, {1, 2, 3, 4}},     {100, {0.3, 0.3, 0.4}},
        {1, {5, 5, 5, 5, 5, 5}}, {1, {7, 0, 13, 0.5}},   {1000, {1, 3, 7, 11}}, {1, {2, -1, 3}},
    };
    const auto dir = std::filesystem::temp_directory_path() / ("ambrel-pie-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "reference.py") << kReference;
    std::ostringstream input;
    for (const auto& [K, values] : cases) {
        input << K;
        for (double v : values) input << ' ' << v;
        input << '\n';
    }
    std::ofstream(dir / "cases.txt") << input.str();
    const auto result = ambrel_test::run("/usr/bin/python3 " + (dir / "reference.py").string() + " < " +
                                         (dir / "cases.txt").string());
    std::filesystem::remove_all(dir);
    ASSERT_EQ(result.status, 0) << result.output;
    std::istringstream lines(result.output);
    for (const auto& [K, values] : cases) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream expected(line);
        double sum = 0;
        for (double v : values) sum += v;
        const std::vector<double> ours = KRPiePercentages::compute(values, sum, K);
        ASSERT_EQ(ours.size(), values.size());
        for (double got : ours) {
            double want = 0;
            expected >> want;
            EXPECT_NEAR(got, want, 1e-9) << line;
        }
    }
}

TEST(PiePercentages, TiesShareOrGetNothing) {
    // Three equal thirds: 33 each, the missing 1 cannot be split among three.
    EXPECT_EQ(KRPiePercentages::compute({1, 1, 1}, 3, 1), (std::vector<double>{33, 33, 33}));
    EXPECT_TRUE(KRPiePercentages::compute({}, 0, 1).empty());
}

TEST(PiePercentages, ASumOfZeroOrHugeQuotientsDistributeNothing) {
    // Before, the quotients went through a 32-bit total; now they come back as they are.
    const std::vector<double> zero = KRPiePercentages::compute({1, 0, -1}, 0, 10);
    ASSERT_EQ(zero.size(), 3u);
    EXPECT_TRUE(std::isinf(zero[0]) && zero[0] > 0);
    EXPECT_TRUE(std::isnan(zero[1]));
    EXPECT_TRUE(std::isinf(zero[2]) && zero[2] < 0);
    const std::vector<double> huge = KRPiePercentages::compute({1e300, -1e300 + 1e290}, 1e-10, 1);
    ASSERT_EQ(huge.size(), 2u);
    EXPECT_FALSE(std::isnan(huge[0]));
}

}  // namespace

}  // namespace kr_pie_percentages_test_file
