// Drawing simple bars: nothing without values or width, outline and error
// widths, the fill of each style, noise rectangles, the order of fills and
// per-row outlines, labels by placement, stack and region, and whole charts
// exported as SVG, rendered by rsvg-convert and compared with reference
// pictures checked by eye once (AMBREL_WRITE_SIMPLEBARS_REFERENCES=1 writes them again).
#include <gtest/gtest.h>

#include "app/Graphs/Commands/Shared/KRBarDrawingPieces.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRPatternHighQuality.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGradient.h"
#include "shared/Quartz/VQDrawingTwoColorNoise.h"
#include "tests/app/Graphs/Commands/SimpleBars/KRSimpleBarsTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace {

using namespace simplebars_test;

// Data [x0, x1] x [y0, y1] onto (0, 0, 100, 100), the axis region the same.
std::shared_ptr<VQ1DAdezDrawingInfo> region(double x0, double x1, double y0, double y1) {
    // With data 0 to 4 by 0 to 10, one table row is 25 points wide and one value unit 10 points
    // high. The expected coordinates in the tests below are worked out from such scales.
    auto info = squareInfo(x0, x1, y0, y1);
    info->setAxisRegion(VQRect{0, 0, 100, 100});
    info->setAxisRect(VQRect{0, 0, 100, 100});
    return info;
}

// Adds two helpers to the shared fixture. Tests fill rows with bars(), choose the family with
// type(), and then look through the group that draw() returns for leaves of one kind.
struct SimpleBarsDrawing : SimpleBarsFixture {
    // Afterwards outlineWidth() is 0 whatever the width setting says. The placement tests call
    // this first, so their expected anchors hold just the bar's position and the gap g, with no
    // allowance for a line.
    void noLine() { command->lineStyle().lineTypeController()->setTagRecordUndo(1, false); }
    // Path leaves whose style fills (fills) or does not (outlines, error bars).
    std::vector<std::shared_ptr<VQDrawingPathFromObj>> paths(const std::shared_ptr<VQDrawingGroup>& d, bool filled) {
        // The order of the leaves in the group is kept, so front() is the one drawn first. A leaf
        // without a curve style belongs to neither kind and is skipped.
        std::vector<std::shared_ptr<VQDrawingPathFromObj>> out;
        for (const auto& p : all<VQDrawingPathFromObj>(d))
            if (p->curveStyle() && p->curveStyle()->fillCurve() == filled) out.push_back(p);
        return out;
    }
};

TEST_F(SimpleBarsDrawing, NothingWithoutValuesOrWidth) {
    KRDrawingScratch scratch;
    EXPECT_FALSE(command->computeDrawingObjectForScale(region(0, 4, 0, 10), scratch)) << "no value cache yet";
    EXPECT_FALSE(command->computeDrawingObjectForScale(nullptr, scratch));
    bars({{"1", "2"}});
    EXPECT_TRUE(draw(region(0, 4, 0, 10)));
    // The draw above has built the geometry once. The count staying at 1 after this draw shows
    // that a width of 0 ends the work before any shapes are computed.
    command->combinedWidth().setNumberStringRecordUndo("0", false);
    EXPECT_FALSE(draw(region(0, 4, 0, 10)));
    EXPECT_EQ(command->geometryBuilds(), 1) << "no geometry for a width of 0";
    auto empty = region(0, 4, 0, 10);
    empty->setIsEmpty(true);
    // A usable width is put back first, so that the empty flag of the drawing info is the one
    // reason left for getting no drawing.
    command->combinedWidth().setNumberStringRecordUndo("0.9", false);
    EXPECT_FALSE(draw(empty));
}

