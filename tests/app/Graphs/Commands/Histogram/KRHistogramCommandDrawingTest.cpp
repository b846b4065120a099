// Drawing the histogram: the fill, the probability lines (clipped to the
// outline or not), the line and its joins, the crop path, the legend glyph
// snapped to pixels and the custom legend entries, and every bar type of a
// whole graph exported as SVG and rendered by rsvg-convert.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/app/Graphs/Commands/Histogram/KRHistogramCommandTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"
#include "tests/app/Graphs/Graph/DrawingNodesTestSupport.h"

namespace {

using namespace histogram_test;

// Every node of a drawing tree of a kind, in drawing order.
using drawing_test::all;
using drawing_test::collect;

// The points of a glyph's path, subpath by subpath.
std::vector<std::vector<_Point2D>> subpaths(const VQDrawingPathBezier& path) {
    std::vector<std::vector<_Point2D>> out;
    for (const auto& e : path.bezierPath().path.elements()) {
        // Only a MoveTo opens a subpath, so elements before the first MoveTo are dropped. Of an
        // element with several points, the first alone is kept.
        if (e.type == platform::GraphicsPath::ElementType::MoveTo) out.emplace_back();
        if (!out.empty()) out.back().push_back({e.points[0].x, e.points[0].y});
    }
    return out;
}

// The tests share one info on an area of 400 x 300 pixels, so with [0, 4] x [0, 3] a data unit is
// 100 pixels both ways: the value 1.25 lies at x 125, a count of 2 at y 200. The bins of fourBins
// hold 1, 2, 0 and 1 values; the empty third bin lets a test tell drawn from undrawn places.
struct HistogramDrawing : HistogramFixture {
    // Values 0.5, 1.5, 1.5, 3.5 in bins of width 1 from 0, drawn on [0, 4] x [0, 3].
    std::shared_ptr<KRHistogramCommand> fourBins(int32_t barType) {
        auto c = of({0.5, 1.5, 1.5, 3.5});
        setTag(c->spacing(), 3);
        setTag(c->barType(), barType);
        return c;
    }
    std::shared_ptr<VQDrawingGroup> draw(KRHistogramCommand& c) {
        // The bins have to be recomputed after the settings change and before the drawing is asked
        // for. Calling draw again on the same command therefore shows its latest settings.
        update(c);
        KRDrawingScratch scratch;
        return c.computeDrawingObjectForScale(info, scratch);
    }
    std::shared_ptr<VQ1DAdezDrawingInfo> info = command_test::linearInfo(0, 4, 0, 3);
};

TEST_F(HistogramDrawing, FillUnderTheLineAboveAndAMagnifiedRedraw) {
    auto command = fourBins(KRHistogramCommand::kSteps);
    auto drawing = draw(*command);
    ASSERT_TRUE(drawing);
    EXPECT_TRUE(drawing->croppingPath()) << "clipped by the axis rectangle";
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawHighQuality2DZoomedGraphic>(drawing->higherQualityCallback()));
    // The paths come in drawing order, so index 0 lies beneath index 1 and the indices below check
    // the stacking as well as the kinds. The count is asserted first because both are then
    // dereferenced.
    const auto paths = all<VQDrawingPathFromObj>(drawing);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_TRUE(paths[0]->fillsCurve()) << "the fill first";
    EXPECT_FALSE(paths[1]->fillsCurve()) << "the line over it";
    EXPECT_EQ(paths[1]->curveStyle()->lineJoin(), 0) << "mitre joins on steps";

