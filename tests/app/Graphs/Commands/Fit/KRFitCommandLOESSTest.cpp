// The fit command's local regression: sorting, the radius rules, segments
// of consecutive rows, weights, evaluation at other x and the magnifier's
// redraw of the smoothed curve.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Foundation/Calculations/CalculateLOESS.h"
#include "app/Graphs/Commands/Fit/KRFitCommand_HighQualityLOESS.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/app/Graphs/Commands/Fit/KRFitCommandTestSupport.h"

namespace {

using fit_test::container;
using fit_test::points;
using fit_test::range;
using fit_test::valuesOf;

// A slow wave with a fast ripple on it, so that smoothing visibly changes the values. Tests that
// cut a gap call this first and then set one x to NaN, which leaves y finite: the gap comes from x
// alone.
std::vector<double> wave(const std::vector<double>& x) {
    std::vector<double> y;
    for (double v : x) y.push_back(std::sin(v / 3) + 0.1 * std::cos(7 * v));
    return y;
}

// CalculateLOESS of sorted points at the x values.
std::vector<double> smoothed(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& at,
                             double radius, bool second) {
    // The points must already be ascending in x, since nothing is sorted here. The tests compare
    // against this direct call, so they check which points, radius and order the command passes
    // on, not the smoothing formula itself.
    const DoubleArray values = CalculateLOESS(points(x, y)->doubleArray(), container(at)->doubleArray(), radius, second);
    return std::vector<double>(values.Pointer(), values.Pointer() + values.Length());
}

struct KRFitCommandLOESSTest : fit_test::FitFixture {
    std::shared_ptr<KRFitCommand> loess(const std::vector<double>& x, const std::vector<double>& y, int option = 3,
                                        const std::vector<double>& w = {}) {
        // The option is set only after the fit exists, so the update two lines down is needed to
        // fit again with it. An empty w means no weights.
        auto c = fit(x, y, KRFitCommand::kLOESS, w);
        c->smoothingOptionLOESS().setTagRecordUndo(option, false);
        c->updateEverythingXLinearYLinear(true, true);
        return c;
    }
};

TEST_F(KRFitCommandLOESSTest, OrderOfThePointsDoesNotMatter) {
    const std::vector<double> x = range(0, 30), y = wave(x);
    const auto up = loess(x, y);
    const std::vector<double> xDown(x.rbegin(), x.rend()), yDown(y.rbegin(), y.rend());
    const auto down = loess(xDown, yDown);
    // The computed values keep the order of the rows given, not the sorted order. Row 0 of the
    // rising data and row 30 of the falling data are both x = 0, hence the index 30 - i below.
    const auto a = valuesOf(up->fitResult()->computedY), b = valuesOf(down->fitResult()->computedY);
    ASSERT_EQ(a.size(), 31u);
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[30 - i], 1e-12) << i;
    // A smoothed curve has no formula. The text is empty and the expression null, so code that
    // evaluates by expression cannot serve this model.
    EXPECT_EQ(up->fitResult()->display, "");
    EXPECT_FALSE(up->fitResult()->expression);
    EXPECT_EQ(up->fitResult()->evaluateRange->minR, 0);
    EXPECT_EQ(up->fitResult()->evaluateRange->maxR, 30);
    // The 31 points are stored as x, y pairs; without weights there is no third value.
    EXPECT_EQ(valuesOf(up->fitResult()->sortedXY).size(), 62u);
}

// The width is 50. Options 1 and 3 give 0.1 and 0.2 of it, 5 and 10, whatever the text says.
// Options 2 and 4 evaluate the text, in which width stands for 50: 0.3width is 15 and 2+width/10
// is 7. A text that does not evaluate, such as abc, gives half the width, 25, while -1 is taken as
// it is.
TEST_F(KRFitCommandLOESSTest, RadiusRules) {
    const std::vector<double> x = range(0, 50), y = wave(x);
    struct Case {
        int option;
        const char* radius;
        double slider;
        double expected;
    } cases[] = {{1, "0.3width", 0.1, 5}, {2, "0.3width", 0.1, 15}, {4, "2+width/10", 0.1, 7},
                 {2, "abc", 0.1, 25}, {3, "0.3width", 0.2, 10}, {2, "-1", 0.1, -1}};
    const auto c = loess(x, y);
    for (const Case& k : cases) {
        // One command serves all the cases, so each sets all three controls; otherwise a value of
        // the case before would carry over.
        c->smoothingOptionLOESS().setTagRecordUndo(k.option, false);
        c->smoothLOESSRadius().setNumberStringRecordUndo(k.radius, false);
        c->smoothLOESSRadiusSlider().setNumberRecordUndo(k.slider, false);
        c->updateEverythingXLinearYLinear(true, true);
        ASSERT_TRUE(c->fitResult() && c->fitResult()->radius) << k.option;
        EXPECT_EQ(*c->fitResult()->radius, k.expected) << k.option << " " << k.radius;
        // Options 3 and 4 smooth with second order and 1 and 2 with first, independent of where
        // the radius comes from.
        EXPECT_EQ(c->loessSecondOrder(), k.option >= 3);
    }
}

