/*
 * Checks lookups, norms, crops, pointwise arithmetic and pole splitting of one-dimensional plots
 * on small literal plots whose answers can be worked by hand. Each test builds its input from
 * segments of (x, f) points through PlotOf, calls the container's methods, and turns a returned
 * plot back into segments where its exact structure matters. Missing results are part of what is
 * checked: an absent value, a null container, a NaN entry and a zero are different answers here.
 */
#include <cmath>
#include <limits>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/1D/Range/VQContainerRange.h"
#include "tests/shared/Variables/1D/Plot1D/Plot1DTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_container_plot1_d_functions_test_file {

using namespace plot_test;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class VQContainerPlot1DFunctionsTest : public plane_test::PlaneTest {};

VQContainerPlot1D::Ptr C(const Segments& s) { return VQContainerPlot1D::createFromObject(PlotOf(s)); }

// setValueAtIndex takes the value first and the index second; swapped arguments would still
// compile, since both are numbers.
VQDoubleArrayContainer::Ptr Xs(const std::vector<double>& v) {
    auto a = VQDoubleArrayContainer::createArrayOfLength(v.size());
    for (size_t i = 0; i < v.size(); ++i) a->setValueAtIndex(v[i], i);
    return a;
}

TEST_F(VQContainerPlot1DFunctionsTest, ValueForInEveryMode) {
    // At x = 1.5, between 20 and 30, mode 2 interpolates to 25, mode 0 holds the left value 20 and
    // mode 1 takes the nearest point.
    const Segments points = {{{0, 10}, {1, 20}, {2, 30}, {3, 40}}};
    auto even = C(points);
    EXPECT_EQ(even->valueForInterpolation(1.5, 2), 25);
    EXPECT_EQ(even->valueForInterpolation(1.5, 0), 20);
    EXPECT_EQ(even->valueForInterpolation(1.5, 1), 30);  // a tie takes the right point
    EXPECT_EQ(even->valueForInterpolation(1.2, 1), 20);
    // One evenly spaced segment clamps: x = -5 gives the first value and x = 9 the last. NaN must
    // not be clamped with them.
    EXPECT_EQ(even->valueFor(-5), 10);  // the ends on the fast path
    EXPECT_EQ(even->valueFor(9), 40);
    EXPECT_FALSE(even->valueFor(kNaN));

    // Two segments, or unequal spacing: outside the plot there is no value.
    auto split = C({{{0, 10}, {1, 20}}, {{2, 30}, {3, 40}}});
    // The steps are 1, 1.5 and 0.5, which rules out the evenly spaced path although there is only
    // one segment.
    auto uneven = C({{{0, 10}, {1, 20}, {2.5, 30}, {3, 40}}});
    for (const auto& c : {split, uneven}) {
        EXPECT_FALSE(c->valueFor(-5));
        EXPECT_FALSE(c->valueFor(9));
        // The last x of a segment gives its value in every mode.
        for (int mode : {0, 1, 2, 3}) EXPECT_EQ(c->valueForInterpolation(3, mode), 40);
    }
    EXPECT_EQ(split->valueFor(1.5), std::nullopt);  // the gap is never bridged
    EXPECT_EQ(split->valueFor(1), 20);
    // A single point answers only at its own x; decreasing intervals work too.
    auto dot = C({{{5, 1}}, {{3, 30}, {1, 10}}});
    EXPECT_EQ(dot->valueFor(5), 1);
    EXPECT_FALSE(dot->valueFor(5.1));
    // x = 2 lies midway between (3, 30) and (1, 10) in a segment running from right to left, hence
    // 20.
    EXPECT_EQ(dot->valueFor(2), 20);
    EXPECT_FALSE(VQContainerPlot1D::createEmpty()->valueFor(0));

    // Mode 3: linear in the end intervals, the cubic inside.
    Segments cubic(1);
    // Since i = x / 1.1, the samples lie on x^3 - x / 1.1, a true cubic that cubic interpolation
    // must reproduce up to rounding.
    for (int i = 0; i < 6; ++i) cubic[0].emplace_back(i * 1.1, std::pow(i * 1.1, 3) - i);
    auto c = C(cubic);
    auto exact = [](double x) { return x * x * x - x / 1.1; };
    // 2.5 falls between 2.2 and 3.3, which have neighbours on both sides; 0.5 and 5.0 fall in the
    // first and last intervals, where mode 3 must equal mode 2.
    EXPECT_NEAR(*c->valueForInterpolation(2.5, 3), exact(2.5), 1e-9);
    EXPECT_EQ(*c->valueForInterpolation(0.5, 3), *c->valueForInterpolation(0.5, 2));
    EXPECT_EQ(*c->valueForInterpolation(5.0, 3), *c->valueForInterpolation(5.0, 2));
}