// The two widths have different limits: the outline stays within 0 to 300 and the error line
// within 0.5 to 50. A line width of 80 therefore gives an outline of 80 but error bars of 50. A
// negative width removes the outline while the error bars use its size, -2 giving 2, and 1/0 gives
// 0.5 for both.
TEST_F(SimpleBarsDrawing, OutlineAndErrorWidthsAreClamped) {
    struct Case {
        const char* text;
        double outline, error;
    };
    // With this text the error width follows the line width, so each case below drives both
    // results from one setting.
    command->errorWidth().setNumberStringRecordUndo("same", false);
    for (const Case c : {Case{"2", 2, 2}, Case{"500", 300, 50}, Case{"0", 0, 0.5}, Case{"-2", 0, 2}, Case{"1/0", 0.5, 0.5},
                         Case{"80", 80, 50}}) {
        SCOPED_TRACE(c.text);
        command->lineWidth().setNumberStringRecordUndo(c.text, false);
        EXPECT_DOUBLE_EQ(command->outlineWidth(), c.outline);
        EXPECT_DOUBLE_EQ(command->errorLineWidth(), c.error);
    }
    // The stored width is still 3 after this, so it is the line type that brings the outline to 0
    // and leaves no unfilled path in the drawing.
    noLine();
    command->lineWidth().setNumberStringRecordUndo("3", false);
    EXPECT_EQ(command->outlineWidth(), 0) << "no line style, no outline";
    bars({{"1", "2"}});
    EXPECT_TRUE(paths(draw(region(0, 4, 0, 10)), false).empty());
}

TEST_F(SimpleBarsDrawing, OverlappingRowsDrawEachOutlineRightAfterItsFill) {
    bars({{"2"}, {"3"}});
    // A negative gap makes neighbouring rows overlap, and then each row has an outline of its own.
    // A single shared outline drawn last would show through the bars in front.
    command->betweenBars().setNumberStringRecordUndo("-0.1", false);
    // The colour settings count from 1, so this is row 0. Its alpha of 0 drops the fill path from
    // the drawing but leaves the outline.
    command->solidColor(1).setColorTypeRecordUndo(KRColorSelectorController::kSpecified, false);
    command->solidColor(1).setColorRecordUndo(VQColor::rgb(0, 0, 1, 0), false);
    auto d = draw(region(0, 4, 0, 10));
    std::vector<bool> order;
    for (const auto& p : all<VQDrawingPathFromObj>(d)) order.push_back(p->curveStyle()->fillCurve());
    EXPECT_EQ(order, (std::vector<bool>{false, true, false})) << "row 0: no fill (alpha 0) but its outline; row 1: both";
}

TEST_F(SimpleBarsDrawing, AreasShowNoOutlineWhenTheAxisStartsAboveTheRegion) {
    bars({{"1", "2", "3"}});
    type(3);
    auto info = region(0, 4, 0, 10);
    EXPECT_EQ(paths(draw(info), false).size(), 1u);
    // The axis region now starts at 5 while the region still starts at 0, which switches from the
    // open outline to the closed one. For areas the geometry leaves the closed outline empty, so
    // either no path or an empty path is accepted.
    info->setAxisRegion(VQRect{0, 5, 100, 95});
    EXPECT_TRUE(paths(draw(info), false).empty() || paths(draw(info), false).front()->path()->isEmpty())
        << "the closed outline of areas is empty";
}

TEST_F(SimpleBarsDrawing, NoiseRectanglesAreCutToTheRegionAndRoundedOutwards) {
    bars({{"5", "20"}});
    command->style().setTagRecordUndo(KRSimpleBarsCommand::kNoise, false);
    // This size tag is answered by a grain size of 2, checked below.
    command->noiseSize().setTagRecordUndo(7, false);
    const auto noise = all<VQDrawingTwoColorNoise>(draw(region(0, 4, 0, 10)));
    ASSERT_EQ(noise.size(), 2u);
    EXPECT_DOUBLE_EQ(noise[0]->weight(), 0.3);
    EXPECT_DOUBLE_EQ(noise[0]->grainSize(), 2);
    // Bar 0 spans x 13.75 .. 36.25 and y 0 .. 50; bar 1 reaches above the region.
    EXPECT_EQ(noise[0]->drawInside(), (VQRect{13, 0, 24, 51}));
    EXPECT_EQ(noise[0]->offset().x, 13);
    // Bar 1 spans x 38.75 to 61.25, so 38 to 62. Its value of 20 would reach y 200; it is cut at
    // 100 first and then rounded up to 101.
    EXPECT_EQ(noise[1]->drawInside(), (VQRect{38, 0, 24, 101}));

    // An area joins both values into one shape, so the same row now needs one texture where
    // separate bars needed two.
    type(3);
    EXPECT_EQ(all<VQDrawingTwoColorNoise>(draw(region(0, 4, 0, 10))).size(), 1u) << "one texture per area";
}