TEST_F(KRFitCommandLOESSTest, SegmentsOfConsecutiveRowsAreSmoothedApart) {
    std::vector<double> x = range(0, 29), y = wave(x);
    x[10] = NAN;  // rows 0-9 and 11-29
    const auto c = loess(x, y, 1);
    const KRFitResult& f = *c->fitResult();
    ASSERT_TRUE(f.segments);
    ASSERT_EQ(f.segments->size(), 2u);
    // With segments, each one keeps its own sorted points and the result as a whole has none. Code
    // that reads sortedXY has to look at segments first.
    EXPECT_FALSE(f.sortedXY);
    EXPECT_NEAR(*f.radius, 2.9, 1e-14) << "0.1 of the width of all points";
    const KRLOESSSegment& second = (*f.segments)[1];
    // Row 11 has x = 11, so the second run begins right after the row that is left out.
    EXPECT_EQ(second.evaluateRange.minR, 11);
    const std::vector<double> xs(x.begin() + 11, x.end()), ys(y.begin() + 11, y.end());
    // The second run is smoothed from its own points only, but with the radius of 2.9 that comes
    // from the width of all the points, 29, and not from the run's width of 18.
    const auto expected = smoothed(xs, ys, xs, 2.9, false);
    const auto computed = valuesOf(f.computedY);
    ASSERT_EQ(computed.size(), 29u);
    // Row 10 has no computed value, which leaves 29. Row 11 therefore stands at index 10, where
    // the second run begins.
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(computed[10 + i], expected[i], 1e-12) << i;
    // The curve has one segment per run.
    EXPECT_EQ(c->functionSampled()->numberOfSegments(), 2);
}

TEST_F(KRFitCommandLOESSTest, LaterSegmentsWinWhereTheyOverlapAndEndsAreIncluded) {
    const std::vector<double> x{0, 1, 2, 3, 4, 2.5, 3.5, 4.5, 5.5}, y{0, 1, 0, 1, 0, 5, 6, 5, 6};
    const auto c = loess(range(0, 8), range(0, 8), 2);  // a command whose settings the fit reads
    auto breaks = VQIntArrayContainer::createArrayOfSizeMN(2, 2);
    // Each pair gives the first and the last row of a segment, both included: rows 0 to 4 and rows
    // 5 to 8. In x they overlap from 2.5 to 4.
    const int32_t b[] = {0, 4, 5, 8};
    std::copy(b, b + 4, breaks->mutableIntPointer());
    const auto f = c->fitLOESSBreaks(points(x, y), breaks);
    ASSERT_TRUE(f && f->segments);
    EXPECT_EQ(f->segments->size(), 2u);
    EXPECT_EQ(f->evaluateRange->minR, 0);
    // The range of the whole result spans all segments, from the first one's 0 to the second one's
    // 5.5.
    EXPECT_EQ(f->evaluateRange->maxR, 5.5);
    // Four pairs, the last of them row 8, show that the end of a segment belongs to it.
    EXPECT_EQ(valuesOf(f->segments->at(1).sortedXY), (std::vector<double>{2.5, 5, 3.5, 6, 4.5, 5, 5.5, 6}));
    // 3 lies in both: the second segment's value; 1 only in the first.
    const auto at = valuesOf(c->evaluateLOESSFromAtXValues(*f, container({3, 1})));
    const double radius = *f->radius;
    // The expected value uses the second segment's points alone. A mixture of both segments would
    // lie between their levels, near 0 to 1 and 5 to 6.
    EXPECT_NEAR(at[0], smoothed({2.5, 3.5, 4.5, 5.5}, {5, 6, 5, 6}, {3}, radius, false)[0], 1e-12);
    EXPECT_NEAR(at[1], smoothed({0, 1, 2, 3, 4}, {0, 1, 0, 1, 0}, {1}, radius, false)[0], 1e-12);
}