TEST_F(VQContainerPlot1DFunctionsTest, ValuesAtManyX) {
    auto c = C({{{0, 10}, {1, 20}, {2, 30}, {3, 40}}});
    // The same plot answers valueFor(-5) with 10, but here x outside the plot yields NaN, so the
    // result keeps one entry per requested x.
    auto v = c->valuesAt(Xs({0.5, 3, -1, 7}));
    ASSERT_TRUE(v);
    ASSERT_EQ(v->length(), 4u);
    EXPECT_EQ(v->valueAtIndex(0), 15);
    EXPECT_EQ(v->valueAtIndex(1), 40);
    EXPECT_TRUE(std::isnan(v->valueAtIndex(2)));  // never the fast path's end values
    EXPECT_TRUE(std::isnan(v->valueAtIndex(3)));
    EXPECT_FALSE(c->valuesAt(nullptr));
    EXPECT_FALSE(VQContainerPlot1D::createEmpty()->valuesAt(Xs({1})));
}

TEST_F(VQContainerPlot1DFunctionsTest, NormsAndRanges) {
    // The line is f = 1 - x on [0, 2]. Its absolute area is two triangles of 1/2, so the zero
    // crossing must be honoured: a trapezoid over |f| at the two ends would give 2. The square
    // integrates to 2/3, and averaging divides by the length 2 before the root is taken.
    auto c = C({{{0, 1}, {2, -1}}});
    EXPECT_EQ(c->infinityNorm(), 1);
    EXPECT_EQ(c->oneNorm(), 1);
    EXPECT_EQ(c->oneNormAveraged(), 0.5);
    EXPECT_DOUBLE_EQ(*c->twoNorm(), std::sqrt(2.0 / 3));
    EXPECT_DOUBLE_EQ(*c->twoNormAveraged(), std::sqrt(1.0 / 3));
    EXPECT_EQ(c->integrate(), 0);
    EXPECT_EQ(c->minimumValue(), -1);
    EXPECT_EQ(c->maximumValue(), 1);
    auto empty = VQContainerPlot1D::createEmpty();
    EXPECT_FALSE(empty->oneNorm());
    EXPECT_EQ(empty->integrate(), 0);
    EXPECT_EQ(empty->minimumValue(), 0);
    // A zero norm of a plot with points is a value, not none.
    EXPECT_EQ(C({{{0, 0}, {1, 0}}})->twoNorm(), 0);
}

TEST_F(VQContainerPlot1DFunctionsTest, CropsRemovalsAndSplines) {
    auto c = C({{{0, 1}, {1, -2}, {2, 3}, {3, kNaN}}});
    // Both bounds only select existing points: x = 2 on the upper bound stays, and no point is
    // interpolated at 0.5.
    auto byX = c->cropWith1D(VQContainerRange::createWithMinMax(0.5, 2));
    EXPECT_TRUE(SameSegments(SegmentsOf(byX->plot()), {{{1, -2}, {2, 3}}}));
    // Dropping (1, -2) from the middle cuts the segment in two, so the remaining points are not
    // joined across the gap.
    auto byF = c->cropValuesWith(VQContainerRange::createWithMinMax(0, 5));
    EXPECT_TRUE(SameSegments(SegmentsOf(byF->plot()), {{{0, 1}}, {{2, 3}}}));
    EXPECT_FALSE(c->cropWith1D(nullptr));
    EXPECT_FALSE(c->cropWithRange(VQBoundingRangeCreate(0, 1)));
    expectMessages({"Yet to finish VQContainerPlot-cropWithRange"});

    EXPECT_EQ(c->removeNanAndInf()->numberOfPoints(), 3);
    auto clean = C({{{0, 1}, {1, 2}}});
    // With nothing to remove, the very same container comes back, not an equal copy.
    EXPECT_EQ(clean->removeNanAndInf(), clean);
    EXPECT_EQ(clean->removeNanAndInfXValues(), clean);
    EXPECT_EQ(c->removeNanAndInfXValues(), c);  // only f is NaN
    // The test is on f alone: (0, 1) stays despite its x of zero, and the removed -2 separates it
    // from (2, 3).
    EXPECT_EQ(c->removeNegativeAndZeroValues()->numberOfSegments(), 2);

    EXPECT_FALSE(clean->sampleAtUniformPointsInterpolationType(5, 2));
    EXPECT_FALSE(clean->sampleAtUniformPointsInterpolationType(1, 0));
    EXPECT_EQ(clean->sampleAtUniformPointsInterpolationType(3, 0)->numberOfPoints(), 3);

    // A natural spline has zero second derivatives at its ends, so with unit steps the middle one
    // solves 4m = 6(0 - 2 + 4), giving m = 3.
    auto spline = C({{{0, 0}, {1, 1}, {2, 4}}})->secondDerivativesNormalSplineXDirection();
    EXPECT_EQ(spline->plot().F()(1), 3);
    EXPECT_TRUE(VQContainerPlot1D::createEmpty()->secondDerivativesNormalSplineXDirection()->isEmpty());
    EXPECT_EQ(C({{{1, std::exp(2.0)}}})->logOfXandY()->plot().F()(0), 2);
}

