#include <sched.h>

#include <cmath>
#include <limits>
#include <vector>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/shared/Variables/1D/Plot1D/Plot1DTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_container_plot1_d_path_test_file {

using namespace plot_test;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class VQContainerPlot1DPathTest : public plane_test::PlaneTest {};

VQContainerPlot1D::Ptr C(const Segments& s) { return VQContainerPlot1D::createFromObject(PlotOf(s)); }

// The loops of a path, as (X, Y) points per loop.
Segments LoopsOf(const VQContainerPath2D& path) {
    if (path.isEmpty()) return {};
    return SegmentsOf(Plot1D(path.loops()->doubleArray()));
}

const Box2D kBox = CreateBox2D(0, 100, -50, 50);

// Identity mapping on linear axes, cut at kBox.
Segments Mapped(const Segments& s) {
    return LoopsOf(*C(s)->pathVersionXLinearShiftScaleYLinearShiftScaleCropWith(true, 0, 1, true, 0, 1, kBox));
}

void SetUpInfo(VQ1DAdezDrawingInfo& info, bool xLinear) {
    if (xLinear)
        info.setXLinearShiftScale(0, 400);
    else
        info.setXLogarithmicShiftScale(10, 100);
    info.setYLinearShiftScale(0, 150);
    info.setDrawRegion(VQRectMake(10, 20, 400, 300));
}

TEST_F(VQContainerPlot1DPathTest, StraightLineBecomesItsTwoEnds) {
    Segments line(1);
    for (int i = 0; i < 10000; ++i) line[0].emplace_back(i / 9999.0, 2 * i / 9999.0);
    VQ1DAdezDrawingInfo info;
    SetUpInfo(info, true);
    auto path = C(line)->pathVersion(info);
    const Segments loops = LoopsOf(*path);
    ASSERT_EQ(loops.size(), 1u);
    ASSERT_EQ(loops[0].size(), 2u);
    EXPECT_EQ(loops[0][0], Point(0, 0));
    EXPECT_NEAR(loops[0][1].first, 400, 1e-9);
    EXPECT_NEAR(loops[0][1].second, 300, 1e-9);
}

TEST_F(VQContainerPlot1DPathTest, AllowedErrorFollowsTheResolution) {
    // A bump of 0.05 drawing units in the middle of a straight line.
    auto c = C({{{0, 0}, {0.5, 0.05 / 150}, {1, 0}}});
    VQ1DAdezDrawingInfo info;
    SetUpInfo(info, true);
    EXPECT_EQ(LoopsOf(*c->pathVersion(info))[0].size(), 2u);
    info.setDestinationIsResolutionIndependentResolutionScale(true, 10);  // error 0.01
    EXPECT_EQ(LoopsOf(*c->pathVersion(info))[0].size(), 3u);
    info.setDestinationIsResolutionIndependentResolutionScale(true, 0);  // no usable scale: 0.1
    EXPECT_EQ(LoopsOf(*c->pathVersion(info))[0].size(), 2u);
}

TEST_F(VQContainerPlot1DPathTest, CutsAtInfinity) {
    // f = 1, 2, +inf, 3, 4: two loops, the first ending on the top edge.
    EXPECT_TRUE(SameSegments(Mapped({{{1, 1}, {2, 2}, {3, kInf}, {4, 3}, {5, 4}}}),
                             {{{1, 1}, {2, 2}, {3, 50}}, {{4, 3}, {5, 4}}}));
    // Starting at infinity begins on the edge; -inf goes to the bottom.
    EXPECT_TRUE(SameSegments(Mapped({{{1, kInf}, {2, 2}, {3, -kInf}}}), {{{1, 50}, {2, 2}, {3, -50}}}));
    // An infinite x starts on the left or right edge.
    EXPECT_TRUE(SameSegments(Mapped({{{-kInf, 5}, {2, 2}, {kInf, 7}}}), {{{0, 5}, {2, 2}, {100, 7}}}));
    // A single point draws nothing; a loop cut down to one point is dropped.
    EXPECT_TRUE(Mapped({{{1, 1}}}).empty());
    EXPECT_TRUE(SameSegments(Mapped({{{1, 1}, {2, kNaN}, {3, 3}, {4, 4}}}), {{{3, 3}, {4, 4}}}));
    // Repeated points are written once.
    EXPECT_TRUE(SameSegments(Mapped({{{1, 1}, {1, 1}, {2, 2}}}), {{{1, 1}, {2, 2}}}));
    // An all-NaN segment never starts.
    EXPECT_TRUE(Mapped({{{kNaN, 1}, {2, kNaN}}}).empty());
}

TEST_F(VQContainerPlot1DPathTest, NearlyClosedCurveClosesExactly) {
    const Segments loops = Mapped({{{0, 0}, {10, 0}, {10, 10}, {0.0005, 0.0002}}});
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].back(), loops[0].front());
    // Further away the loop stays open.
    const Segments open = Mapped({{{0, 0}, {10, 0}, {10, 10}, {0.002, 0}}});
    EXPECT_NE(open[0].back(), open[0].front());
}

