#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "shared/Quartz/VQDrawingCubicBezier.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_plot_command_spline_drawing_test_file {

using plot_test::linearInfo;
using plot_test::PlotFixture;

namespace {

using Texts = std::vector<std::string>;

// A plot array of segments of (x, value) columns.
KRPlotCommand::PlotPtr plotOf(const std::vector<std::vector<std::pair<double, double>>>& segments) {
    std::vector<double> v;
    for (const auto& s : segments) {
        v.push_back(0);
        v.push_back(double(s.size()));
        for (auto [a, b] : s) v.push_back(a), v.push_back(b);
    }
    MutableDoubleArray a(2, long(v.size() / 2), 1);
    std::copy(v.begin(), v.end(), a.Pointer());
    return VQContainerPlot1D::createFromObject(Plot1D(a, false));
}

std::vector<std::shared_ptr<VQDrawingCubicBezier>> beziers(const VQDrawingBasic::Ptr& node) {
    return plot_test::nodesOf<VQDrawingCubicBezier>(node);
}

struct SmoothLine : PlotFixture {
    std::shared_ptr<KRPlotCommand> smooth(const Texts& x, const Texts& y) {
        auto p = plotOf(doc.addNumbers(x), doc.addNumbers(y));
        p->lineType().setTagRecordUndo(2, false);
        return p;
    }
};

}  // namespace

TEST(KRPlotSplineRange, TheRangeIncludesTheOvershootBetweenThePoints) {
    // Through (0, 0), (1, 1), (2, 1), (3, 0) the natural spline has M = -1.2 at
    // the middle points and peaks at 1.15 halfway between them.
    auto points = plotOf({{{0, 0}, {1, 1}, {2, 1}, {3, 0}}});
    auto second = plotOf({{{0, 0}, {1, -1.2}, {2, -1.2}, {3, 0}}});
    VQBoundingRange r =
        KRPlotCommand::valueRangeForSplineValuesAlongXSecondDerivativeXLinearYLinear(points, second, true, true);
    EXPECT_NEAR(r.maxR, 1.15, 1e-12);
    EXPECT_EQ(r.minR, 0);
    // The domain form reads the rows the other way round.
    r = KRPlotCommand::domainRangeForSplineValuesAlongYSecondDerivativeXLinearYLinear(
        plotOf({{{0, 0}, {1, 1}, {1, 2}, {0, 3}}}), second, true, true);
    EXPECT_NEAR(r.maxR, 1.15, 1e-12);

    // Equal second derivatives at both ends (the case above): the turning
    // point is the root of a linear equation. Without curvature there is none.
    r = KRPlotCommand::valueRangeForSplineValuesAlongXSecondDerivativeXLinearYLinear(
        plotOf({{{0, 0}, {1, 1}}}), plotOf({{{0, 0}, {1, 0}}}), true, true);
    EXPECT_EQ(r.minR, 0);
    EXPECT_EQ(r.maxR, 1);
    // A segment of one point gives its value.
    r = KRPlotCommand::valueRangeForSplineValuesAlongXSecondDerivativeXLinearYLinear(
        plotOf({{{0, 0}, {1, 1}}, {{5, 7}}}), plotOf({{{0, 0}, {1, 0}}, {{5, 0}}}), true, true);
    EXPECT_EQ(r.maxR, 7);
    // On a logarithmic axis the extremes are found on the logarithms: always positive.
    r = KRPlotCommand::valueRangeForSplineValuesAlongXSecondDerivativeXLinearYLinear(
        plotOf({{{0, 1}, {1, std::exp(1.0)}, {2, std::exp(1.0)}, {3, 1}}}), second, true, false);
    EXPECT_NEAR(r.maxR, std::exp(1.15), 1e-9);
    EXPECT_NEAR(r.minR, 1, 1e-12);
    EXPECT_FALSE(KRPlotCommand::valueRangeForSplineValuesAlongXSecondDerivativeXLinearYLinear(nullptr, second, true, true)
                     .couldBeFound);
}

TEST_F(SmoothLine, TheAxesAskForTheSplinesRange) {
    auto p = smooth({"0", "1", "2", "3"}, {"0", "1", "1", "0"});
    p->updateDataXLinearYLinear(true, true);
    EXPECT_NEAR(p->valueRangeXLinearYLinear(true, true).maxR, 1.15, 1e-9);
}