    auto line = fourBins(KRHistogramCommand::kLine);
    const auto linePaths = all<VQDrawingPathFromObj>(draw(*line));
    ASSERT_EQ(linePaths.size(), 2u);
    EXPECT_EQ(linePaths[1]->curveStyle()->lineJoin(), 2) << "bevel joins along the centres";
    // The line's fill runs from the first to the last bin centre along the baseline.
    const Points outline = pointsOf(*line->fillPlotFor(nullptr));
    // Traced with the counts 1, 2, 0, 1: up from the baseline at the centre 0.5, through the tops
    // (0.5, 1), (1.5, 2), (2.5, 0) and (3.5, 1), down to the baseline at 3.5 and back along it to
    // 0.5. The half bins outside the first and last centre stay unfilled.
    EXPECT_EQ(outline.x, (std::vector<double>{0.5, 0.5, 1.5, 2.5, 3.5, 3.5, 0.5}));
    EXPECT_EQ(outline.f, (std::vector<double>{0, 1, 2, 0, 1, 0, 0}));
}

TEST_F(HistogramDrawing, NothingToDrawGivesNoDrawing) {
    auto command = fourBins(KRHistogramCommand::kSteps);
    // With the fill set to nothing and line style 1, neither part of the histogram leaves a path.
    // The result is then a null drawing, not an empty group, so a caller has to test it.
    command->fill().fillStyle().setTagRecordUndo(KRFillStyleInputController::kNothing, false);
    command->lineStyle().setTagRecordUndo(1, false);
    EXPECT_FALSE(draw(*command));
    auto invisible = fourBins(KRHistogramCommand::kSteps);
    // Here the fill style still asks for a fill; the alpha of 0 alone removes it.
    invisible->fill().fillColor().setColorRecordUndo(VQColor::rgb(1, 0, 0, 0), false);
    invisible->lineStyle().setTagRecordUndo(1, false);
    EXPECT_FALSE(draw(*invisible)) << "a fill of no opacity is left out";
    // The info is a member of the fixture, so it stays empty for the rest of this test, while the
    // next test gets a new fixture. This histogram has its fill and line, so the empty info alone
    // suppresses the drawing.
    info->setIsEmpty(true);
    EXPECT_FALSE(draw(*fourBins(KRHistogramCommand::kSteps)));
}

TEST_F(HistogramDrawing, ProbabilityLinesAtTheQuantilesClippedToTheOutline) {
    auto command = fourBins(KRHistogramCommand::kSteps);
    // Fill and line are switched off so that the probability lines are the sole content, which
    // shows that they keep the drawing from being null.
    command->fill().fillStyle().setTagRecordUndo(KRFillStyleInputController::kNothing, false);
    command->lineStyle().setTagRecordUndo(1, false);
    // The entry mixes notations: 25% and 0.25 are the same probability and give one line, 1.5 is
    // no probability and is dropped, 0.5 stays. Two lines remain from four entries.
    command->probabilityLines().setStringValueRecordUndo("25%, 0.25, 1.5, 0.5", false);
    auto drawing = draw(*command);
    ASSERT_TRUE(drawing) << "the lines alone are a drawing";
    const auto lines = all<VQDrawingPathLineCollection>(drawing);
    ASSERT_EQ(lines.size(), 1u);
    // Each column of the array is one segment. Row 0 holds an x, rows 1 and 3 the y of its two
    // ends, so a line runs over the whole height from 0 to 300.
    const DoubleArray segments = lines[0]->lineSegments()->doubleArray();
    ASSERT_EQ(segments.n(), 2) << "duplicates and probabilities above 1 leave";
    // Quantiles of type 7 of 0.5, 1.5, 1.5, 3.5: 1.25 and 1.5.
    EXPECT_DOUBLE_EQ(segments(0, 0), info->transformX(1.25));
    // Type 7 interpolates at (n - 1)p in the sorted values. For 0.25 that is 0.75 of the way from
    // 0.5 to 1.5, which is 1.25 or x 125; for 0.5 it is midway between the two values 1.5, or x
    // 150.
    EXPECT_DOUBLE_EQ(segments(0, 1), info->transformX(1.5));
    EXPECT_EQ(segments(1, 0), 0);
    EXPECT_EQ(segments(3, 0), 300);
    auto groups = all<VQDrawingGroup>(drawing);
    const bool clipped = std::any_of(groups.begin(), groups.end(), [&](const auto& g) {
        // The outermost group has a crop path of its own for the axis rectangle and also contains
        // the lines, so it is excluded. What must be found is an inner group that crops the lines
        // a second time.
        return g->croppingPath() && !all<VQDrawingPathLineCollection>(g).empty() && g != drawing;
    });
    EXPECT_TRUE(clipped) << "cut to the outline though nothing fills it";

    // Switching the option off removes the inner crop path and leaves the outer one, so the count
    // over all groups falls to one.
    command->clipProbabilityLines().setSelectionRecordUndo(false, false);
    groups = all<VQDrawingGroup>(draw(*command));
    EXPECT_EQ(std::count_if(groups.begin(), groups.end(), [](const auto& g) { return g->croppingPath() != nullptr; }), 1)
        << "only the axis rectangle clips";

    // Without bars there is no outline to cut to, and here the outermost group carries no crop
    // path either, though clipping was not switched off for this command.
    auto none = fourBins(KRHistogramCommand::kNoBars);
    none->probabilityLines().setStringValueRecordUndo("0.5", false);
    auto bare = draw(*none);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->croppingPath()) << "without bars the lines are never cut";
    EXPECT_EQ(all<VQDrawingPathLineCollection>(bare).size(), 1u);
}

