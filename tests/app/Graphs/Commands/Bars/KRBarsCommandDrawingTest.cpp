// Drawing the bars command: nothing without a cache, error bars with their
// caps by style and size and cut at the region, labels by placement and
// direction, the sign fill, the magnifier's redraw and a whole graph
// exported as SVG, rendered by rsvg-convert and compared with a reference
// picture checked by eye once (AMBREL_WRITE_BARS_REFERENCES=1 writes it again).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/Graphs/Commands/Shared/KRBarDrawingPieces.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Bars/KRBarsCommand_HighQuality.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "tests/app/Graphs/Commands/Bars/KRBarsCommandTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace {

using namespace bars_test;

// Helpers that reduce a drawing to plain point lists, so that a test can compare it with
// coordinates worked out by hand. The windows used here map their ranges onto a square of 100
// points: with x from 0 to 4, x = 1 lies at 25.
struct BarsDrawing : BarsFixture {
    // Only the error bars draw paths.
    void errorBarsOnly() {
        // Fill style 1 and line type 1 draw nothing, so every path left in the drawing belongs to
        // an error bar.
        command->fill().fillStyle().setTagRecordUndo(1, false);
        command->lineStyle().lineTypeController()->setTagRecordUndo(1, false);
    }
    // Collects the loops of all path leaves in the order they are drawn. That order matters,
    // because samePieces compares by index.
    std::vector<std::vector<_Point2D>> pieces(const std::shared_ptr<VQDrawingGroup>& drawing) {
        std::vector<std::vector<_Point2D>> out;
        for (const auto& leaf : all<VQDrawingPathFromObj>(drawing))
            for (const auto& loop : loopsOf(leaf)) out.push_back(loop);
        return out;
    }
};

// Strict about order: the same pieces in another sequence, or a line with its two ends swapped,
// count as different. The size checks come first so that the indexing below stays in range.
bool samePieces(std::vector<std::vector<_Point2D>> a, std::vector<std::vector<_Point2D>> b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return false;
        for (size_t j = 0; j < a[i].size(); ++j)
            if (std::fabs(a[i][j].x - b[i][j].x) > 1e-9 || std::fabs(a[i][j].y - b[i][j].y) > 1e-9) return false;
    }
    return true;
}

TEST_F(BarsDrawing, NoInformationOrNoCacheDrawsNothing) {
    EXPECT_FALSE(draw(nullptr));
    EXPECT_FALSE(draw(window(0, 4, 0, 10))) << "no columns, no outline";
    bars({"1"}, {"5"});
    EXPECT_TRUE(draw(window(0, 4, 0, 10)));
    // The bar is still there and was drawn a moment ago, so the missing drawing can only come from
    // the empty flag.
    auto empty = window(0, 4, 0, 10);
    empty->setIsEmpty(true);
    EXPECT_FALSE(draw(empty)) << "an empty information";
}

// Expected pieces are listed as the lower cap, the upper cap, then the stem. For value 5 and error
// 1 the ends are 4 and 6, at 40 and 60 points; a cap of half-length 12 runs from 25 - 12 = 13 to
// 25 + 12 = 37. With error 10 the ends, -5 and 15, are cut to 0 and 100 and lose their caps.
TEST_F(BarsDrawing, ErrorBarsHaveCapsByStyleAndSizeAndStopAtTheRegion) {
    struct Case {
        const char* what;
        int32_t style;
        const char* size;
        const char* error;
        std::vector<std::vector<_Point2D>> pieces;
    };
    // The bar at x = 1 (25 points) with value 5 (50 points); 10 points per unit of y.
    const Case cases[] = {
        {"style 3, size 4: caps of half-length 12", 3, "4", "1",
         {{{13, 40}, {37, 40}}, {{13, 60}, {37, 60}}, {{25, 40}, {25, 60}}}},
        {"style 2, size 1: caps of half-length 3", 2, "1", "1",
         {{{22, 40}, {28, 40}}, {{22, 60}, {28, 60}}, {{25, 40}, {25, 60}}}},
        {"style 5: no caps", 5, "1", "1", {{{25, 40}, {25, 60}}}},
        {"ends beyond the region: to its edges without caps", 2, "1", "10", {{{25, 0}, {25, 100}}}},
        {"no error: two caps at the value", 2, "1", "0", {{{22, 50}, {28, 50}}, {{22, 50}, {28, 50}}}},
        {"no error and no caps: nothing", 5, "1", "0", {}},
    };
    bars({"1"}, {"5"});
    errorBarsOnly();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        command->positiveError().setSelectionRecordUndo(numbers("e", {c.error}), false);
        command->errorStyle().setTagRecordUndo(c.style, false);
        command->errorBarSize().setNumberStringRecordUndo(c.size, false);
        EXPECT_TRUE(samePieces(pieces(draw(window(0, 4, 0, 10))), c.pieces));
    }
    command->errorStyle().setTagRecordUndo(1, false);
    EXPECT_TRUE(pieces(draw(window(0, 4, 0, 10))).empty()) << "style 1 draws no error bars";
    EXPECT_EQ(KRBarsCommand::capHalfLength(7, 1), 4) << "any other style: caps of 4 units";
    // The width is held between 0.5 and 300 whatever number is typed: -3 gives the lower bound and
    // 1000 the upper one.
    command->errorBarSize().setNumberStringRecordUndo("-3", false);
    EXPECT_EQ(command->errorLineWidth(), 0.5);
    command->errorBarSize().setNumberStringRecordUndo("1000", false);
    EXPECT_EQ(command->errorLineWidth(), 300);
}

