// The bars command's value cache read from columns: text positions, the
// row-number column as values, the reuse test, the ranges with and without
// error bars, the colour-scheme and colour-ramp fills, and the crop path.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRMenuInputController.h"

#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRColorSchemeSingleLine.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "tests/app/Graphs/Commands/Bars/KRBarsCommandTestSupport.h"

namespace {

using namespace bars_test;

// Adds nothing to the shared fixture; its name groups the tests of the cache. Columns and menus
// are set directly on the command, and the built geometry and plots are read only after update()
// has run.
struct BarsCache : BarsFixture {};

// Text cannot be a coordinate, so the three names stand at 1, 2 and 3, the row index plus one. The
// centre is taken as the middle of the left and right edges, which keeps the check free of the bar
// width.
TEST_F(BarsCache, ATextPositionPlacesTheBarsAtTheRowNumbers) {
    command->position().setSelectionRecordUndo(texts("names", {"a", "b", "c"}), false);
    command->values().setSelectionRecordUndo(numbers("v", {"3", "1", "2"}), false);
    update();
    const KRBarsGeometry& g = command->geometry();
    ASSERT_EQ(g.left.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR((g.left[i] + g.right[i]) / 2, double(i + 1), 1e-12);
    EXPECT_TRUE(command->xIsCategories());
    EXPECT_FALSE(command->yIsCategories());
    // Bar type 11 turns the bars, so the categories move from x to y. No update() follows: the two
    // answers must be right as soon as the menu changes.
    command->barTypeMenu().setTagRecordUndo(11, false);
    EXPECT_TRUE(command->yIsCategories()) << "locations along y";
    EXPECT_FALSE(command->xIsCategories());
}

TEST_F(BarsCache, NoBarsWithoutBothColumnsOrWithRowNumbersAsValues) {
    update();
    EXPECT_FALSE(command->cachedPlot());
    EXPECT_FALSE(command->requiresXFloatAxis());
    EXPECT_FALSE(command->domainRangeXLinearYLinear(true, true).couldBeFound);
    command->position().setSelectionRecordUndo(numbers("x", {"1", "2"}), false);
    // Column number 0 selects the row-number column. It gives no plot as values even though the
    // position column is set, whereas a real values column at the same positions does.
    command->values().setSelectionRecordUndo(0, false);
    update();
    EXPECT_FALSE(command->cachedPlot()) << "the row-number column as values";
    command->values().setSelectionRecordUndo(numbers("v", {"5", "6"}), false);
    update();
    ASSERT_TRUE(command->cachedPlot());
    EXPECT_TRUE(command->requiresYFloatAxis());
}

// A new bar command with only its values chosen draws them at the row
// numbers; without values its row says what it needs.
TEST_F(BarsCache, ValuesAloneDrawAtTheRowNumbersAndNoValuesSaysWhy) {
    update();
    EXPECT_FALSE(command->cachedPlot());
    // The explanation exists only while there is nothing to draw; once a values column gives a
    // plot it is nullopt again.
    EXPECT_EQ(command->errorExplanation(), std::optional<std::string>("Choose a column for Values"));
    command->values().setSelectionRecordUndo(numbers("v", {"3", "1", "2"}), false);
    update();
    ASSERT_TRUE(command->cachedPlot());
    EXPECT_EQ(command->errorExplanation(), std::nullopt);
    const KRBarsGeometry& g = command->geometry();
    ASSERT_EQ(g.left.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR((g.left[i] + g.right[i]) / 2, double(i + 1), 1e-12) << i;
}

// An error column the user picks while the style draws no error bars
// turns them on; a style chosen before is kept.
TEST_F(BarsCache, ChoosingAnErrorColumnDrawsTheErrorBars) {
    bars({"1", "2"}, {"3", "4"});
    EXPECT_EQ(command->errorStyle().whichTagSelected(), 1);  // "No Error"
    // Setting the column does not by itself change the style, as the range test further down
    // relies on. The userSelectedANewColumn call, which reports the user's choice, is what moves
    // it from 1 to 3.
    command->positiveError().setSelectionRecordUndo(numbers("e", {"0.5", "0.5"}), false);
    command->userSelectedANewColumn(command->positiveError());
    EXPECT_EQ(command->errorStyle().whichTagSelected(), 3);  // "Medium Caps"
    command->errorStyle().setTagRecordUndo(5, false);
    command->negativeError().setSelectionRecordUndo(numbers("n", {"0.1", "0.1"}), false);
    command->userSelectedANewColumn(command->negativeError());
    EXPECT_EQ(command->errorStyle().whichTagSelected(), 5);
    // Another column, or none, leaves the style alone.
    command->errorStyle().setTagRecordUndo(1, false);
    // The style went back to 1 first, because at 5 it would be kept anyway and the check would
    // show nothing. From 1, only an error column may turn the bars on.
    command->labels().setSelectionRecordUndo(0, false);
    command->userSelectedANewColumn(command->labels());
    EXPECT_EQ(command->errorStyle().whichTagSelected(), 1);
}

TEST_F(BarsCache, OnlyANewLabelColumnRedrawsWithoutRebuilding) {
    bars({"1", "2"}, {"3", "4"});
    update();
    // The first update() has filled the cache, so the count from here on rises only when the cache
    // is built again. A repeated update() with the same settings must reuse it.
    const int64_t rebuilds = command->rebuilds();
    update();
    EXPECT_EQ(command->rebuilds(), rebuilds) << "nothing changed";
    // A new label column leaves the geometry valid but not the picture: the rebuild count stays
    // while the change count rises.
    const int32_t drawn = command->changeCount();
    command->labels().setSelectionRecordUndo(texts("l", {"p", "q"}), false);
    update();
    EXPECT_EQ(command->rebuilds(), rebuilds);
    EXPECT_GT(command->changeCount(), drawn);
    update(true, false);
    EXPECT_EQ(command->rebuilds(), rebuilds + 1) << "an axis kind";
}

// Bars start at 0 and reach 3 and 4. With errors of 1 and 2 their tops are 3 + 1 = 4 and 4 + 2 =
// 6, so the maximum goes from 4 to 6 once error bars are drawn.
TEST_F(BarsCache, TheRangesJoinTheErrorBarsWhileTheyAreDrawn) {
    bars({"1", "2"}, {"3", "4"});
    command->positiveError().setSelectionRecordUndo(numbers("e", {"1", "2"}), false);
    update();
    VQBoundingRange y = command->valueRangeXLinearYLinear(true, true);
    EXPECT_EQ(y.minR, 0);
    EXPECT_EQ(y.maxR, 4) << "Error Style 1 draws no error bars";
    command->errorStyle().setTagRecordUndo(2, false);
    // Read without another update(): the range must follow the error style at once, not the style
    // in force when the cache was built.
    y = command->valueRangeXLinearYLinear(true, true);
    EXPECT_EQ(y.maxR, 6);
    const VQBoundingRange x = command->domainRangeXLinearYLinear(true, true);
    // Positions 1 and 2 are one apart and each bar reaches 0.45 to either side: 1 - 0.45 = 0.55
    // and 2 + 0.45 = 2.45.
    EXPECT_NEAR(x.minR, 0.55, 1e-12);
    EXPECT_NEAR(x.maxR, 2.45, 1e-12);

    command->barTypeMenu().setTagRecordUndo(11, false);
    update();
    EXPECT_EQ(command->domainRangeXLinearYLinear(true, true).maxR, 6) << "values along x";
    EXPECT_NEAR(command->valueRangeXLinearYLinear(true, true).maxR, 2.45, 1e-12);
}

TEST_F(BarsCache, AMaskLeavesRowsOut) {
    bars({"1", "2", "3"}, {"3", "4", "5"});
    const int64_t keep = numbers("keep", {"1", "0", "1"});
    command->mask().maskColumn().setSelectionRecordUndo(keep, false);
    command->mask().firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    update();
    // barRow holds zero-based table rows, not bar indexes. The flags 1, 0, 1 drop the middle row,
    // so the second bar still points to row 2.
    EXPECT_EQ(command->geometry().barRow, (std::vector<int32_t>{0, 2}));
}

TEST_F(BarsCache, ColourSchemesAndRampsSplitTheFills) {
    bars({"1", "2", "3"}, {"3", "4", "5"});
    const int64_t c = numbers("c", {"1", "2", "9"});
    command->colorFrom().setSelectionRecordUndo(c, false);
    command->fill().fillStyle().setTagRecordUndo(KRBarsCommand::kFillColorScheme, false);
    KRColorScheme::Ptr scheme = KRColorScheme::createColorSchemeFor(&doc);
    while (scheme->numberOfLines() < 2) scheme->addLineAfter(nullptr);
    for (int i = 0; i < 2; ++i) {
        scheme->allLines()[size_t(i)]->type().setTagRecordUndo(1, false);
        scheme->allLines()[size_t(i)]->value().setNumberStringRecordUndo(std::to_string(i + 1), false);
    }
    command->colorScheme().setVariableRecordUndo(scheme.get(), false);
    update();
    ASSERT_EQ(command->closedPlotByColorNumber().size(), 2u);
    EXPECT_EQ(command->closedPlotByColorNumber()[0]->numberOfSegments(), 1);
    EXPECT_EQ(command->closedPlotByColorNumber()[1]->numberOfSegments(), 1);
    EXPECT_EQ(command->cachedPlot()->numberOfSegments(), 3) << "the unmatched bar keeps its outline";
    // With a scheme the fill is split into one closed plot per line, and the single closed plot is
    // absent; the crop path is then absent too.
    EXPECT_FALSE(command->cachedClosedPlot());
    EXPECT_FALSE(command->computeCroppingPathForScale(window(0, 4, 0, 6))) << "colour fills crop nothing";

    KRColorRampVariable::Ptr ramp = KRColorRampVariable::createColorRampFor(&doc);
    command->colorScheme().setVariableRecordUndo(ramp.get(), false);
    update();
    ASSERT_EQ(command->closedPlotsForEachLocation().size(), 3u);
    // A ramp keeps one pair per bar, the colour value first. The third pair holds 9 as read from
    // the column, and the plots per scheme line are emptied.
    EXPECT_EQ(command->closedPlotsForEachLocation()[2].first, 9);
    EXPECT_TRUE(command->closedPlotByColorNumber().empty());

    // The colour column and the ramp stay selected; the fill style alone decides, so style 2
    // brings back one closed plot of all three bars and with it the crop path.
    command->fill().fillStyle().setTagRecordUndo(2, false);
    update();
    ASSERT_TRUE(command->cachedClosedPlot());
    EXPECT_EQ(command->cachedClosedPlot()->numberOfSegments(), 3);
    EXPECT_TRUE(command->computeCroppingPathForScale(window(0, 4, 0, 6)));
}

}  // namespace