TEST_F(KRFitCommandLOESSTest, EvaluationAtOtherX) {
    std::vector<double> x = range(0, 20), y = wave(x);
    x[8] = NAN;  // segments 0-7 and 9-20
    const auto c = loess(x, y, 2);
    const KRFitResult& f = *c->fitResult();
    ASSERT_TRUE(f.segments);
    // The second segment runs from 9 to 20, so its width is 11 and the slack 1.1e-8. Half of that
    // beyond 20 still counts as inside, three times as much does not.
    const double width = 20 - 9, slack = 1e-9 * width;
    // The result has one value for each x in the same order, with NaN where no segment applies, so
    // positions always match the input.
    const auto at = valuesOf(c->evaluateLOESSAtXValues(container({20, 20 + slack / 2, 20 + 3 * slack, 8.5, NAN, 3})));
    ASSERT_EQ(at.size(), 6u);
    EXPECT_TRUE(std::isfinite(at[0]));
    EXPECT_TRUE(std::isfinite(at[1])) << "within 1e-9 of the width beyond the end";
    EXPECT_TRUE(std::isnan(at[2]));
    EXPECT_TRUE(std::isnan(at[3])) << "between the segments";
    EXPECT_TRUE(std::isnan(at[4]));
    const std::vector<double> first(x.begin(), x.begin() + 8), firstY(y.begin(), y.begin() + 8);
    EXPECT_NEAR(at[5], smoothed(first, firstY, {3}, *f.radius, false)[0], 1e-12);

    // The order follows the current choice, the radius the fit's.
    c->smoothingOptionLOESS().setTagNoNotification(4);
    const double second = valuesOf(c->evaluateLOESSAtXValues(container({3})))[0];
    EXPECT_NEAR(second, smoothed(first, firstY, {3}, *f.radius, true)[0], 1e-12);
}

TEST_F(KRFitCommandLOESSTest, WeightsCountOnlyWithoutSegments) {
    const std::vector<double> x = range(0, 20), y = wave(x);
    std::vector<double> w(x.size(), 1);
    // One heavy row in the middle pulls the curve towards its point, enough for the values to
    // differ from the plain ones.
    w[10] = 50;
    const auto plain = valuesOf(loess(x, y, 1)->fitResult()->computedY);
    const auto weighted = loess(x, y, 1, w);
    EXPECT_NE(valuesOf(weighted->fitResult()->computedY), plain);
    EXPECT_EQ(weighted->fitResult()->sortedXY->doubleArray().m(), 3);
    // With weights each point takes three numbers, x, y and the square root of its weight. For row
    // 10 the root is at index 3 * 10 + 2 = 32.
    EXPECT_NEAR(valuesOf(weighted->fitResult()->sortedXY)[3 * 10 + 2], std::sqrt(50.0), 1e-14);

    std::vector<double> gap = x;
    // The NaN splits the rows into segments, and these take no notice of the weights. The results
    // are then the same numbers, which is why they are compared without a tolerance.
    gap[5] = NAN;
    const auto segmentsPlain = valuesOf(loess(gap, y, 1)->fitResult()->computedY);
    const auto segmentsWeighted = valuesOf(loess(gap, y, 1, w)->fitResult()->computedY);
    ASSERT_EQ(segmentsPlain.size(), segmentsWeighted.size());
    for (size_t i = 0; i < segmentsPlain.size(); ++i) EXPECT_EQ(segmentsPlain[i], segmentsWeighted[i]) << i;
}

TEST_F(KRFitCommandLOESSTest, TheMagnifierRedrawsOnlyTheVisiblePart) {
    const std::vector<double> x = range(0, 10, 0.25), y = wave(x);
    const auto sorted = points(x, y);
    KRFitCommand_HighQualityLOESS::Settings s;
    s.radius = 2;
    s.range = VQBoundingRangeCreate(0, 10);
    s.style = VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 1);
    s.info = fit_test::windowInfo(0, 10, -2, 2);
    // The redraw object is built straight from sorted points and settings, with no command behind
    // it. The points have to be ascending already.
    const auto redraw = KRFitCommand_HighQualityLOESS::createWithXYData(sorted, s);
    const VQRect K{0, 0, 400, 300};
    // A view of x in [-10, -5] (drawing -400 to -200): nothing.
    const auto left = std::dynamic_pointer_cast<VQDrawingGroup>(redraw->scaleBy(2, {-300, 150}, {200, 150}, K));
    ASSERT_TRUE(left);
    // A view beside the curve gives an empty group and not null.
    EXPECT_EQ(left->count(), 0u);
    // A view of x in [-2.5, 2.5]: the curve over [0, 2.5] only.
    const auto half = std::dynamic_pointer_cast<VQDrawingGroup>(redraw->scaleBy(2, {0, 150}, {200, 150}, K));
    ASSERT_TRUE(half);
    ASSERT_EQ(half->count(), 1u);
    const auto line = std::dynamic_pointer_cast<VQDrawingPathFromObj>(half->children()[0]);
    ASSERT_TRUE(line && line->path());
    const VQRect box = line->path()->boundingRectangle();
    EXPECT_NEAR(box.x, 200, 1) << "x = 0 lands at the centre";
    // Without the cut at the visible part the curve would run on to x = 10, which lies at 200 + 2
    // * 400 = 1000 in the target.
    EXPECT_LE(box.x + box.width, 400 + 3 + 1e-9) << "the target and its padding";
}

}  // namespace