// The one label node of a drawing.
std::shared_ptr<VQDrawingExpressionText> onlyLabel(const std::shared_ptr<VQDrawingGroup>& drawing) {
    // Null for several labels as well as for none, so the ASSERT_TRUE in a caller catches a label
    // drawn twice.
    auto labels = all<VQDrawingExpressionText>(drawing);
    return labels.size() == 1 ? labels[0] : nullptr;
}

TEST_F(BarsDrawing, LabelsStandByPlacementAndTheDirectionOfTheBar) {
    command->lineStyle().lineTypeController()->setTagRecordUndo(1, false);  // no outline: the offset is the font's
    bars({"1"}, {"5"});
    command->labels().setSelectionRecordUndo(texts("l", {"five"}), false);
    // The distance between label and bar end grows with the font: a fifth of its size, in points.
    const double o = 0.2 * command->fontStyle().fontSize();
    struct Case {
        int32_t placement;
        double y;
        int vertical;
    };
    // Bars along x from 0 to 5 (50 points): outside the start, the middle, past the end, inside the end.
    for (const Case c : {Case{1, -o, 0}, Case{2, 25, 1}, Case{3, 50 + o, 2}, Case{4, 50 - o, 0}}) {
        command->labelPlacement().setTagRecordUndo(c.placement, false);
        // The y range begins at -1, so the bar's base lies at 10 points and a label below it has
        // room. The table counts y from the base, hence the 10 added below; placement 3 stands at
        // 50 + o + 10.
        auto label = onlyLabel(draw(window(0, 4, -1, 9)));
        ASSERT_TRUE(label) << c.placement;
        EXPECT_NEAR(label->whereToDraw().y, c.y + 10, 1e-9) << c.placement;
        EXPECT_NEAR(label->whereToDraw().x, 25, 1e-9);
        EXPECT_EQ(label->alignment(), 2) << "centred";
        EXPECT_EQ(label->vAlignment(), c.vertical) << c.placement;
    }

    // A horizontal bar from 3 down to 1, past its end: left of it, right-aligned.
    command->barTypeMenu().setTagRecordUndo(11, false);
    // The bar now runs from 3 down to 1, so past its end means towards smaller x. The window gives
    // 25 points to a unit, which puts the end at 25 and the label at 25 - o.
    command->fromValue().setNumberStringRecordUndo("3", false);
    command->values().setSelectionRecordUndo(numbers("one", {"1"}), false);
    command->labelPlacement().setTagRecordUndo(3, false);
    auto label = onlyLabel(draw(window(0, 4, 0, 4)));
    ASSERT_TRUE(label);
    EXPECT_NEAR(label->whereToDraw().x, 25 - o, 1e-9);
    EXPECT_EQ(label->alignment(), 1);
    EXPECT_EQ(label->vAlignment(), 1);
}

TEST_F(BarsDrawing, TheLabelAlignmentTable) {
    using P = std::pair<int, int>;
    // (along x, rotation tag, shift sign) -> (horizontal, vertical)
    EXPECT_EQ(KRBarLabelAlignment(true, 1, 1), P(2, 2));
    // The shift sign turns the alignment over: with the same rotation, 1 gives vertical 2 and -1
    // gives vertical 0. These are the pairs seen above for a label past the end and one outside
    // the start.
    EXPECT_EQ(KRBarLabelAlignment(true, 1, -1), P(2, 0));
    EXPECT_EQ(KRBarLabelAlignment(true, 2, 1), P(0, 1));
    EXPECT_EQ(KRBarLabelAlignment(true, 3, 1), P(1, 1));
    EXPECT_EQ(KRBarLabelAlignment(false, 1, 1), P(0, 1));
    EXPECT_EQ(KRBarLabelAlignment(false, 2, -1), P(2, 2));
    EXPECT_EQ(KRBarLabelAlignment(false, 3, -1), P(2, 0));
    EXPECT_EQ(KRBarLabelAlignment(false, 3, 0), P(2, 1)) << "the middle has no shift";
}