TEST_F(SmoothLine, TheCurveIsOneBezierPathPerSegment) {
    auto p = smooth({"0", "1", "2", "", "4", "5", "", "7"}, {"0", "1", "0", "", "1", "2", "", "3"});
    auto drawing = p->computeDrawingObjectForScale(1, *linearInfo(-1, 8, -2, 4));
    const auto curves = beziers(drawing);
    ASSERT_EQ(curves.size(), 1u);
    const DoubleArray c = curves[0]->controlPoints();
    // Paths of 3, 2 and 1 points: 7, 4 and 1 columns after their headers.
    ASSERT_EQ(c.n(), 8 + 5 + 2);
    EXPECT_EQ(c(1, 0), 7);
    EXPECT_EQ(c(1, 8), 4);
    EXPECT_EQ(c(1, 13), 1);
    EXPECT_TRUE(curves[0]->mappingDefined());
}

TEST_F(SmoothLine, AFilledSmoothLineFollowsTheSpline) {
    auto p = smooth({"0", "1", "2", "3"}, {"1", "2", "1.5", "2"});
    p->fillType().fillStyle().setTagRecordUndo(2, false);
    auto info = linearInfo(-1, 4, -1, 3);
    ASSERT_NE(p->computeDrawingObjectForScale(1, *info), nullptr);
    // The outline segments that meet end to end are one closed path.
    auto fill = std::dynamic_pointer_cast<VQDrawingCubicBezier>(p->lastFillPath());
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(fill->fillsCurve());
    const DoubleArray c = fill->controlPoints();
    EXPECT_EQ(c(1, 0) + 1, double(c.n()));
    EXPECT_TRUE(fill->pointLiesInside({info->transformX(1.5), info->transformY(1)}));
    EXPECT_FALSE(fill->pointLiesInside({info->transformX(1.5), info->transformY(-0.5)}));
    // It is what other commands are cropped with.
    EXPECT_NE(std::dynamic_pointer_cast<VQDrawingCubicBezier>(p->computeCroppingPathForScale(*info)), nullptr);
}

TEST_F(SmoothLine, AGapInTheFillStartsANewPath) {
    auto p = smooth({"0", "1", "2", "", "4", "5", "6"}, {"1", "2", "1", "", "1", "2", "1"});
    p->fillType().fillStyle().setTagRecordUndo(2, false);
    ASSERT_NE(p->computeDrawingObjectForScale(1, *linearInfo(-1, 7, -1, 3)), nullptr);
    auto fill = std::dynamic_pointer_cast<VQDrawingCubicBezier>(p->lastFillPath());
    ASSERT_NE(fill, nullptr);
    const DoubleArray c = fill->controlPoints();
    const long first = long(c(1, 0));
    ASSERT_LT(first + 1, c.n());
    EXPECT_EQ(first + 2 + long(c(1, first + 1)), c.n());  // two paths, nothing else
}

TEST_F(SmoothLine, ManyControlPointsOfAWideLineAreDrawnStraight) {
    std::vector<double> x, y;
    for (int i = 0; i < 2100; ++i) x.push_back(i), y.push_back(std::sin(i * 0.3));
    auto p = plotOf(doc.addNumbers(x), doc.addNumbers(y));
    p->lineType().setTagRecordUndo(2, false);
    auto info = linearInfo(0, 2100, -2, 2);
    // 6,299 control points: a line of width 0.5 stays a curve, a wider one is drawn straight.
    p->lineStyle().lineWidthController()->setNumberStringRecordUndo("0.5", false);
    EXPECT_FALSE(beziers(p->computeDrawingObjectForScale(1, *info)).empty());
    p->lineStyle().lineWidthController()->setNumberStringRecordUndo("1", false);
    EXPECT_TRUE(beziers(p->computeDrawingObjectForScale(1, *info)).empty());
    EXPECT_NE(p->computeDrawingObjectForScale(1, *info), nullptr);
}

TEST_F(SmoothLine, AnEmptyCropDrawsNothing) {
    auto p = smooth({"0", "1", "2"}, {"0", "1", "0"});
    p->crop().setRangeStringRecordUndo("5,6", false);
    EXPECT_EQ(p->splineForScale(*linearInfo(0, 2, 0, 1)), nullptr);
}

}  // namespace kr_plot_command_spline_drawing_test_file