TEST_F(VQContainerPlot1DPathTest, MappingOnAxes) {
    auto c = C({{{1, 2}, {std::exp(1.0), 3}}});
    auto lin = c->pathVersionXLinearShiftScaleYLinearShiftScale(true, 1, 2, true, -1, 10);
    EXPECT_TRUE(SameSegments(LoopsOf(*lin), {{{4, 10}, {(std::exp(1.0) + 1) * 2, 20}}}));
    auto log = c->pathVersionXLinearShiftScaleYLinearShiftScale(false, 5, 100, true, 0, 1);
    EXPECT_TRUE(SameSegments(LoopsOf(*log), {{{5, 2}, {105, 3}}}));
    // x <= 0 on a logarithmic axis: 20 units beyond the edge of small values.
    auto neg = C({{{0, 2}, {1, 3}}});
    auto below = neg->pathVersionXLinearShiftScaleYLinearShiftScaleCropWith(false, 0, 10, true, 0, 1, kBox);
    EXPECT_EQ(LoopsOf(*below)[0][0], Point(-20, 2));
    auto reversed = neg->pathVersionXLinearShiftScaleYLinearShiftScaleCropWith(false, 0, -10, true, 0, 1, kBox);
    EXPECT_EQ(LoopsOf(*reversed)[0][0], Point(120, 2));
}

TEST_F(VQContainerPlot1DPathTest, LogarithmicAxisWithNonPositiveXBuildsThePathFirst) {
    auto c = C({{{-1, 0.5}, {1, 1}, {10, 2}}});
    VQ1DAdezDrawingInfo info;
    SetUpInfo(info, false);
    const Segments loops = LoopsOf(*c->pathVersion(info));
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0][0].first, 10 - 20);  // x0 − 20
    EXPECT_NEAR(loops[0].back().first, std::log(10.0) * 100 + 10, 1e-9);
}

TEST_F(VQContainerPlot1DPathTest, ThinningKeepsTurnsAndDropsCoincidentPoints) {
    auto thin = [](const Segments& s, double error) {
        return SegmentsOf(
            C(s)->simplifyXLinearShiftScaleYLinearShiftScaleAllowingError(true, 0, 1, true, 0, 1, error)->plot());
    };
    // Points that all coincide vanish; nearly coinciding ones keep the first and farthest.
    EXPECT_TRUE(thin({{{1, 1}, {1, 1}, {1, 1}}}, 0.1).empty());
    EXPECT_TRUE(SameSegments(thin({{{1, 1}, {1.01, 1}, {1.03, 1}, {1.02, 1}}}, 0.1), {{{1, 1}, {1.03, 1}}}));
    // A line that doubles back keeps its turning point; a zigzag keeps its corners.
    EXPECT_TRUE(SameSegments(thin({{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 0.01}, {1, 0}}}, 0.1),
                             {{{0, 0}, {3, 0}, {1, 0}}}));
    EXPECT_TRUE(SameSegments(thin({{{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {5, 1}}}, 0.1),
                             {{{0, 0}, {2, 2}, {4, 0}, {5, 1}}}));
    // Segments are thinned on their own; a single point is copied.
    EXPECT_TRUE(SameSegments(thin({{{0, 0}, {1, 0.001}, {2, 0}}, {{7, 7}}}, 0.1), {{{0, 0}, {2, 0}}, {{7, 7}}}));
    // The scale decides what the allowed error means in data units.
    EXPECT_EQ(SegmentsOf(C({{{0, 0}, {1, 0.001}, {2, 0}}})
                             ->simplifyXLinearShiftScaleYLinearShiftScaleAllowingError(true, 0, 1, true, 0, 1000, 0.1)
                             ->plot())[0]
                  .size(),
              3u);
}

// Runs work with the calling thread (and the threads it starts) on the
// first `count` of its processors.
template <class Work>
void onProcessors(int count, Work&& work) {
    cpu_set_t all, some;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    CPU_ZERO(&some);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
        if (CPU_ISSET(cpu, &all)) CPU_SET(cpu, &some), ++taken;
    ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
    work();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

TEST_F(VQContainerPlot1DPathTest, LongSegmentsThinnedInPiecesKeepTheAnchorsOfOnePass) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "one processor: thinned in one pass only";
    // A dense noisy wave out and a slow one back, as the outline of a fill
    // between two columns: anchors every few dozen points, long straight
    // stretches, steps the error only just allows; x > 0 for a log axis.
    const long n = 700'000;
    Segments outline(1);
    for (long i = 0; i < n; ++i) {
        const double x = 1 + 1000.0 * i / (n - 1);
        outline[0].push_back({x, 3 * std::sin(x * 0.05) + 0.5 * std::sin(x * 1.3) + 0.1 * std::sin(x * 17)});
    }
    for (long i = n - 1; i >= 0; --i) {
        const double x = 1 + 1000.0 * i / (n - 1);
        outline[0].push_back({x, i % 50000 < 20000 ? 0.8 * std::cos(x * 0.07) : 0.5});
    }
    const auto plot = C(outline);
    for (bool xLinear : {true, false}) {
        SCOPED_TRACE(xLinear ? "linear x" : "logarithmic x");
        auto thin = [&] {
            return plot
                ->simplifyXLinearShiftScaleYLinearShiftScaleAllowingError(xLinear, 0, xLinear ? 1.28 : 400, true, 0,
                                                                          106, 0.1)
                ->plot();
        };
        Plot1D onePass, inPieces, inTwo;
        onProcessors(1, [&] { onePass = thin(); });
        onProcessors(2, [&] { inTwo = thin(); });
        inPieces = thin();
        const Segments one = SegmentsOf(onePass);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_GT(one[0].size(), 5000u) << "anchors all along, for the pieces to meet on";
        EXPECT_TRUE(SameSegments(SegmentsOf(inPieces), one));
        EXPECT_TRUE(SameSegments(SegmentsOf(inTwo), one));
    }
}

}  // namespace

}  // namespace vq_container_plot1_d_path_test_file