TEST_F(SimpleBarsDrawing, PatternsAndGradientsCoverTheRegionCroppedToTheBars) {
    bars({{"5"}, {"4"}});
    command->style().setTagRecordUndo(KRSimpleBarsCommand::kGradient, false);
    auto gradients = all<VQDrawingGradient>(draw(region(0, 4, 0, 10)));
    ASSERT_EQ(gradients.size(), 2u);
    // The frame is the whole region and not a bar's rectangle, so equal heights show equal colours
    // in every bar of the row.
    EXPECT_EQ(gradients[0]->frame(), (VQRect{0, 0, 100, 100}));
    EXPECT_EQ(gradients[0]->endPoint().y, 100) << "bars along x: a vertical gradient";
    // Type 11 lays the bars along y, so the data ranges are swapped: values now run along x from 0
    // to 10, and the gradient has to end at x 100.
    type(11);
    gradients = all<VQDrawingGradient>(draw(region(0, 10, 0, 4)));
    ASSERT_EQ(gradients.size(), 2u);
    EXPECT_EQ(gradients[0]->endPoint().x, 100);

    command->style().setTagRecordUndo(KRSimpleBarsCommand::kPattern, false);
    auto d = draw(region(0, 10, 0, 4));
    size_t patterns = 0, croppedByBars = 0;
    // A pattern is known by the callback that redraws it when magnified, and the crop to the bars
    // by a cropping path built from bar shapes. The two may sit on different groups, so they are
    // counted apart, and other groups may be cropped in the same way, hence the lower bound for
    // the second count.
    for (const auto& g : all<VQDrawingGroup>(d)) {
        if (std::dynamic_pointer_cast<KRPatternHighQuality>(g->higherQualityCallback())) ++patterns;
        if (std::dynamic_pointer_cast<VQDrawingPathFromObj>(g->croppingPath())) ++croppedByBars;
    }
    EXPECT_EQ(patterns, 2u) << "one pattern per bar row, magnified afresh";
    EXPECT_GE(croppedByBars, 2u) << "each shows through its bars only";
}

std::vector<std::shared_ptr<VQDrawingExpressionText>> labels(const std::shared_ptr<VQDrawingGroup>& d) {
    return all<VQDrawingExpressionText>(d);
}

TEST_F(SimpleBarsDrawing, LabelsByPlacementAlongX) {
    noLine();
    bars({{"5", "-2", "0", ""}});
    row(0).label().setSelectionRecordUndo(texts("l", {"a", "b", "c", "d"}), false);
    // The gap between anchor and bar edge is a fifth of the font size, so it is computed from the
    // current font and not written as a number.
    const double g = 0.2 * command->labelFont().fontSize();
    // Expected anchor heights and vertical alignments of the first two bars. Alignment 2 lets the
    // text grow up from the anchor, 0 lets it hang down and 1 centres it.
    struct Case {
        int32_t placement;
        double y0, y1;
        int v0, v1;
    };
    // y = (v + 10) * 5: bar 0 from 50 up to 75, bar 1 from 50 down to 40.
    const Case cases[] = {
        {1, 50 + g, 50 - g, 2, 0},
        {2, 62.5, 45, 1, 1},
        {3, 75 + g, 40 - g, 2, 0},
        {4, 75 - g, 40 + g, 0, 2},
    };
    // Placement 1 is inside the bar at its base, 2 its middle, 3 beyond its end and 4 inside its
    // end. For the negative bar the directions turn round: beyond the end means 40 - g with the
    // text hanging down.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        command->labelPlacement().setTagRecordUndo(c.placement, false);
        auto all = labels(draw(region(0, 5, -10, 10)));
        ASSERT_EQ(all.size(), 3u) << "0 is labelled, an unusable row is not";
        // Five data units fill 100 points, so the first bar, centred at 1, has its label at x 20.
        EXPECT_NEAR(all[0]->whereToDraw().x, 20, 1e-9);
        EXPECT_NEAR(all[0]->whereToDraw().y, c.y0, 1e-9);
        EXPECT_NEAR(all[1]->whereToDraw().y, c.y1, 1e-9);
        EXPECT_EQ(all[0]->vAlignment(), c.v0);
        EXPECT_EQ(all[1]->vAlignment(), c.v1);
    }
}

