// The function command's cache, ranges and drawing: intervals it cannot
// sample, logarithmic axes and their explanations, "Include in Y" and
// "Crop Y", the window curve of a zoomed graph, the fill under the line, the
// crop path, the magnifier's redraw, and a whole graph exported as SVG and
// rendered by rsvg-convert.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Shared/KRFunctionCommand_HighQuality.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/app/Graphs/Commands/Function/KRFunctionCommandTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace {

using namespace function_test;

// Runs a function command through its update, range query and drawing calls, and reads the results
// back from its cached curve, its ranges and the tree of paths it draws. A test changes settings
// on a command, calls updateDataXLinearYLinear or draw, and then looks at what the command kept.
// The axis kinds are given in up to three places: setAxes for the graph, the two flags of the
// update, and the last arguments of windowInfo. Tests that draw on a logarithmic axis keep all
// three in agreement. The last tests go further, to rendered pixels and to the explanation texts.
struct Drawing : FunctionFixture {
    // The main axes' kinds, which the command's drawing follows.
    void setAxes(bool xLinear, bool yLinear) {
        // Tag 1 is linear and 2 logarithmic; axis 0 is x and axis 1 is y.
        graph->mainAxisCommand()->axis(0).linOrLog->setTagRecordUndo(xLinear ? 1 : 2, false);
        graph->mainAxisCommand()->axis(1).linOrLog->setTagRecordUndo(yLinear ? 1 : 2, false);
    }
    // Each call gets a fresh scratch, so whatever a later draw finds again, such as the window
    // curve, is held by the command itself. The result is null when there is nothing to draw,
    // which many tests rely on.
    std::shared_ptr<VQDrawingGroup> draw(KRFunctionCommand& c, const std::shared_ptr<VQ1DAdezDrawingInfo>& info) {
        KRDrawingScratch scratch;
        return c.computeDrawingObjectForScale(info, scratch);
    }
};

// Every path leaf of a drawing tree, in order, with whether it fills.
void collectPaths(const VQDrawingBasic::Ptr& node, std::vector<std::shared_ptr<VQDrawingPathFromObj>>& out) {
    // Walks depth first in child order, so the list keeps the order of the tree. A null node fails
    // both casts and adds nothing.
    if (auto path = std::dynamic_pointer_cast<VQDrawingPathFromObj>(node)) out.push_back(path);
    if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(node))
        for (const auto& child : group->children()) collectPaths(child, out);
}
std::vector<std::shared_ptr<VQDrawingPathFromObj>> pathsOf(const VQDrawingBasic::Ptr& node) {
    std::vector<std::shared_ptr<VQDrawingPathFromObj>> out;
    collectPaths(node, out);
    return out;
}

TEST_F(Drawing, IntervalsThatCannotBeSampledGiveNoCurveAndNoRange) {
    // Both ends are 1, so the interval has no length to sample.
    auto command = add("x", "1,1");
    command->updateDataXLinearYLinear(true, true);
    EXPECT_FALSE(command->curve());
    EXPECT_FALSE(command->domainRangeXLinearYLinear(true, true).couldBeFound);
    EXPECT_FALSE(draw(*command, windowInfo(0, 2, 0, 2)));
    // An infinite end, ends that are letters, and one value where two are needed.
    for (const char* range : {"0,inf", "a,b", "0"}) {
        command->range().setRangeStringRecordUndo(range, false);
        command->updateDataXLinearYLinear(true, true);
        EXPECT_FALSE(command->curve()) << range;
    }
    // The same command recovers as soon as its interval can be sampled; the domain then ends at 2,
    // the interval's upper end.
    command->range().setRangeStringRecordUndo("0,2", false);
    command->updateDataXLinearYLinear(true, true);
    EXPECT_TRUE(command->curve());
    EXPECT_EQ(command->domainRangeXLinearYLinear(true, true).maxR, 2);
    EXPECT_TRUE(command->requiresXFloatAxis());
}