TEST_F(HistogramDrawing, WeightedProbabilityLinesUseTheWeightedPercentiles) {
    // The second column holds the weights, and they are not read as repeat counts: type 7 over 1,
    // 2, 3, 3 would give 3 for 0.75, where 2.5 is expected, at x 250.
    auto command = add(doc.addNumbers(std::vector<double>{1, 2, 3}), doc.addNumbers(std::vector<double>{1, 1, 2}));
    command->probabilityLines().setStringValueRecordUndo("0.75", false);
    const auto lines = all<VQDrawingPathLineCollection>(draw(*command));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0]->lineSegments()->doubleArray()(0, 0), info->transformX(2.5));
}

TEST_F(HistogramDrawing, TheCropPathIsTheFilledOutline) {
    auto command = fourBins(KRHistogramCommand::kSeparate);
    // The crop path is requested without drawing first, so the bins have to be brought up to date
    // here. The path must be a filling one and not empty, or it would enclose no area to clip to.
    update(*command);
    auto path = std::dynamic_pointer_cast<VQDrawingPathFromObj>(command->computeCroppingPathForScale(info));
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->fillsCurve());
    EXPECT_FALSE(path->isEmpty());
}

TEST_F(HistogramDrawing, LegendGlyphsSnapToThePixelGrid) {
    auto steps = [](const VQRect& r, bool transpose, bool withLine) {
        auto style = withLine ? VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 1) : nullptr;
        // The glyph is built from the arguments alone, without a command: a null style leaves out
        // the line and only the fill is drawn.
        auto glyph = KRHistogramCommand::drawLegendIntoBarType(r, KRHistogramCommand::kSteps, transpose, style,
                                                               VQColor::rgb(0, 0, 1), nullptr, nullptr);
        const auto paths = all<VQDrawingPathBezier>(glyph);
        // This has to be an EXPECT, since a gtest ASSERT returns without a value and would not
        // compile in a lambda that returns points. The empty case is therefore handled in the
        // return below.
        EXPECT_EQ(paths.size(), withLine ? 2u : 1u) << "fill, then line";
        // The last path is the line when there is one and otherwise the fill, so the first call
        // inspects the line's points and the transposed call the fill's.
        return paths.empty() ? std::vector<_Point2D>{} : subpaths(*paths.back()).front();
    };
    const std::vector<_Point2D> lined = steps(VQRect{0, 10, 20, 14}, false, true);
    ASSERT_EQ(lined.size(), 10u);
    EXPECT_EQ(lined.front().y, 10) << "the baseline on a whole number";
    EXPECT_EQ(lined.back().y, 10);
    EXPECT_EQ(lined[1].y, 18.5) << "the top of 0.6 on a pixel centre";
    const std::vector<_Point2D> transposed = steps(VQRect{0, 0, 20, 10}, true, false);
    // Transposed, the baseline is the vertical edge x = 0, and the outline runs along y from 1 to
    // 9 in a rectangle 10 high, one pixel in from either end.
    EXPECT_EQ(transposed.front().x, 0);
    EXPECT_EQ(transposed.front().y, 1);
    EXPECT_EQ(transposed.back().x, 0);
    EXPECT_EQ(transposed.back().y, 9);

    auto smooth = KRHistogramCommand::drawLegendIntoBarType(VQRect{0, 0, 20, 10}, KRHistogramCommand::kSmooth, false,
                                                            nullptr, VQColor::rgb(0, 0, 1), nullptr, nullptr);
    const auto smoothPath = subpaths(*all<VQDrawingPathBezier>(smooth).front()).front();
    EXPECT_EQ(smoothPath.size(), 72u);
    // The smooth glyph starts half a pixel above the edge, and that offset is part of its top too:
    // 0.5 + 10 / 1.1 is about 9.59, still inside the height of 10.
    EXPECT_EQ(smoothPath.front().y, 0.5);
    double top = 0;
    for (const auto& p : smoothPath) top = std::max(top, p.y);
    EXPECT_NEAR(top, 0.5 + 10 / 1.1, 1e-9) << "the highest bump reaches 1/1.1 of the height";
}