TEST_F(SimpleBarsDrawing, StackedLabelsSitAtTheTotalsAndClearErrorBars) {
    noLine();
    bars({{"1"}, {"2"}, {"3"}});
    type(2);
    row(2).label().setSelectionRecordUndo(texts("l", {"top"}), false);
    const double g = 0.2 * command->labelFont().fontSize();
    auto one = labels(draw(region(0, 2, 0, 10)));
    ASSERT_EQ(one.size(), 1u);
    // The values 1 + 2 + 3 make 6, at 10 points per unit 60, and the label stands one gap above.
    EXPECT_NEAR(one[0]->whereToDraw().y, 60 + g, 1e-9) << "at the total of all three";
    // An upward error of 1 ends at 7, so the label moves from 60 + g to 70 + g and does not cover
    // the error bar.
    row(2).positiveError().setSelectionRecordUndo(numbers("e", {"1"}), false);
    one = labels(draw(region(0, 2, 0, 10)));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0]->whereToDraw().y, 70 + g, 1e-9) << "beyond the upward error";
    command->labelPlacement().setTagRecordUndo(1, false);
    one = labels(draw(region(0, 2, 0, 10)));
    // The base of row 2 is 1 + 2 = 3. The label sits inside the bar there, so the error at the
    // other end has no effect.
    EXPECT_NEAR(one[0]->whereToDraw().y, 30 + g, 1e-9) << "the base is the total below";
}

TEST_F(SimpleBarsDrawing, LabelsArePulledBackIntoTheRegionOrDropped) {
    noLine();
    // The bar ends are at y 95, 300 and 10. The first label would stick out above 100, the second
    // has its anchor far outside, and the third fits as it is.
    bars({{"9.5", "30", "1"}});
    row(0).label().setSelectionRecordUndo(texts("l", {"tall", "far", "short"}), false);
    const double g = 0.2 * command->labelFont().fontSize();
    auto all = labels(draw(region(0, 4, 0, 10)));
    ASSERT_EQ(all.size(), 2u) << "an anchor far beyond the region is dropped";
    EXPECT_NEAR(all[0]->whereToDraw().y, 100 - g, 1e-9) << "rebuilt with its top at the region's top - gap";
    // The pulled-back label hangs down from its new anchor, while the one that fits still grows
    // upwards. Moving the anchor without changing the alignment would leave the text outside.
    EXPECT_EQ(all[0]->vAlignment(), 0);
    EXPECT_EQ(all[1]->vAlignment(), 2);
    EXPECT_NEAR(all[1]->whereToDraw().y, 10 + g, 1e-9);
}