TEST_F(Drawing, ALogarithmicXAxisNeedsAPositiveIntervalAndSaysSo) {
    // The interval starts below 0, where a logarithm has no value, although x itself can be
    // evaluated everywhere in it.
    auto command = add("x", "-1,10");
    setAxes(false, true);
    command->updateDataXLinearYLinear(false, true);
    EXPECT_EQ(command->errorExplanation(), KRFunctionCommand::kLogXExplanation);
    EXPECT_FALSE(command->curve());
    EXPECT_FALSE(draw(*command, windowInfo(0.1, 10, -1, 10, false)));
    // Only the axis kind changes here, not the interval, so the next update has to clear the
    // explanation as well as build the curve.
    setAxes(true, true);
    command->updateDataXLinearYLinear(true, true);
    EXPECT_TRUE(command->curve());
    EXPECT_FALSE(command->errorExplanation());
    EXPECT_TRUE(draw(*command, windowInfo(-1, 10, -1, 10)));
}

TEST_F(Drawing, ALogarithmicYAxisDropsValuesBelowZeroAndFillsOnlyDownToZero) {
    auto command = add("log(x)", "0.5,3");
    setAxes(true, false);
    // Tag 2 switches a fill on. The function to fill from stays at its default, 0.
    command->fill().fillStyle().setTagRecordUndo(2, false);
    command->updateDataXLinearYLinear(true, false);
    ASSERT_TRUE(command->curve());
    const Points p = pointsOf(*command->curve());
    EXPECT_TRUE(std::all_of(p.f.begin(), p.f.end(), [](double v) { return v > 0; }));
    // log(x) is negative from 0.5 up to 1 and exactly 0 at 1, so the first point kept lies
    // strictly beyond x = 1.
    EXPECT_GT(p.x.front(), 1);
    ASSERT_TRUE(command->fillRegion()) << "the lower function 0 means down to the axis";
    // The fill's 0 has no place on a logarithmic axis, so it gives no range of its own; otherwise
    // it would pull the value range's lower end down to 0.
    EXPECT_FALSE(command->fillFunctionRange().couldBeFound);
    const VQBoundingRange y = command->valueRangeXLinearYLinear(true, false);
    EXPECT_GT(y.minR, 0) << "the fill does not widen the range to 0";
    EXPECT_FALSE(command->errorExplanation());

    // Over 0.5 to 3 this runs from -4.5 to -2, negative throughout, so the fill has no lower edge
    // on this axis. Only the fill is given up: the line's curve stays.
    command->fillFromFunction().setStringValueRecordUndo("x-5", false);
    command->updateDataXLinearYLinear(true, false);
    EXPECT_TRUE(command->curve());
    EXPECT_FALSE(command->fillRegion());
    EXPECT_EQ(command->errorExplanation(), KRFunctionCommand::kLogFillExplanation);
    const auto group = draw(*command, windowInfo(0.5, 3, 0.01, 2, true, false));
    ASSERT_TRUE(group);
    for (const auto& path : pathsOf(group)) EXPECT_FALSE(path->fillsCurve()) << "no fill is drawn";
}

TEST_F(Drawing, TheValueRangeIncludesTheExtraValuesAndStaysInsideCropY) {
    struct Case {
        const char* range;
        const char* include;
        const char* crop;
        bool yLinear;
        double low, high;
    };
    // On a linear axis -3 and 7 both widen the curve's 1 to 2; on a logarithmic one -3 is dropped
    // and the low end stays 1. Of 0, inf and nan none counts there. Crop Y has the last word: 20
    // would raise the top to 20, but the crop at 5 brings it back to 5.
    for (const Case c : {Case{"1,2", "-3, 7", "-inf,inf", true, -3, 7}, Case{"1,2", "-3, 7", "-inf,inf", false, 1, 7},
                         Case{"1,2", "0, inf, nan", "-inf,inf", false, 1, 2}, Case{"0,10", "", "0,1", true, 0, 1},
                         Case{"0,10", "20", "-inf,5", true, 0, 5}}) {
        SCOPED_TRACE(testing::Message() << c.include << " / " << c.crop << (c.yLinear ? " linear" : " log"));
        // A new command for each case keeps settings from carrying over. The axis kind goes in as
        // a flag, so the graph's own axes need not change.
        auto command = add("x", c.range);
        command->includeInY().setStringValueRecordUndo(c.include, false);
        command->cropY().setRangeStringRecordUndo(c.crop, false);
        command->updateDataXLinearYLinear(true, c.yLinear);
        const VQBoundingRange r = command->valueRangeXLinearYLinear(true, c.yLinear);
        EXPECT_DOUBLE_EQ(r.minR, c.low);
        EXPECT_DOUBLE_EQ(r.maxR, c.high);
    }
}

