// The fit command's ranges and drawing: the band in place of the fill, the
// fill down to the axis, the resampled curve of a zoomed view, the guess
// curve, the crop path, the magnifier's redraw, and a graph with a fit
// exported as SVG and rendered by rsvg-convert.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Fit/KRFitCommand_HighQuality.h"
#include "app/Graphs/Commands/Shared/KRFunctionCommand_HighQuality.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/app/Graphs/Commands/Fit/KRFitCommandTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace {

using fit_test::range;
using fit_test::windowInfo;

// Walks the tree depth first and adds a node before its children, so the paths come out in tree
// order. The tests lean on this when they take paths[0] as the fill and the last path as the line.
// A null node matches neither cast and adds nothing.
void collectPaths(const VQDrawingBasic::Ptr& node, std::vector<std::shared_ptr<VQDrawingPathFromObj>>& out) {
    if (auto path = std::dynamic_pointer_cast<VQDrawingPathFromObj>(node)) out.push_back(path);
    if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(node))
        for (const auto& child : group->children()) collectPaths(child, out);
}
// The redraw object of a child group of the drawing.
std::shared_ptr<VQDrawingHighQualityCallback> redrawOf(const std::shared_ptr<VQDrawingGroup>& drawing, size_t child) {
    // The index is used as given, so callers first make sure that the drawing has that child. A
    // child that is no group gives null, which then fails the caller's cast and its check.
    auto group = std::dynamic_pointer_cast<VQDrawingGroup>(drawing->children()[child]);
    return group ? group->higherQualityCallback() : nullptr;
}

// Flattens a drawing or one of its children into its paths, so that a test can count them whatever
// groups lie between. A null drawing gives an empty list.
std::vector<std::shared_ptr<VQDrawingPathFromObj>> pathsOf(const VQDrawingBasic::Ptr& node) {
    std::vector<std::shared_ptr<VQDrawingPathFromObj>> out;
    collectPaths(node, out);
    return out;
}

struct KRFitCommandDrawingTest : fit_test::FitFixture {
    std::shared_ptr<VQDrawingGroup> draw(KRFitCommand& c, const std::shared_ptr<VQ1DAdezDrawingInfo>& info) {
        // The update comes first because the drawing is made from the curve it computes. It gets
        // the same linear or logarithmic choice as the info, so curve and transform belong
        // together. Tests change a setting and call draw again, and this line is what brings the
        // new setting into the curve.
        c.updateEverythingXLinearYLinear(info->xLinear(), info->yLinear());
        KRDrawingScratch scratch;
        return c.computeDrawingObjectForScale(info, scratch);
    }
};

TEST_F(KRFitCommandDrawingTest, TheBandTakesThePlaceOfTheFill) {
    const auto c = fit(range(1, 10), {1.2, 1.9, 3.3, 3.8, 5.1, 6.2, 6.8, 8.1, 9.2, 9.8});
    // Tag 2 switches the fill on. The second argument is false throughout these tests, so no undo
    // step is recorded.
    c->fillType().fillStyle().setTagRecordUndo(2, false);
    auto group = draw(*c, windowInfo(0, 11, 0, 11));
    ASSERT_TRUE(group);
    // One child group holds both the fill and the line, which is why the group counts 1 while its
    // paths count 2.
    ASSERT_EQ(group->count(), 1u);
    auto paths = pathsOf(group);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_TRUE(paths[0]->fillsCurve()) << "without a band: the fill, then the line";
    // The fill style stays at 2 from above, so the fill that is missing further down is missing
    // because of the band alone.
    c->confidenceOption().setTagRecordUndo(2, false);
    group = draw(*c, windowInfo(0, 11, 0, 11));
    ASSERT_EQ(group->count(), 2u) << "the band, then the line without a fill";
    // The band is the first child and therefore lies below the line, which is the second. Tests
    // that look for the line's redraw object have to use index 1 as soon as there is a band.
    const auto band = pathsOf(group->children()[0]);
    ASSERT_EQ(band.size(), 3u) << "the band's fill and its two edges";
    EXPECT_TRUE(band[0]->fillsCurve());
    const auto curve = pathsOf(group->children()[1]);
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_FALSE(curve[0]->fillsCurve());
    // The frame and crop are the graph region.
    EXPECT_EQ(group->groupFrame().width, 400);
    // The line's group carries the object that redraws the fit for the magnifier. A cast to
    // another class gives null and fails here.
    EXPECT_TRUE(std::dynamic_pointer_cast<KRFitCommand_HighQuality>(redrawOf(group, 1)));
}