// Sideways bars: a label past the region's right end comes back to lie
// left of the end, whichever way its text is turned.
TEST_F(SimpleBarsDrawing, SidewaysLabelsArePulledBackWhicheverWayTheyAreTurned) {
    noLine();
    bars({{"9.5"}});
    type(11);
    row(0).label().setSelectionRecordUndo(texts("l", {"tall"}), false);
    const double g = 0.2 * command->labelFont().fontSize();
    // The bar ends at x 95, so the label has to be pulled back for each rotation. Turning the text
    // changes which of its alignments points along x, so the box is checked as well as the anchor.
    for (int32_t rotation : {1, 2, 3}) {
        SCOPED_TRACE(rotation);
        command->labelRotation().setTagRecordUndo(rotation, false);
        auto all = labels(draw(region(0, 10, 0, 2)));
        ASSERT_EQ(all.size(), 1u);
        EXPECT_NEAR(all[0]->whereToDraw().x, 100 - g, 1e-9);
        const VQRect r = all[0]->boundingRectangle();
        EXPECT_LT(r.x + r.width / 2, 100 - g) << "the text grows from the anchor towards the inside";
        EXPECT_GT(r.x, 0);
    }
}

TEST_F(SimpleBarsDrawing, TheIconShowsThreeRowsInTheirColoursAndIsRedrawnWhenMarked) {
    command->addNewBar();
    command->addNewBar();
    const auto icon = command->updateIcon();
    ASSERT_TRUE(icon);
    // Drawing the icon clears its mark, and that lets the next call return the same object.
    EXPECT_FALSE(command->iconMarkedChanged());
    EXPECT_EQ(icon->groupFrame().width, 32);
    const auto filled = paths(icon, true);
    ASSERT_EQ(filled.size(), 3u);
    EXPECT_EQ(filled[1]->curveStyle()->color(), command->fillColorForNumber(1));
    EXPECT_EQ(paths(icon, false).size(), 3u) << "one outline per bar";
    EXPECT_EQ(command->updateIcon(), icon) << "kept while not marked";
    // Changing the type marks the icon again, so the following call has to build a new group.
    type(4);
    const auto stacked = command->updateIcon();
    EXPECT_NE(stacked, icon);
    double highest = 0;
    for (const auto& p : paths(stacked, true)) {
        const VQRect r = p->path()->boundingRectangle();
        highest = std::max(highest, r.y + r.height);
    }
    // Three stacked bars end at 30, moved up half a point for thin outlines.
    const double V = std::clamp(command->outlineWidth(), 0.0, 3.0);
    // The outline width is first limited to 0 to 3. A width of 1 gives 30.5 and a width of 2 gives
    // 30, while a width of 5 counts as 3 and gives 30.5 again.
    EXPECT_NEAR(highest, (V > 0 && V <= 1) || V == 3 ? 30.5 : 30, 1e-9);
}