TEST_F(Drawing, CropYCutsTheLineToItsBandAndABandOutsideDrawsNothing) {
    auto command = add("x", "0,10");
    command->cropY().setRangeStringRecordUndo("0,1", false);
    // The window reaches well past the band 0 to 1 on both sides, so the cut can only come from
    // Crop Y and not from the window's edge.
    const auto info = windowInfo(0, 10, -5, 15);
    const auto group = draw(*command, info);
    ASSERT_TRUE(group);
    const auto paths = pathsOf(group);
    ASSERT_EQ(paths.size(), 1u);
    const VQRect r = paths[0]->path()->boundingRectangle();
    // View y grows upwards here, so the band's lower edge, 0, has the smaller coordinate.
    EXPECT_GE(r.y, info->transformY(0) - 1e-9);
    EXPECT_LE(r.y + r.height, info->transformY(1) + 1e-9);
    EXPECT_FALSE(draw(*command, windowInfo(0, 10, 5, 15))) << "the band lies below the graph";
}

TEST_F(Drawing, AZoomedWindowIsDrawnFromAWindowCurveKeptWithItsWindow) {
    auto command = add("sin(x)", "0,10");
    ASSERT_TRUE(draw(*command, windowInfo(0, 10, -1, 1)));
    EXPECT_FALSE(command->windowCurve()) << "the whole interval shows: the 3000-sample curve";
    ASSERT_TRUE(draw(*command, windowInfo(2, 3, -1, 1)));
    // Holding this pointer keeps the curve alive, so a newly sampled one cannot reuse its address
    // and pass the equality check below by chance.
    auto window = command->windowCurve();
    ASSERT_TRUE(window);
    // 5000 points over a length of 1, against 3000 over 10, is about seventeen times as dense.
    EXPECT_EQ(window->numberOfPoints(), 5000);
    EXPECT_EQ(pointsOf(*window).x.front(), 2);
    EXPECT_EQ(pointsOf(*window).x.back(), 3);
    draw(*command, windowInfo(2, 3, -1, 1));
    EXPECT_EQ(command->windowCurve(), window) << "the same window is not sampled again";
    // A window reaching past the interval's start is kept as well (it is
    // known by its part inside the interval).
    draw(*command, windowInfo(-1, 3, -1, 1));
    window = command->windowCurve();
    ASSERT_TRUE(window);
    EXPECT_EQ(pointsOf(*window).x.front(), 0);
    // The curve starts at 0 while the window starts at -1. Matching the raw window against the
    // curve would fail each time, and every redraw would sample again.
    draw(*command, windowInfo(-1, 3, -1, 1));
    EXPECT_EQ(command->windowCurve(), window);
    EXPECT_FALSE(draw(*command, windowInfo(11, 12, -1, 1))) << "outside the interval";
}

TEST_F(Drawing, TheFillLiesUnderTheLineAndCropsOtherCommands) {
    auto command = add("x", "0,1");
    command->fill().fillStyle().setTagRecordUndo(2, false);
    const auto info = windowInfo(0, 1, 0, 1);
    const auto group = draw(*command, info);
    ASSERT_TRUE(group);
    // The order of the paths is the order of drawing, so the fill has to be first for the line to
    // stay visible on it.
    const auto paths = pathsOf(group);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_TRUE(paths[0]->fillsCurve()) << "the fill comes first";
    EXPECT_FALSE(paths[1]->fillsCurve());
    EXPECT_EQ(group->groupFrame().width, 400);

    command->updateDataXLinearYLinear(true, true);
    const auto crop = std::dynamic_pointer_cast<VQDrawingPathFromObj>(command->computeCroppingPathForScale(info));
    ASSERT_TRUE(crop);
    // The crop region is the filled area between y = x and 0. At x = 0.6 the height 0.3 is below
    // the line, so inside; at x = 0.3 the height 0.6 is above it, so outside.
    EXPECT_TRUE(crop->path()->pointLiesInside({info->transformX(0.6), info->transformY(0.3)}));
    EXPECT_FALSE(crop->path()->pointLiesInside({info->transformX(0.3), info->transformY(0.6)}));
}

