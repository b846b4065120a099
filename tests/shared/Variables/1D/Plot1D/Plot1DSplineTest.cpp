#include "shared/Variables/1D/Plot1D/Plot1DSpline.h"

#include <cmath>
#include <random>
#include <sstream>

#include "shared/Variables/1D/Plot1D/FindCubicRoots.h"
#include "shared/Variables/VQContainerTextForm.h"
#include "tests/shared/Support/Misc/PythonReference.h"
#include "tests/shared/Variables/1D/Plot1D/Plot1DTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace plot1_d_spline_test_file {

using namespace plot_test;

namespace {

std::vector<double> Values(const Plot1D& p) {
    std::vector<double> out;
    for (const auto& s : SegmentsOf(p))
        for (const auto& pt : s) out.push_back(pt.second);
    return out;
}

void ExpectNear(const std::vector<double>& a, const std::vector<double>& b, double tolerance) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "at " << i;
}

TEST(Plot1DSplineTest, SmallCasesByHand) {
    Plot1D p = PlotOf({{{0, 0}, {1, 1}, {2, 4}}});
    ExpectNear(Values(SecondDerivativesNormalSplineXDirection(p)), {0, 3, 0}, 1e-12);
    ExpectNear(Values(SecondDerivativesApproximateEndSlopeXDirection(p)), {-2, 4, -2}, 1e-12);

    // The y direction on the mirrored points gives the same numbers; x stays in row 0.
    Plot1D mirrored = PlotOf({{{0, 0}, {1, 1}, {4, 2}}});
    Plot1D y = SecondDerivativesNormalSplineYDirection(mirrored);
    EXPECT_TRUE(SameSegments(SegmentsOf(y), {{{0, 0}, {1, 3}, {4, 0}}}));
    ExpectNear(Values(SecondDerivativesApproximateEndSlopeYDirection(mirrored)), {-2, 4, -2}, 1e-12);

    // Segments are solved alone; headers are kept.
    Plot1D two = PlotOf({{{0, 0}, {1, 1}, {2, 4}}, {{5, 1}}});
    Plot1D m = SecondDerivativesNormalSplineXDirection(two);
    ExpectNear(Values(m), {0, 3, 0, 0}, 1e-12);
    EXPECT_EQ(m.data()(1, 4), 1);
    EXPECT_FALSE(m.data().SharesStorageWith(two.data()));

    // Straight lines and two-point segments: zero everywhere.
    Plot1D line = PlotOf({{{0, 1}, {1, 3}, {3, 7}, {4, 9}}, {{0, 0}, {2, 5}}});
    for (auto fn : {SecondDerivativesNormalSplineXDirection, SecondDerivativesApproximateEndSlopeXDirection})
        ExpectNear(Values(fn(line)), {0, 0, 0, 0, 0, 0}, 1e-12);
    EXPECT_TRUE(SecondDerivativesNormalSplineXDirection(Plot1D()).IsEmpty());
}

// Both end conditions against scipy's CubicSpline: natural ends, and ends
// clamped to the slopes of the end intervals.
TEST(Plot1DSplineTest, AgreesWithScipy) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(0.1, 2.0), value(-5, 5);
    Segments segments;
    for (int n : {3, 4, 7, 25}) {
        std::vector<Point> s;
        double x = value(random);
        for (int i = 0; i < n; ++i) {
            s.emplace_back(x, value(random));
            x += step(random);
        }
        segments.push_back(s);
    }
    Plot1D p = PlotOf(segments);

    std::ostringstream input;
    for (const auto& s : segments) {
        for (const auto& pt : s) input << VQText16(pt.first) << " ";
        input << ";";
        for (const auto& pt : s) input << VQText16(pt.second) << " ";
        input << "\n";
    }
    const std::string script = R"(