TEST(SimpleBarsLabelAlignment, TheTextGrowsFromTheAnchorInDirectionE) {
    struct Case {
        bool alongX;
        int32_t rotation;
        int e;
        std::pair<int, int> alignment;
    };
    // The pair holds the horizontal and then the vertical alignment. For bars along x with
    // unturned text, e = 1 gives {2, 2}: centred sideways and growing up. With rotation 2 the same
    // growth has to come from the horizontal alignment, {0, 1}.
    const Case cases[] = {
        {true, 1, 1, {2, 2}},  {true, 1, -1, {2, 0}},  {true, 2, 1, {0, 1}},  {true, 3, 1, {1, 1}},
        {true, 2, -1, {1, 1}}, {false, 1, 1, {0, 1}}, {false, 1, -1, {1, 1}}, {false, 3, 1, {2, 2}},
        {false, 2, 1, {2, 0}}, {false, 2, -1, {2, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KRBarLabelAlignment(c.alongX, c.rotation, c.e), c.alignment)
            << c.alongX << " " << c.rotation << " " << c.e;
    // With e = 0 the text has no direction to grow in and is centred on the anchor both ways.
    EXPECT_EQ(KRBarLabelAlignment(true, 2, 0), (std::pair<int, int>{2, 1}));
}

TEST_F(SimpleBarsDrawing, ChartsExportAsSVGThatRendersLikeTheirReferences) {
    views_test::requireTool("/usr/bin/rsvg-convert");
    struct Chart {
        const char* name;
        int32_t barType, style;
    };
    // Three rows with errors on the middle one and labels on the last, so each picture covers
    // fills, error bars and labels together.
    bars({{"3", "1.5", "4.5", "2", "1"}, {"1", "2.5", "1", "3", "2"}, {"2", "1", "0.5", "1", "2.5"}});
    row(1).positiveError().setSelectionRecordUndo(numbers("e", {"0.5", "0.3", "1", "0.2", "0.4"}), false);
    row(2).label().setSelectionRecordUndo(texts("l", {"A", "B", "C", "D", "E"}), false);
    // The gap of 0.05 shows in both families: at a combined width of 0.9, side-by-side bars become
    // (0.9 - 0.1) / 3 wide and stacked columns shift by 0.05 per row.
    command->betweenBars().setNumberStringRecordUndo("0.05", false);
    for (const Chart chart : {Chart{"stacked-solid.png", 2, KRSimpleBarsCommand::kSolid},
                              Chart{"side-by-side-pattern.png", 1, KRSimpleBarsCommand::kPattern},
                              Chart{"areas-gradient.png", 5, KRSimpleBarsCommand::kGradient},
                              Chart{"along-y-noise.png", 12, KRSimpleBarsCommand::kNoise}}) {
        SCOPED_TRACE(chart.name);
        type(chart.barType);
        command->style().setTagRecordUndo(chart.style, false);
        command_test::compareChartWithReference(*graph, "simplebars", chart.name, "AMBREL_WRITE_SIMPLEBARS_REFERENCES");
    }
}

}  // namespace

namespace {

// The fuzz seeds, read as a stored graph of a document with three columns and exported.
TEST_F(SimpleBarsDrawing, StoredGraphsOfOldAndDamagedListsReadAndDraw) {
    // The column names and their kinds are what the stored rows can refer to, so they must exist
    // before a graph is read.
    numbers("a", {"1", "2", "-3"}), numbers("b", {"0.5", "", "2"}), texts("c", {"x", "y", "z"});
    const auto seeds = ambrel_test::dataDir().parent_path().parent_path() / "fuzz" / "corpus" / "graph_fuzz";
    for (const char* name : {"simplebars-old-styles.plist", "simplebars-types.plist", "simplebars-wrong-kinds.plist"}) {
        SCOPED_TRACE(name);
        const std::optional<platform::PropertyList> stored = platform::PropertyListCodec::readFile(seeds / name);
        ASSERT_TRUE(stored);
        auto read = doc.addGraph();
        read->fillFromPropertyList(*stored, std::nullopt);
        // Counting the commands keeps the loop from passing without having checked one, should a
        // damaged list lose its bars on reading.
        int64_t found = 0;
        for (const auto& c : read->commandList())
            if (auto bars = std::dynamic_pointer_cast<KRSimpleBarsCommand>(c)) {
                ++found;
                EXPECT_GE(bars->rows().size(), 1u) << "never without a bar row";
                // The combined width must lie above -1 and at most at 50. A value that is not a
                // number fails both comparisons.
                EXPECT_GT(bars->combineWidthValue() + 1, 0);
                EXPECT_LE(bars->combineWidthValue(), 50);
            }
        EXPECT_GT(found, 0);
        KRGraphExporter exporter(KRGraphExportSource::ofGraph(read.get(), KRSize{300, 200}));
        EXPECT_TRUE(exporter.svgData());
    }
    auto old = doc.addGraph();
    // The loop above has already asserted that this file can be read, so the result is used
    // directly.
    old->fillFromPropertyList(*platform::PropertyListCodec::readFile(seeds / "simplebars-old-styles.plist"), std::nullopt);
    std::vector<int32_t> styles;
    for (const auto& c : old->commandList())
        if (auto bars = std::dynamic_pointer_cast<KRSimpleBarsCommand>(c)) styles.push_back(bars->styleTag());
    // The tags are in command order, so this also checks that none of the seven commands is lost
    // or moved.
    EXPECT_EQ(styles, (std::vector<int32_t>{20, 20, 20, 30, 30, 30, 3}));
}

}  // namespace