TEST_F(HistogramDrawing, LegendEntriesAndTheirDoubleClickTargets) {
    auto command = fourBins(KRHistogramCommand::kLine);
    EXPECT_TRUE(command->partOfLegend());
    // The dictionary is filled by the calls that receive it. Each adds a target to the "Double
    // Click" array, naming by serial number the command to open.
    platform::PropertyList information = platform::PropertyList::dictionary();
    auto glyph = command->drawLegendSample(VQRect{0, 0, 20, 10}, nullptr, &information);
    ASSERT_TRUE(glyph);
    const auto paths = all<VQDrawingPathBezier>(glyph);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[1]->curveStyle()->lineJoin(), 2) << "the legend's line joins as the drawing's";
    ASSERT_EQ(information.get("Double Click")->size(), 1u);
    EXPECT_EQ(information.get("Double Click")->at(0)->get("Controller")->asInteger(), command->serialNumber());

    EXPECT_TRUE(command->imageForLegendType("Line Color", VQRect{0, 0, 8, 8}, 1, &information));
    EXPECT_TRUE(command->imageForLegendType("Fill Color", VQRect{0, 0, 8, 8}, 1, nullptr));
    EXPECT_FALSE(command->imageForLegendType("Shadow", VQRect{0, 0, 8, 8}, 1, nullptr));
    // The sample added one target and the line colour the second. The fill colour was asked for
    // with a null dictionary, which is allowed and records nothing.
    EXPECT_EQ(information.get("Double Click")->size(), 2u);
    command->fill().fillStyle().setTagRecordUndo(KRFillStyleInputController::kNothing, false);
    EXPECT_FALSE(command->imageForLegendType("Fill Color", VQRect{0, 0, 8, 8}, 1, nullptr));

    setTag(command->barType(), KRHistogramCommand::kNoBars);
    EXPECT_FALSE(command->partOfLegend());
    // The bars come back before the legend text is changed, so the next result depends on the text
    // alone.
    setTag(command->barType(), KRHistogramCommand::kSteps);
    command->legend().setStringValueRecordUndo("", false);
    EXPECT_FALSE(command->partOfLegend());
}