TEST_F(VQContainerPlot1DFunctionsTest, EvaluateFunctionAndSubtract) {
    auto c = C({{{0, 1}, {1, 2}}, {{5, 3}}});
    int calls = 0;
    auto square = c->evaluateFunctionAtPoints([&](const VQDoubleArrayContainer::Ptr& x) {
        ++calls;
        auto out = VQDoubleArrayContainer::createArrayOfLength(x->length());
        for (uint64_t i = 0; i < static_cast<uint64_t>(x->length()); ++i) out->setValueAtIndex(x->valueAtIndex(i) * x->valueAtIndex(i), i);
        return out;
    });
    EXPECT_EQ(calls, 2);  // once per segment
    EXPECT_TRUE(SameSegments(SegmentsOf(square->plot()), {{{0, 0}, {1, 1}}, {{5, 25}}}));
    // A callback that returns null yields zeros at the same x and in the same segments; a null
    // callback yields no plot at all.
    auto nothing = c->evaluateFunctionAtPoints([](const VQDoubleArrayContainer::Ptr&) { return nullptr; });
    EXPECT_TRUE(SameSegments(SegmentsOf(nothing->plot()), {{{0, 0}, {1, 0}}, {{5, 0}}}));
    EXPECT_FALSE(c->evaluateFunctionAtPoints(nullptr));

    // Every x differs from those of c, yet the subtraction works: points are paired by position,
    // and the result keeps the x of c.
    auto other = C({{{9, 1}, {9, 1}}, {{9, 1}}});
    EXPECT_TRUE(SameSegments(SegmentsOf(c->subtractPlot(other)->plot()), {{{0, 0}, {1, 1}}, {{5, 2}}}));
    EXPECT_FALSE(c->subtractPlot(C({{{0, 1}}})));
    expectMessages({"Can't subtract the two plots, they have a different structure."});
    // Both plots take five columns counting headers, but the segments hold 1 and 2 points instead
    // of 2 and 1. That gets past a comparison of sizes and reaches the second message.
    EXPECT_FALSE(c->subtractPlot(C({{{0, 1}}, {{1, 1}, {2, 2}}})));
    expectMessages({"Can't subtract two plots, they have different structure."});
    EXPECT_FALSE(c->subtractPlot(VQContainerPlot1D::createEmpty()));
    EXPECT_FALSE(c->subtractPlot(nullptr));
    expectNoMessage();
}

TEST_F(VQContainerPlot1DFunctionsTest, SplitInfinityAsymptotes) {
    // An infinite sample inside a segment starts a new one, and the left part is closed halfway to
    // it with an infinity of its own sign: -1 at x = -1 before a pole at 0 adds (-0.5, -inf). A
    // finite jump such as 40 to -40 is split at its midpoint only when the magnitudes grow towards
    // it; 60, 50, 40, -40, -50, -60 stays whole.
    struct Case {
        Segments in, out;
    } cases[] = {
        // No infinite value: the samples unchanged.
        {{{{-2, -0.5}, {-1, -1}, {1, 1}, {2, 0.5}}}, {{{-2, -0.5}, {-1, -1}, {1, 1}, {2, 0.5}}}},
        {{{{-1, -1}, {0, kInf}, {1, 1}}}, {{{-1, -1}, {-0.5, -kInf}}, {{0, kInf}, {1, 1}}}},
        {{{{0, kInf}, {1, 5}, {2, 6}}}, {{{0, kInf}, {1, 5}, {2, 6}}}},
        {{{{0, -20}, {1, -30}, {2, kInf}, {3, kInf}, {4, 40}, {5, 30}}},
         {{{0, -20}, {1, -30}, {1.5, -kInf}}, {{2, kInf}}, {{3, kInf}, {4, 40}, {5, 30}}}},
        // A jump across ±10 at a pole whose samples are all finite.
        {{{{0, 1}, {1, 20}, {2, 40}, {3, -40}, {4, -20}, {5, 5}}},
         {{{0, 1}, {1, 20}, {2, 40}, {2.5, kInf}}, {{2.5, -kInf}, {3, -40}, {4, -20}, {5, 5}}}},
        // The same with an infinite value elsewhere in the plot.
        {{{{0, 1}, {1, 20}, {2, 40}, {3, -40}, {4, -20}, {5, 5}}, {{9, kInf}}},
         {{{0, 1}, {1, 20}, {2, 40}, {2.5, kInf}}, {{2.5, -kInf}, {3, -40}, {4, -20}, {5, 5}}}},
        {{{{0, 60}, {1, 50}, {2, 40}, {3, -40}, {4, -50}, {5, -60}}, {{9, kInf}}},
         {{{0, 60}, {1, 50}, {2, 40}, {3, -40}, {4, -50}, {5, -60}}}},
        // NaN points go first; an all-infinite segment disappears.
        {{{{0, 1}, {0.5, kNaN}, {1, 2}}, {{3, kInf}, {4, -kInf}}}, {{{0, 1}}, {{1, 2}}}},
    };
    for (const auto& c : cases) {
        auto result = C(c.in)->splitInfinityAsymptotes();
        ASSERT_TRUE(result);
        // The comparison is exact: infinities match only with the same sign, and the halfway x
        // values are representable without rounding.
        EXPECT_TRUE(SameSegments(SegmentsOf(result->plot()), c.out)) << C(c.in)->description();
    }
}

}  // namespace

}  // namespace vq_container_plot1_d_functions_test_file