TEST_F(KRFitCommandDrawingTest, AFillOnALogarithmicAxisReachesTheBottom) {
    // The data are y = 2x + 1 for x from 1 to 10, all above 0, so a logarithmic y axis can show
    // the whole curve.
    const auto c = fit(range(1, 10), {3, 5, 7, 9, 11, 13, 15, 17, 19, 21});
    c->fillType().fillStyle().setTagRecordUndo(2, false);
    // The last two arguments make x linear and y logarithmic. Such an axis has no place for y = 0,
    // so the fill cannot end at that value.
    const auto info = windowInfo(0, 11, 1, 40, true, false);
    const auto paths = pathsOf(draw(*c, info));
    ASSERT_FALSE(paths.empty());
    ASSERT_TRUE(paths[0]->fillsCurve());
    // In drawing coordinates y grows upwards, so the region's y is its lower edge. The fill's
    // bounding box has to start exactly there, neither above it nor below.
    EXPECT_NEAR(paths[0]->path()->boundingRectangle().y, info->graphRegion().y, 1e-9);
}

TEST_F(KRFitCommandDrawingTest, AZoomedViewResamplesTheVisibleInterval) {
    // The data are x squared at 0 to 10, which a quadratic fits exactly. The domain of the curve
    // is therefore 0 to 10.
    const auto c = fit(range(0, 10), {0, 1, 4, 9, 16, 25, 36, 49, 64, 81, 100}, KRFitCommand::kQuadratic);
    ASSERT_TRUE(draw(*c, windowInfo(-1, 11, -10, 110)));
    EXPECT_FALSE(c->functionSubSampled()) << "the whole domain shows";
    // Only 3 to 5 of the domain 0 to 10 shows now, so the curve is sampled afresh over that part,
    // with 1001 points instead of the few that the full curve would have there.
    ASSERT_TRUE(draw(*c, windowInfo(3, 5, 0, 30)));
    const auto window = c->functionSubSampled();
    ASSERT_TRUE(window);
    const auto p = fit_test::pointsOf(*window);
    ASSERT_EQ(p.x.size(), 1001u);
    // The window is 2 wide and the sampled interval may pass it by less than 0.1 on either side.
    // Samples spread over the whole domain would start at 0 and fail.
    EXPECT_GT(p.x.front(), 2.9);
    EXPECT_LT(p.x.back(), 5.1);
    // draw runs the update again, yet the curve for this interval must survive it. The comparison
    // below is of pointers, so a new curve with equal points would fail.
    draw(*c, windowInfo(3, 5, 0, 30));
    EXPECT_EQ(c->functionSubSampled(), window) << "kept for the same interval";
}

TEST_F(KRFitCommandDrawingTest, ATransparentLineWithoutFillDrawsOnlyTheFrame) {
    const auto c = fit(range(1, 5), range(1, 5));
    // The fourth component is the alpha value, and 0 makes the line invisible. With no fill or
    // band either, there is nothing left to paint.
    c->lineStyle().lineColorController()->setColorRecordUndo(VQColor::rgb(1, 0, 0, 0), false);
    const auto group = draw(*c, windowInfo(0, 6, 0, 6));
    ASSERT_TRUE(group);
    // The result is an empty group and not null. It still carries the frame of the graph region,
    // so a caller can place it like any other drawing.
    EXPECT_EQ(group->count(), 0u);
    EXPECT_EQ(group->groupFrame().height, 300);
}

TEST_F(KRFitCommandDrawingTest, RangesOnLogarithmicAxes) {
    // A line through (1, 0.5) … that dips below 0 left of the data does not
    // pull a logarithmic axis below the smallest positive y.
    const auto c = fit({1, 2, 3, 4}, {0.5, 2, 3.5, 5});
    // These two settings extend the curve to x = 0. The data lie on y = 1.5x - 1, so the curve
    // starts at (0, -1), and the assert on functionRange makes sure that this negative value is
    // really there before the ranges are tested.
    c->displayRangeType().setTagRecordUndo(3, false);
    c->displayRangeInclude().setStringValueRecordUndo("0", false);
    c->updateEverythingXLinearYLinear(true, false);
    ASSERT_LT(c->functionRange().minR, 0);
    const VQBoundingRange log = c->valueRangeXLinearYLinear(true, false);
    // Although the curve reaches -1, the range starts at 0.5, the smallest y of the data. With a
    // linear y axis, two lines down, the negative part counts again.
    EXPECT_EQ(log.minR, 0.5);
    EXPECT_EQ(log.maxR, 5);
    EXPECT_LT(c->valueRangeXLinearYLinear(true, true).minR, 0);
    EXPECT_EQ(c->domainRangeXLinearYLinear(true, true).minR, 0);
    // The same rule holds for x: the included 0 belongs to the domain of a linear axis, while a
    // logarithmic one starts at 1, the first x of the data.
    EXPECT_EQ(c->domainRangeXLinearYLinear(false, true).minR, 1);
}