import sys
import numpy as np
from scipy.interpolate import CubicSpline
natural, clamped = [], []
for line in sys.stdin:
    xs, ys = line.split(";")
    x = np.array([float(v) for v in xs.split()])
    y = np.array([float(v) for v in ys.split()])
    natural += list(CubicSpline(x, y, bc_type="natural")(x, 2))
    s0 = (y[1] - y[0]) / (x[1] - x[0])
    s1 = (y[-1] - y[-2]) / (x[-1] - x[-2])
    clamped += list(CubicSpline(x, y, bc_type=((1, s0), (1, s1)))(x, 2))
print(" ".join(repr(v) for v in natural))
print(" ".join(repr(v) for v in clamped))
)";
    auto output = ambrel_test::runPython(script, input.str());
    ASSERT_TRUE(output.has_value()) << "/usr/bin/python3 is needed (scripts/install-deps)";
    std::istringstream lines(*output);
    std::string naturalLine, clampedLine;
    ASSERT_TRUE(std::getline(lines, naturalLine)) << "scipy failed: " << *output;
    ASSERT_TRUE(std::getline(lines, clampedLine));
    auto parse = [](const std::string& text) {
        std::vector<double> out;
        std::istringstream in(text);
        in.imbue(std::locale::classic());
        double v;
        while (in >> v) out.push_back(v);
        return out;
    };
    ExpectNear(Values(SecondDerivativesNormalSplineXDirection(p)), parse(naturalLine), 1e-9);
    ExpectNear(Values(SecondDerivativesApproximateEndSlopeXDirection(p)), parse(clampedLine), 1e-9);
}

TEST(FindCubicRootsTest, Cases) {
    struct Case {
        double p0, p1, s0, s1;
        int count;
        std::vector<double> roots;
    } cases[] = {
        {-1, 1, 0, 0, 1, {0.5}},                       // linear
        {-0.25, 0.75, 2, 2, 1, {0.5}},                 // t² − 0.25
        {-0.75, -0.75, 2, 2, 0, {}},                   // roots −0.5 and 1.5
        {6, 24, 12, 18, 0, {}},                        // (t + 1)(t + 2)(t + 3)
        {-0.08, 0.08, -3, 3, 3, {0.2, 0.5, 0.8}},      // (t − 0.2)(t − 0.5)(t − 0.8)
        {0, 0, 0, 0, 0, {}},                           // zero everywhere: no isolated root
        {1, 2, 0, 0, 0, {}},                           // a line that stays above 0
    };
    for (const auto& c : cases) {
        double r[3] = {0, 0, 0};
        const int count = FindCubicRoots(c.p0, c.p1, c.s0, c.s1, r[0], r[1], r[2]);
        EXPECT_EQ(count, c.count) << c.p0 << " " << c.p1 << " " << c.s0 << " " << c.s1;
        for (int i = 0; i < count && i < static_cast<int>(c.roots.size()); ++i) EXPECT_NEAR(r[i], c.roots[i], 1e-9);
        for (int i = count; count > 0 && i < 3; ++i) EXPECT_TRUE(std::isnan(r[i]));
    }
}

TEST(FindCubicRootsTest, SnapsRootsNearTheEnds) {
    // p(t) = (t − root)(t² + 1) has one real root; A = −root, B = 1, C = −root, D = 1.
    auto solve = [](double root, double& r1) {
        const double A = -root, B = 1, C = -root, D = 1;
        double r2, r3;
        return FindCubicRoots(A, A + B + C + D, 2 * C, 2 * C + 6 * D, r1, r2, r3);
    };
    double r1 = 0;
    // Just inside: the ends lie on both sides, the root snaps to exactly 1.
    EXPECT_EQ(solve(1 - 5e-10, r1), 1);
    EXPECT_EQ(r1, 1);
    // Just outside: both ends on one side (p0·p1 > 0), so the snapped root is no crossing.
    EXPECT_EQ(solve(1 + 5e-10, r1), 0);
    EXPECT_EQ(solve(0.25, r1), 1);
    EXPECT_NEAR(r1, 0.25, 1e-12);
}

}  // namespace

}  // namespace plot1_d_spline_test_file