TEST_F(HistogramDrawing, EveryBarTypeRendersThroughSVG) {
    views_test::requireTool("/usr/bin/rsvg-convert");
    // Both axes lose their padding, so they add no margin of their own around the data.
    for (int i : {0, 1}) graph->mainAxisCommand()->axis(i).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
    auto command = fourBins(KRHistogramCommand::kSteps);
    command->fill().fillColor().setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    command->lineStyle().lineColorController()->setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
    // The sample point has to lie inside the fill and away from the red line. The half bars cover
    // one side of the bin [1, 2], hence 1.25 on the left and 1.75 on the right; the smooth curve
    // is sampled lower, at 0.3.
    struct Case {
        int32_t barType;
        double insideX, insideY;  // in data units: filled
    } cases[] = {{KRHistogramCommand::kLine, 1.5, 1},      {KRHistogramCommand::kSteps, 1.5, 1},
                 {KRHistogramCommand::kSeparate, 1.5, 1},  {KRHistogramCommand::kSpaced, 1.5, 1},
                 {KRHistogramCommand::kLeftHalf, 1.25, 1}, {KRHistogramCommand::kRightHalf, 1.75, 1},
                 {KRHistogramCommand::kSmooth, 1.5, 0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barType);
        setTag(command->barType(), c.barType);
        // The graphic is made anew for each bar type, and the draw info is read after it, because
        // the pixel lookup needs the transform of this very drawing.
        ASSERT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
        const auto drawn = graph->lastDrawInfo()->objectAtIJ(0, 0);
        ASSERT_TRUE(drawn);
        auto png = command_test::renderedThroughSVG(graph.get(), KRSize{400, 300}, 400, 300);
        ASSERT_TRUE(png);
        auto colour = [&](double x, double y) { return command_test::pixelAtData(*png, *drawn, x, y, 300); };
        const auto inside = colour(c.insideX, c.insideY);
        EXPECT_LT(inside[0], 60);
        EXPECT_LT(inside[1], 60);
        EXPECT_GT(inside[2], 200) << "filled inside the bin";
        const auto empty = colour(2.5, 1.5);
        // The three channels together must exceed 600 of 765, which neither the blue of the fill
        // nor the red of the line reaches.
        EXPECT_GT(empty[0] + empty[1] + empty[2], 3 * 200) << "nothing over the empty bin";
    }
}

}  // namespace

namespace {

TEST_F(HistogramDrawing, TheIconFollowsTheBarTypeAndCapsTheLineWidth) {
    auto command = fourBins(KRHistogramCommand::kSeparate);
    command->lineStyle().lineWidthController()->setNumberStringRecordUndo("5", false);
    struct Case {
        int32_t barType;
        // The wanted line is 5 wide; the icon caps it at 2 for separate bars and 1 for spaced
        // ones, and leaves the smooth curve at 5.
        double width;
    } cases[] = {{KRHistogramCommand::kSeparate, 2}, {KRHistogramCommand::kSpaced, 1}, {KRHistogramCommand::kSmooth, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barType);
        setTag(command->barType(), c.barType);
        // The mark is expected in the first round too, where the bar type is the one already set,
        // because updateIcon has not run yet. Making the icon clears the mark, and the next change
        // of type sets it again.
        EXPECT_TRUE(command->iconMarkedChanged());
        auto icon = command->updateIcon();
        EXPECT_FALSE(command->iconMarkedChanged());
        EXPECT_EQ(icon->groupFrame().width, 32);
        const auto paths = all<VQDrawingPathBezier>(icon);
        ASSERT_EQ(paths.size(), 2u) << "the fill and the line";
        EXPECT_EQ(paths[1]->curveStyle()->lineWidth(), c.width);
    }
    // This compares pointers, not contents: an unmarked command must hand out the same icon
    // object.
    EXPECT_EQ(command->updateIcon(), command->updateIcon()) << "kept while nothing changed";
    setTag(command->barType(), KRHistogramCommand::kNoBars);
    // Without bars the icon is an empty group and not null, so it can be used without a check.
    EXPECT_TRUE(command->updateIcon()->isEmpty());
}

}  // namespace