TEST_F(KRFitCommandDrawingTest, TheGuessCurveOfTheExpressionModel) {
    // The data are y = 2x + 1, so the fit of a + b*x must end at a = 1 and b = 2, with values from
    // 3 to 11.
    const auto c = fit(range(1, 5), {3, 5, 7, 9, 11}, KRFitCommand::kArbitrary);
    c->arbitraryExpression().setStringValueRecordUndo("a+b*x", false);
    c->guessStyle().lineColorController()->setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    // "Draw Guess" 2: the guess only where the fit has no curve.
    auto group = draw(*c, windowInfo(0, 6, 0, 12));
    ASSERT_FALSE(c->fitResult()->failed);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->count(), 1u);
    // The guess would start at 2. A minimum of 3 shows that a guess which is not drawn does not
    // widen the range either.
    EXPECT_NEAR(c->valueRangeXLinearYLinear(true, true).minR, 3, 1e-9);
    // 3: beside the fitted curve; a = b = 1: the guess 1 + x over the data's x adds its range.
    c->drawGuess().setTagRecordUndo(3, false);
    // The range of the guess is read only after this draw, since the draw's update applies the new
    // choice.
    group = draw(*c, windowInfo(0, 6, 0, 12));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->count(), 2u) << "the fitted curve and the guess";
    // The guess is redrawn by the function command's object and not by the fit's, because it is a
    // plain function of x with fixed parameters.
    EXPECT_TRUE(std::dynamic_pointer_cast<KRFunctionCommand_HighQuality>(redrawOf(group, 1)));
    EXPECT_EQ(c->guessRange().minR, 2);
    // The guess ends at 1 + 5 = 6, below the curve's 11, so it changes the lower end of the range
    // and leaves the upper one alone.
    EXPECT_NEAR(c->valueRangeXLinearYLinear(true, true).maxR, 11, 1e-9);
    EXPECT_EQ(c->valueRangeXLinearYLinear(true, true).minR, 2);
    // Other models have no guess.
    c->drawGuess().setTagRecordUndo(3, false);
    c->functionType().setTagRecordUndo(KRFitCommand::kLinear, false);
    // The choice is still 3, but a straight line has no start values to draw, so only the fitted
    // curve remains.
    EXPECT_EQ(draw(*c, windowInfo(0, 6, 0, 12))->count(), 1u);
}

TEST_F(KRFitCommandDrawingTest, TheCropPathIsTheRegionUnderTheCurve) {
    const auto c = fit({0, 1}, {0, 1});
    const auto info = windowInfo(0, 1, 0, 1);
    // The drawing itself is not used. The call is here for its update, which gives the command the
    // curve that the crop path follows.
    draw(*c, info);
    const auto crop = std::dynamic_pointer_cast<VQDrawingPathFromObj>(c->computeCroppingPathForScale(info));
    ASSERT_TRUE(crop);
    // The curve is y = x. The point (0.6, 0.3) lies under it and (0.3, 0.6), its mirror image,
    // above it, so a crop region on the wrong side of the curve fails both checks.
    EXPECT_TRUE(crop->path()->pointLiesInside({info->transformX(0.6), info->transformY(0.3)}));
    EXPECT_FALSE(crop->path()->pointLiesInside({info->transformX(0.3), info->transformY(0.6)}));
    // The window from 5 to 6 has no part of the curve, which spans 0 to 1. The answer is then no
    // path at all, and callers have to expect null.
    EXPECT_FALSE(c->computeCroppingPathForScale(windowInfo(5, 6, 0, 1)));
}