TEST_F(BarsDrawing, ATransparentNegativeColourFillsOnlyThePositiveBars) {
    bars({"1", "2"}, {"3", "-2"});
    command->lineStyle().lineTypeController()->setTagRecordUndo(1, false);
    command->fill().fillStyle().setTagRecordUndo(KRBarsCommand::kFillNegPos, false);
    // An alpha of 0 must leave the negative fill out altogether, not add an invisible path. With
    // the outline off, the count of fills is then exactly one.
    command->negativeColor().setColorRecordUndo(VQColor::rgb(1, 0, 0, 0), false);
    auto drawing = draw(window(0, 3, -3, 4));
    ASSERT_TRUE(drawing);
    const auto fills = all<VQDrawingPathFromObj>(drawing);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_TRUE(fills[0]->fillsCurve());
    // Zero lies at 3/7 of the height, about 42.9 points. The remaining fill must not reach below
    // it, which tells the positive bar from the negative one.
    EXPECT_GT(fills[0]->path()->boundingRectangle().y, window(0, 3, -3, 4)->transformY(0) - 1e-9) << "the positive bar";
    EXPECT_FALSE(drawing->higherQualityCallback()) << "no magnified redraw of sign fills";
    EXPECT_FALSE(command->filledGraphic());
}

// The normal drawing carries a callback that draws the bars again at a larger scale. The test
// follows it from the first drawing, which has a fill and an outline, to the magnified group,
// where both must appear again together with the labels.
TEST_F(BarsDrawing, TheMagnifierRedrawsOutlineFillAndLabels) {
    bars({"1", "2"}, {"3", "4"});
    command->labels().setSelectionRecordUndo(texts("l", {"a", "b"}), false);
    auto drawing = draw(window(0, 3, 0, 5));
    ASSERT_TRUE(drawing);
    ASSERT_TRUE(command->filledGraphic());
    ASSERT_EQ(all<VQDrawingPathFromObj>(drawing).size(), 2u);
    auto redraw = std::dynamic_pointer_cast<const KRBarsCommand_HighQuality>(drawing->higherQualityCallback());
    ASSERT_TRUE(redraw);
    // Scaling by 2 about (50, 50) sends a coordinate p to 2p - 50; the last argument is the
    // visible rectangle.
    auto magnified = std::dynamic_pointer_cast<VQDrawingGroup>(redraw->scaleBy(2, {50, 50}, {50, 50}, VQRect{0, 0, 100, 100}));
    ASSERT_TRUE(magnified);
    const auto paths = all<VQDrawingPathFromObj>(magnified);
    // The fill comes before the outline, so the outline lies on top; the indexes used below depend
    // on this order.
    ASSERT_EQ(paths.size(), 2u) << "the fill and the outline";
    EXPECT_TRUE(paths[0]->fillsCurve());
    // The first bar's top at y = 3 (60 points) lands at (60 - 50)·2 + 50 = 70.
    EXPECT_NEAR(paths[1]->path()->boundingRectangle().y + paths[1]->path()->boundingRectangle().height, 80 * 2 - 50, 1e-6);
    EXPECT_EQ(all<VQDrawingExpressionText>(magnified).size(), 2u);
    // A visible rectangle far from the bars gives an empty group, not null, so a caller can still
    // use the result.
    auto outside = std::dynamic_pointer_cast<VQDrawingGroup>(redraw->scaleBy(2, {50, 50}, {50, 50}, VQRect{500, 500, 10, 10}));
    ASSERT_TRUE(outside);
    EXPECT_TRUE(outside->children().empty()) << "nothing visible";
}


TEST_F(BarsDrawing, AChartExportsAsSVGThatRendersLikeItsReference) {
    views_test::requireTool("/usr/bin/rsvg-convert");
    struct Chart {
        const char* name;
        int32_t barType, fill;
    };
    // The three charts share one command, so each turn sets every setting the charts differ in.
    // They cover upright bars, bar type 2 with fills by sign, and bars along y.
    for (const Chart chart : {Chart{"bars-errors-labels.png", 1, 2}, Chart{"stairs-sign-fill.png", 2, KRBarsCommand::kFillNegPos},
                              Chart{"bars-along-y.png", 11, 2}}) {
        SCOPED_TRACE(chart.name);
        // The second value is negative, so the pictures also show a bar, its error bar and its
        // label on the other side of zero.
        bars({"1", "2", "3", "4", "5"}, {"3", "-1.5", "4.5", "2", "1"});
        command->positiveError().setSelectionRecordUndo(numbers("e", {"0.5", "0.3", "1", "0.2", "0.4"}), false);
        command->errorStyle().setTagRecordUndo(3, false);
        command->labels().setSelectionRecordUndo(texts("l", {"A", "B", "C", "D", "E"}), false);
        command->barTypeMenu().setTagRecordUndo(chart.barType, false);
        command->fill().fillStyle().setTagRecordUndo(chart.fill, false);
        command->fill().fillColor().setColorRecordUndo(VQColor::rgb(0.2, 0.4, 0.9), false);
        // The positive colour shows only with the fill by sign, and the fill colour only in the
        // other two charts; both are set every time so that a picture does not rest on default
        // colours.
        command->positiveColor().setColorRecordUndo(VQColor::rgb(0.1, 0.6, 0.2), false);

        compareChartWithReference(*graph, "bars", chart.name, "AMBREL_WRITE_BARS_REFERENCES");
    }
}

}  // namespace