TEST_F(Drawing, TheMagnifierResamplesTheVisiblePartAndDrawsOnlyWhatIsSpecified) {
    auto command = add("sin(8*x)", "0,1");
    const auto info = windowInfo(0, 1, -1, 1);
    auto group = draw(*command, info);
    ASSERT_TRUE(group);
    // The drawn group carries its own redraw object, which the magnifier calls instead of
    // enlarging the finished path.
    auto redraw = std::dynamic_pointer_cast<KRFunctionCommand_HighQuality>(group->higherQualityCallback());
    ASSERT_TRUE(redraw);
    const double a = 8;
    // Around the curve's point at x = 0.5, moved to the centre of the target.
    const _Point2D p{200, info->transformY(std::sin(4.0))}, c{200, 150};
    // At 8 times, a target 400 wide shows 50 points of the drawing, from 175 to 225, which is x
    // from 0.4375 to 0.5625.
    const VQRect K{0, 0, 400, 300};
    auto magnified = redraw->scaleBy(a, p, c, K);
    ASSERT_TRUE(magnified);
    auto paths = pathsOf(magnified);
    ASSERT_EQ(paths.size(), 1u);
    const auto& line = *paths[0]->path();
    ASSERT_GT(line.numberOfPoints(), 10);
    // Each magnified point is mapped back to the unmagnified drawing and compared with the true
    // function. A point at m.x = 400 gives (400 - 200) / 8 + 200 = 225, so x = 0.5625.
    for (long k = 0; k < line.numberOfPoints(); ++k) {
        const _Point2D m = line.points()[k];
        const double u = (m.x - c.x) / a + p.x, v = (m.y - c.y) / a + p.y;
        const double x = info->inverseTransformX(u);
        // Multiplying by the scale measures the error at the target's size: half a point there is
        // 0.0625 in the unmagnified drawing.
        EXPECT_NEAR((info->transformY(std::sin(8 * x)) - v) * a, 0, 0.5) << "point " << k;
        // The target and the padding of 3 around it.
        EXPECT_GE(m.x, K.x - 3 - 1e-6);
        EXPECT_LE(m.x, K.x + K.width + 3 + 1e-6);
    }

    // A target far from the unmagnified drawing (a loupe window elsewhere) shows the same curve.
    const VQRect far{1000, 1000, 400, 300};
    // Target and centre both move by 1000, so the visible part is unchanged: the point count must
    // match and each x be shifted by 1000.
    const auto moved = pathsOf(redraw->scaleBy(a, p, {1200, 1150}, far));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0]->path()->numberOfPoints(), line.numberOfPoints());
    EXPECT_NEAR(moved[0]->path()->points()[0].x, line.points()[0].x + 1000, 1e-9);

    command->lineStyle().lineTypeController()->setTagRecordUndo(KRLineStyleInputController::kNoLine, false);
    command->fill().fillStyle().setTagRecordUndo(2, false);
    // The redraw object is taken from a new drawing, so that it reflects the changed line and fill
    // settings.
    group = draw(*command, info);
    ASSERT_TRUE(group);
    redraw = std::dynamic_pointer_cast<KRFunctionCommand_HighQuality>(group->higherQualityCallback());
    ASSERT_TRUE(redraw);
    paths = pathsOf(redraw->scaleBy(a, p, c, K));
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_TRUE(paths[0]->fillsCurve()) << "no line in the magnifier either";
}