TEST_F(KRFitCommandDrawingTest, TheMagnifierEvaluatesTheFitOverTheVisiblePart) {
    const auto c = fit(range(0, 10), {0, 1, 4, 9, 16, 25, 36, 49, 64, 81, 100}, KRFitCommand::kQuadratic);
    const auto info = windowInfo(0, 10, 0, 100);
    const auto group = draw(*c, info);
    ASSERT_TRUE(group);
    auto redraw = std::dynamic_pointer_cast<KRFitCommand_HighQuality>(redrawOf(group, 0));
    ASSERT_TRUE(redraw);
    const double a = 4;
    // The point p of the drawing lands on q, the centre of the target. At scale 4 the target of
    // 400 covers 100 units of the drawing, which is x from 3.75 to 6.25.
    const _Point2D p{info->transformX(5), info->transformY(25)}, q{200, 150};
    const auto paths = pathsOf(redraw->scaleBy(a, p, q, VQRect{0, 0, 400, 300}));
    ASSERT_EQ(paths.size(), 1u);
    const auto& line = *paths[0]->path();
    // Without this check an empty path would pass the loop below unseen.
    ASSERT_GT(line.numberOfPoints(), 10);
    for (long k = 0; k < line.numberOfPoints(); ++k) {
        const _Point2D m = line.points()[k];
        // Undoes the magnifier's mapping m = q + a(d - p) and then the axis transform, which gives
        // the x value that this point stands for.
        const double x = info->inverseTransformX((m.x - q.x) / a + p.x);
        // The tolerance is in units of the drawing, so 0.2 is 0.8 in the magnified target.
        // Enlarging the coarse segments of the normal curve is not enough for this; the fit has to
        // be evaluated anew.
        EXPECT_NEAR(((m.y - q.y) / a + p.y), info->transformY(x * x), 0.2) << k;
        // The path may pass the target by 3 on either side but no further, so the parts that do
        // not show are left out.
        EXPECT_GE(m.x, -3 - 1e-9);
        EXPECT_LE(m.x, 403 + 1e-9);
    }
}

TEST_F(KRFitCommandDrawingTest, AGraphWithAFitExportsAsSVGThatRendersTheLine) {
    views_test::requireTool("/usr/bin/rsvg-convert");
    for (int i : {0, 1}) graph->mainAxisCommand()->axis(i).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
    const auto c = fit(range(0, 10), {0.3, 2.1, 3.8, 6.2, 7.9, 10.1, 12.2, 13.8, 16.1, 18.0, 20.2});
    c->lineStyle().lineColorController()->setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
    c->lineStyle().lineWidthController()->setNumberStringRecordUndo("3", false);
    c->confidenceOption().setTagRecordUndo(3, false);
    c->fillType().fillStyle().setTagRecordUndo(2, false);
    c->fillType().fillColor().setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    // The graph has to be drawn before its last draw info can be read. The size is the one given
    // to the exporter below, so the info's transforms also hold for the positions in the SVG.
    ASSERT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
    const auto info = graph->lastDrawInfo()->objectAtIJ(0, 0);
    ASSERT_TRUE(info);
    KRGraphExporter exporter(KRGraphExportSource::ofGraph(graph.get(), KRSize{400, 300}));
    const auto svg = exporter.svgData();
    ASSERT_TRUE(svg);
    const auto dir = ambrel_test::freshDir("fit-svg");
    views_test::save(dir / "graph.svg", *svg);
    // The picture is rendered at twice the size of the graph, 800 by 600 for 400 by 300. The
    // sampling below multiplies by 2 for that reason, and the two have to change together.
    const auto result = ambrel_test::run("/usr/bin/rsvg-convert -w 800 -h 600 -o " + (dir / "graph.png").string() +
                                         " " + (dir / "graph.svg").string());
    ASSERT_EQ(result.status, 0) << result.output;
    auto image = platform::ImageIO::decodeFile(dir / "graph.png");
    ASSERT_TRUE(image);
    // Pixels that nothing was painted on may be transparent. On white they read 255, 255, 255,
    // which the last check expects.
    auto png = image->opaqueCopyOnWhite();
    const KRFitResult& f = *c->resultInForce();
    auto colour = [&](double x, double y) {
        uint8_t px[4];
        // Rows of the picture run downwards and the drawing's y upwards, hence 300 minus y. A
        // drawing y of 100 is read from row 400.
        png->rgbaAt(static_cast<int>(2 * info->transformX(x)), static_cast<int>(2 * (300 - info->transformY(y))), px);
        return std::vector<int>{px[0], px[1], px[2]};
    };
    // Allows 40 per channel for smoothed edges. Pure red, blue and white differ by 255 in at least
    // one channel and cannot be mixed up.
    const auto near = [](const std::vector<int>& a, std::vector<int> b) {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > 40) return false;
        return true;
    };
    // The heights to sample come from the fit itself and not from the data, so the checks hold
    // wherever the line ends up.
    const auto at = [&](double x) { return *KRFitCommand::evaluateExpressionFromAtPoint(f, x); };
    // The band covers this spot as well, so red also shows that the line is painted over it.
    EXPECT_TRUE(near(colour(5, at(5)), {255, 0, 0})) << "the line";
    EXPECT_TRUE(near(colour(3, at(3) + 0.3), {0, 0, 255})) << "inside the prediction band";
    // The points scatter by a few tenths around the line, so 5 above it is far outside the band,
    // where the white ground must show.
    EXPECT_TRUE(near(colour(3, at(3) + 5), {255, 255, 255})) << "outside it";
}

}  // namespace