TEST_F(Drawing, AGraphOfAFunctionExportsAsSVGThatRendersTheCurveAndItsFill) {
    views_test::requireTool("/usr/bin/rsvg-convert");
    for (int i : {0, 1}) graph->mainAxisCommand()->axis(i).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
    auto command = add("sin(x)", "0,6.283185307179586");
    command->lineStyle().lineColorController()->setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
    command->lineStyle().lineWidthController()->setNumberStringRecordUndo("3", false);
    command->fill().fillStyle().setTagRecordUndo(2, false);
    command->fill().fillColor().setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    // The graph has to be laid out first; its last draw info then converts data values to view
    // positions for the pixel checks.
    ASSERT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
    const auto info = graph->lastDrawInfo()->objectAtIJ(0, 0);
    ASSERT_TRUE(info);

    auto png = renderedThroughSVG(graph.get(), KRSize{400, 300}, 800, 600);
    ASSERT_TRUE(png);
    auto colour = [&](double x, double y) {
        uint8_t px[4];
        // The image has two pixels per point and its rows count downwards, so y is flipped before
        // doubling: view y 100 of 300 is row 400.
        png->rgbaAt(static_cast<int>(2 * info->transformX(x)), static_cast<int>(2 * (300 - info->transformY(y))), px);
        return std::vector<int>{px[0], px[1], px[2]};
    };
    // Each channel may differ by up to 40 of 255, which leaves room for blended edges but still
    // tells red, blue and a light background apart.
    auto near = [](const std::vector<int>& a, std::vector<int> b) {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > 40) return false;
        return true;
    };
    const double pi = 3.141592653589793;
    // At pi / 2 the curve is at 1 and at 3 pi / 2 it is at -1, so both samples lie halfway between
    // the curve and 0, once above and once below it.
    EXPECT_TRUE(near(colour(pi / 2, 0.5), {0, 0, 255})) << "filled between the curve and 0";
    EXPECT_TRUE(near(colour(3 * pi / 2, -0.5), {0, 0, 255}));
    // The line is 3 points wide, 6 pixels here, so a sample on its centre stays within it despite
    // the rounding down to whole pixels.
    EXPECT_TRUE(near(colour(pi / 4, std::sin(pi / 4)), {255, 0, 0})) << "the line over the fill";
    EXPECT_TRUE(near(colour(5 * pi / 4, std::sin(5 * pi / 4)), {255, 0, 0}));
    EXPECT_FALSE(near(colour(pi / 2, -0.5), {0, 0, 255})) << "no fill on the other side of 0";
    EXPECT_FALSE(near(colour(pi / 2, -0.5), {255, 0, 0}));
}

}  // namespace

// What the row's dot says while the function draws nothing it was asked
// for, and that it goes once the setting is mended.
TEST_F(Drawing, AFunctionThatDrawsNothingSaysWhyUntilItIsMended) {
    // The last text is only the start of the expected explanation. The cases are a formula that
    // cannot be read, two that give no finite value (sqrt(-1-x) has -1 to -2 under the root), and
    // two intervals with an unusable end.
    const struct {
        const char *function, *range, *said;
    } cases[] = {
        {"sin(x", "0,1", "The formula \"sin(x\" cannot be used: "},
        {"1/0*x", "0,1", "The function has no finite value for x from 0 to 1"},
        {"sqrt(-1-x)", "0,1", "The function has no finite value for x from 0 to 1"},
        {"x", "0,q", "The x interval \"0,q\" cannot be used: "},
        {"x", "0,(", "The x interval \"0,(\" cannot be used: it is not a formula that can be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " over " + c.range);
        auto command = add(c.function, c.range);
        command->updateDataXLinearYLinear(true, true);
        // A readable formula may still leave a curve, so either no curve or one without a finite
        // range is accepted.
        EXPECT_FALSE(command->curve() && command->curve()->valueRange().couldBeFound);
        ASSERT_TRUE(command->errorExplanation());
        EXPECT_EQ(command->errorExplanation()->rfind(c.said, 0), 0u) << *command->errorExplanation();
        // Both settings are mended, as a case may have broken either; the explanation has to go
        // with the next update.
        command->functionInput().setStringValueRecordUndo("x", false);
        command->range().setRangeStringRecordUndo("0,1", false);
        command->updateDataXLinearYLinear(true, true);
        EXPECT_TRUE(command->curve());
        // The text after << is evaluated only if the check fails, and then there is an explanation
        // to dereference.
        EXPECT_FALSE(command->errorExplanation()) << *command->errorExplanation();
    }
    // No formula yet: nothing asked, nothing said.
    auto empty = add("", "0,1");
    empty->updateDataXLinearYLinear(true, true);
    EXPECT_FALSE(empty->errorExplanation());
}
