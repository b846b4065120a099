/*
 * Draws small line plots at a known scale and checks what they answer to clicks, hovering, dragged
 * positions and slider moves. Hit tests work from the drawing information the plot was last given,
 * so a plot is drawn before it is clicked and drawn again after its geometry changes. The hover
 * and snapping calls get their scale as an argument instead. Answers come as property lists
 * holding the rows hit, the closest position and the texts to show, and selecting a clicked row
 * also reads the graph's last click and writes to the document's columns.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotCommandTestSupport.h"

using platform::PropertyList;
using plot_test::linearInfo;
using plot_test::PlotFixture;
using Texts = std::vector<std::string>;

namespace {

// Data [0, 4] × [0, 4] on 400 × 300: x drawn at 100·x, y at 75·y.
struct Clicks : PlotFixture {
    std::shared_ptr<KRPlotCommand> drawn(const Texts& x, const Texts& y) {
        auto p = plotOf(doc.addNumbers(x), doc.addNumbers(y));
        return draw(p);
    }
    // The information is set before the drawing is computed, and both steps are needed before a
    // hit test. The drawing itself is dropped; what counts is the state it leaves in the plot.
    std::shared_ptr<KRPlotCommand> draw(const std::shared_ptr<KRPlotCommand>& p) {
        p->setLastInfo(info);
        p->computeDrawingObjectForScale(1, *info);
        return p;
    }
    // A missing key reads as false, so the expectations do not tell an absent entry from a stored
    // false.
    static bool flag(const PropertyList& hit, const char* key) { return hit.get(key) && hit.get(key)->asBool(); }
    std::shared_ptr<VQ1DAdezDrawingInfo> info = linearInfo(0, 4, 0, 4);
};

}  // namespace

TEST_F(Clicks, NothingIsHitBeforeTheFirstDrawingOrOutsideTheGraphRegion) {
    auto p = plotOf(doc.addNumbers(Texts{"1", "2"}), doc.addNumbers(Texts{"1", "2"}));
    // The same click misses here and hits two lines on, so the missing drawing is the only
    // possible reason for the miss.
    EXPECT_FALSE(p->performHitTestFindPointInfo({100, 75}, true));
    draw(p);
    EXPECT_TRUE(p->performHitTestFindPointInfo({100, 75}, true));
    EXPECT_FALSE(p->performHitTestFindPointInfo({-1, 75}, true));
    EXPECT_FALSE(p->hitTestEventExtraDataHitInfo({-1, 75}, {}, {}, nullptr));
}

TEST_F(Clicks, AMarkerIsHitOnlyStrictlyInsideTheClickBox) {
    auto p = plotOf(doc.addNumbers(Texts{"1", "3"}), doc.addNumbers(Texts{"1", "1"}));
    // Line type 1 draws no line. With a line the click at (150, 75) would hit it, since both rows
    // lie at y = 75.
    p->lineStyle().lineTypeController()->setTagRecordUndo(1, false);
    draw(p);
    // The marker stands at (100, 75) and the box reaches 4 units each way with its edge left out:
    // 103.9 hits, while 104 and 75 - 4 = 71 do not.
    struct Case {
        _Point2D click;
        bool hit;
    } cases[] = {{{100, 75}, true}, {{103.9, 75}, true}, {{104, 75}, false}, {{100, 71}, false}, {{150, 75}, false}};
    for (const Case& c : cases) {
        std::optional<PropertyList> hit = p->performHitTestFindPointInfo(c.click, true);
        // A wrong result stops the test here, before the expectations below read an empty
        // optional.
        ASSERT_EQ(hit.has_value(), c.hit) << c.click.x << "," << c.click.y;
        if (!c.hit) continue;
        EXPECT_TRUE(flag(*hit, "Hits a Point"));
        EXPECT_FALSE(flag(*hit, "Hits a Line"));
        EXPECT_EQ(hit->get("Row Index")->asInteger(), 0);
        ASSERT_EQ(hit->get("Points Hit")->size(), 1);
        EXPECT_EQ(hit->get("Points Hit")->at(0)->get("Line")->asString(), "1\t1");
        EXPECT_EQ(hit->get("Points Hit")->at(0)->get("Description")->asString(), "1,1");
    }
}

TEST_F(Clicks, TheLineBetweenMarkersIsHitOnlyWhenDrawnAndGivesTheProjection) {
    auto p = drawn({"1", "3"}, {"1", "1"});
    // The click is 2 units off the line at y = 75. The report gives the foot on the line, (1.5,
    // 1), not the clicked height, and has no row because no marker was hit.
    std::optional<PropertyList> hit = p->performHitTestFindPointInfo({150, 77}, true);
    ASSERT_TRUE(hit);
    EXPECT_FALSE(flag(*hit, "Hits a Point"));
    EXPECT_TRUE(flag(*hit, "Hits a Line"));
    EXPECT_EQ(hit->get("Points Hit")->size(), 0);
    EXPECT_EQ(hit->get("Line Segment")->asInteger(), 0);
    EXPECT_DOUBLE_EQ(hit->get("Closest X")->asReal(), 1.5);
    EXPECT_DOUBLE_EQ(hit->get("Closest Y")->asReal(), 1);
    EXPECT_FALSE(hit->get("Row Index"));
    EXPECT_FALSE(p->performHitTestFindPointInfo({150, 80}, true)) << "5 units away";
    // No new drawing follows: the hit test looks at the line style as it is now.
    p->lineStyle().lineTypeController()->setTagRecordUndo(1, false);
    EXPECT_FALSE(p->performHitTestFindPointInfo({150, 77}, true));
}

TEST_F(Clicks, AClickBeyondTheEndOfARowPairReportsThatEnd) {
    // Steps from (1, 1) to (3, 3): the drawn line runs along the step, the
    // projection on the rows' straight pair falls before its start (up first)
    // or past its end (across first).
    struct Case {
        int stepType;
        _Point2D click;
        double x, y;
    } cases[] = {{2, {96.1, 79.5}, 1, 1}, {1, {303.9, 220.5}, 3, 3}};
    for (const Case& c : cases) {
        auto p = plotOf(doc.addNumbers(Texts{"1", "3"}), doc.addNumbers(Texts{"1", "3"}));
        p->lineType().setTagRecordUndo(3, false);
        p->stepType().setTagRecordUndo(c.stepType, false);
        draw(p);
        std::optional<PropertyList> hit = p->performHitTestFindPointInfo(c.click, true);
        ASSERT_TRUE(hit) << c.stepType;
        EXPECT_FALSE(flag(*hit, "Hits a Point"));
        EXPECT_TRUE(flag(*hit, "Hits a Line"));
        EXPECT_EQ(hit->get("Line Segment")->asInteger(), 0);
        EXPECT_DOUBLE_EQ(hit->get("Closest X")->asReal(), c.x) << c.stepType;
        EXPECT_DOUBLE_EQ(hit->get("Closest Y")->asReal(), c.y) << c.stepType;
    }
}

TEST_F(Clicks, OfTwoRowsAtTheSameDistanceTheEarlierWins) {
    auto p = plotOf(doc.addNumbers(Texts{"0.98", "1.02"}), doc.addNumbers(Texts{"1", "1"}));
    // With a line the scan of the segment ends once the line is hit too.
    p->lineStyle().lineTypeController()->setTagRecordUndo(1, false);
    draw(p);
    // The markers are drawn at 98 and 102, both 2 units from the click. Both are listed in row
    // order, and the first also supplies the row index and the closest position.
    std::optional<PropertyList> hit = p->performHitTestFindPointInfo({100, 75}, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->get("Row Index")->asInteger(), 0);
    EXPECT_DOUBLE_EQ(hit->get("Closest X")->asReal(), 0.98);
    ASSERT_EQ(hit->get("Points Hit")->size(), 2);
    EXPECT_EQ(hit->get("Points Hit")->at(1)->get("Line")->asString(), "1.02\t1");
}

TEST_F(Clicks, ASplineIsHitAlongXButNeverAlongY) {
    auto p = plotOf(doc.addNumbers(Texts{"1", "2", "3"}), doc.addNumbers(Texts{"1", "2.5", "3"}));
    p->lineType().setTagRecordUndo(2, false);
    draw(p);
    ASSERT_TRUE(p->cachedSecondDerivatives());
    // The height is taken from the plot's own curve, so the click below lies 1 unit above the
    // spline whatever its exact shape. The straight line between the rows would pass x = 1.5 at
    // 1.75.
    const double y = p->plotValueAtXLocation(1.5);
    ASSERT_TRUE(std::isfinite(y));
    EXPECT_GT(y, 1.8) << "the spline bulges above the straight line";
    std::optional<PropertyList> hit = p->performHitTestFindPointInfo({150, 75 * y + 1}, false);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(flag(*hit, "Hits a Line"));
    EXPECT_TRUE(p->performHitTestFindPointInfo({200, 187.5}, false)) << "a point of the spline";

    // With this fill method the second derivatives are still computed, yet a click exactly on the
    // middle row, drawn at (200, 187.5), no longer hits.
    p->fillMethod().setTagRecordUndo(10, false);
    draw(p);
    ASSERT_TRUE(p->cachedSecondDerivatives());
    EXPECT_FALSE(p->performHitTestFindPointInfo({200, 187.5}, false));
}

TEST_F(Clicks, AnOffsetPlotIsHitAndSelectedAtItsDrawnMarkers) {
    auto p = plotOf(doc.addNumbers(Texts{"1", "2"}), doc.addNumbers(Texts{"1", "2"}));
    p->offset().setPointStringRecordUndo("1,1", false);
    draw(p);
    // Row 0 holds (1, 1) and is drawn at (2, 2), which is (200, 150). The reported position is the
    // shifted one.
    std::optional<PropertyList> hit = p->performHitTestFindPointInfo({200, 150}, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->get("Row Index")->asInteger(), 0);
    EXPECT_DOUBLE_EQ(hit->get("Closest X")->asReal(), 2);
    EXPECT_FALSE(p->performHitTestFindPointInfo({100, 75}, true)) << "the undrawn position";

    // A row selected beforehand shows the difference between adding and replacing: Shift gives 4
    // and 0, the plain click afterwards leaves 1 alone.
    doc.columns.selection = {4};
    // The plot takes the position from the graph and not as an argument, so it has to be set
    // before each selection.
    graph->setLastMouseClickInCoordinates({200, 150});
    p->selectedClickedPoint(true);
    EXPECT_EQ(doc.columns.selection, (std::vector<int64_t>{4, 0})) << "Shift adds to the selection";
    graph->setLastMouseClickInCoordinates({300, 225});
    p->selectedClickedPoint(false);
    EXPECT_EQ(doc.columns.selection, (std::vector<int64_t>{1}));
    EXPECT_EQ(doc.columns.scrolledTo, (std::vector<int64_t>{0, 1})) << "the first selected row is scrolled to";
    // Nothing is drawn near (10, 10). Neither the selection nor the list of scrolled rows may
    // change.
    graph->setLastMouseClickInCoordinates({10, 10});
    p->selectedClickedPoint(false);
    EXPECT_EQ(doc.columns.selection, (std::vector<int64_t>{1})) << "a click on nothing keeps the selection";
    EXPECT_EQ(doc.columns.scrolledTo.size(), 2u);
}

TEST_F(Clicks, ATextColumnOnXStandsAtTheRowNumbers) {
    auto p = plotOf(doc.addTexts(Texts{"a", "b", "c"}), doc.addNumbers(Texts{"1", "1", "1"}));
    draw(p);
    std::optional<PropertyList> hit = p->performHitTestFindPointInfo({200, 75}, true);
    ASSERT_TRUE(hit);
    // The row index counts from 0 while the plotted x counts from 1, so "b" is row index 1 and its
    // line reads 2.
    EXPECT_EQ(hit->get("Row Index")->asInteger(), 1);
    EXPECT_EQ(hit->get("Points Hit")->at(0)->get("Line")->asString(), "2\t1");
}

TEST_F(Clicks, TheHitInfoGetsTheClosestRowAndTheCommonEntries) {
    auto p = drawn({"1", "2"}, {"1", "2"});
    // This local list hides the fixture's drawing information of the same name, which is why the
    // plot is drawn before it is declared.
    PropertyList info = PropertyList::dictionary();
    // The entries are written into the caller's list, and the return value tells whether anything
    // was hit.
    ASSERT_TRUE(p->hitTestEventExtraDataHitInfo({101, 75}, {}, {}, &info));
    EXPECT_EQ(info.get("Row Index")->asInteger(), 0);
    EXPECT_TRUE(info.get("Point")) << "the base's entries";
    EXPECT_TRUE(p->hitTest({101, 75}));
}

TEST_F(Clicks, SliderRangesAndValuesOfTheSizeSettings) {
    auto p = plot();
    auto& bars = *dynamic_cast<KRNumberInputController*>(p->objectWithName("Error Bar Size"));
    auto& size = p->pointSize();
    auto& other = *dynamic_cast<KRNumberInputController*>(p->objectWithName("Sparsify Points Stride"));
    EXPECT_EQ(p->rangeOfSliderFor(bars).minR, 0.25);
    EXPECT_EQ(p->rangeOfSliderFor(bars).maxR, 10);
    EXPECT_EQ(p->rangeOfSliderFor(size).minR, 2);
    EXPECT_EQ(p->rangeOfSliderFor(size).maxR, 40);
    EXPECT_EQ(p->rangeOfSliderFor(other).minR, -20);
    // The range is left at its default, as the expected values follow from the proposed value
    // alone. Bar sizes move in finer steps near zero (0.3 gives 0.25) than further up (4.4 gives
    // 4), marker sizes in whole units, and the stride is passed through unchanged.
    const VQBoundingRange r{};
    struct Case {
        KRNumberInputController* input;
        double proposed, value;
    } cases[] = {{&bars, 0.3, 0.25}, {&bars, 0.5, 0.5}, {&bars, 0.8, 1}, {&bars, 4.4, 4},
                 {&size, 7.6, 8},    {&other, 3.3, 3.3}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(p->valueForSliderForRangeProposedValue(*c.input, r, c.proposed), c.value) << c.proposed;
}

// ---- hover, loupe and snapping ----

TEST_F(Clicks, HoverShowsTheNearestRowAndPrefersTheEarlierOnATie) {
    auto p = drawn({"0.98", "1.02", "3"}, {"1", "1", "3"});
    PropertyList hover = p->hoverInfoForPoint({100, 75}, 60, *info);
    ASSERT_TRUE(hover.isDictionary());
    // Searching backwards from position 0 tests for a prefix, so the digits after "x = " are left
    // open. The row shown to the user counts from 1.
    EXPECT_EQ(hover.get("Info")->asString().rfind("row = 1\nx = ", 0), 0u);
    EXPECT_NEAR(hover.get("Distance")->asReal(), 2, 1e-9);
    EXPECT_EQ(hover.get("Serial")->asString().substr(hover.get("Serial")->asString().size() - 4), " - 0");
    // The nearest marker is 2 units away, so a radius of 1.5 finds none.
    EXPECT_TRUE(p->hoverInfoForPoint({100, 75}, 1.5, *info).isNone()) << "the radius is a strict limit";

    dynamic_cast<KRButtonInputController*>(p->objectWithName("Show in Hover"))->setSelectionRecordUndo(false, false);
    EXPECT_TRUE(p->hoverInfoForPoint({100, 75}, 60, *info).isNone());
}

TEST_F(Clicks, HoverShowsShiftedValuesTextsAndResolvingDigits) {
    auto p = plotOf(doc.addTexts(Texts{"a", "b"}), doc.addNumbers(Texts{"1.23456", "2"}));
    // Only y is shifted. The first row is then drawn at 2.23456 · 75 = 167.592, and the hover text
    // has to show the shifted value, while x keeps the text of its cell.
    p->offset().setPointStringRecordUndo("0,1", false);
    draw(p);
    PropertyList hover = p->hoverInfoForPoint({100, 168}, 60, *info);
    ASSERT_TRUE(hover.isDictionary());
    // 2.23456 drawn at 167.592; the range of 2 × 0.408 units resolves two decimals.
    EXPECT_EQ(hover.get("Info")->asString(), "row = 1\nx = a\ny = 2.23");
    EXPECT_EQ(hover.get("Point")->asString().rfind("{100, 167.59", 0), 0u) << hover.get("Point")->asString();
}

TEST_F(Clicks, HoverNumbersAreWrittenAsTheStyleSheetSays) {
    // Negative values need a window of their own, from -4 to 0. The helper that draws would set
    // the window from 0 to 4, so the two drawing steps are written out here.
    auto below = linearInfo(0, 4, -4, 0);
    auto p = plotOf(doc.addNumbers(Texts{"1", "2"}), doc.addNumbers(Texts{"-1.23456", "-3"}));
    p->setLastInfo(below);
    p->computeDrawingObjectForScale(1, *below);
    graph->styleSettingsCommand()->decimalSeparatorSelector()->setTagRecordUndo(2, false);
    // -1.23456 drawn at 207.408: a decimal comma and the Unicode minus, the
    // digits resolving the range of 2 × 0.592 drawing units.
    PropertyList hover = p->hoverInfoForPoint({100, 208}, 60, *below);
    ASSERT_TRUE(hover.isDictionary());
    EXPECT_EQ(hover.get("Info")->asString(), "row = 1\nx = 1,00\ny = \u22121,23");
}

TEST_F(Clicks, TheLoupeListIsThinnedFrom61Entries) {
    for (int n : {60, 61}) {
        // Each count gets a new document, so no column or plot of the first pass reaches the
        // second.
        plot_test::PlotDocument d;
        auto g = d.addGraph();
        std::vector<double> values;
        for (int i = 0; i < n; ++i) values.push_back(1 + i * 0.01);
        auto p = plot_test::newPlot(g.get());
        const int64_t c = d.addNumbers(values);
        p->setXColumnYColumn(c, c);
        PropertyList all = p->hoverInfoInside(VQRect{0, 0, 400, 300}, 1, *info);
        ASSERT_TRUE(all.isArray());
        // Up to 60 entries are all listed. With 61 every second one is kept, row indexes 0, 2 and
        // so on to 60, which makes 31, and the second entry is therefore row 3.
        EXPECT_EQ(all.size(), n == 60 ? 60 : 31) << n;
        if (n == 61) {
            EXPECT_EQ(all.at(1)->get("Info")->asString().rfind("row = 3\n", 0), 0u);
        }
    }
}

TEST_F(Clicks, ADraggedPositionSnapsToAPlotPointWithin6Units) {
    auto p = drawn({"1", "2", "3"}, {"1", "2", "1"});
    // The limit is measured in drawing units, not in data. On x 0.05 is 5 units and snaps while
    // 0.07 is 7 and does not; on y the same distances are 5/75 and 7/75.
    struct Case {
        _Point2D at;  // data
        bool snaps;
    } cases[] = {{{2.05, 2}, true}, {{2.07, 2}, false}, {{2, 2 + 5 / 75.0}, true}, {{2, 2 + 7 / 75.0}, false}};
    for (const Case& c : cases) {
        // The target starts as the asked position, because a call that finds no point close by
        // leaves it as it is.
        _Point2D to = c.at;
        p->pointCloseBy(c.at, *info, to, {});
        EXPECT_EQ(to.x == 2 && to.y == 2, c.snaps) << c.at.x << "," << c.at.y;
        if (!c.snaps) {
            EXPECT_EQ(to.x, c.at.x);
        }
    }
    // The x values 3, 1, 2 are out of order, so a search that relies on rising x could miss the
    // last row, which is 4 units away.
    auto q = drawn({"3", "1", "2"}, {"1", "1", "2"});
    _Point2D to{2.04, 2};
    q->pointCloseBy(to, *info, to, {});
    EXPECT_EQ(to.x, 2) << "a plot that is not increasing is scanned whole";
}

TEST_F(Clicks, ThePlotValueAtAnX) {
    auto p = drawn({"1", "2", "3"}, {"1", "3", "1"});
    EXPECT_DOUBLE_EQ(p->plotValueAtXLocation(1.5), 2);
    EXPECT_DOUBLE_EQ(p->plotValueAtXLocation(2.5), 2);
    // Outside the plotted x the answer is NaN, so callers have to test for it before they use the
    // value.
    EXPECT_TRUE(std::isnan(p->plotValueAtXLocation(0.5)));
    EXPECT_TRUE(std::isnan(p->plotValueAtXLocation(2))) << "the x must lie strictly between two points";
}

TEST_F(Clicks, CopyMarkerMakesOneMarkerInAFrameOfItsSize) {
    auto p = plot();
    p->pointStyle().setTagRecordUndo(2, false);
    p->pointSize().setNumberStringRecordUndo("10", false);
    KRPlotCommand::GroupPtr marker = p->markerForCopy();
    ASSERT_TRUE(marker);
    // c = ⌈0.5 · 10 + 1 + the line width 1⌉ = 7
    EXPECT_EQ(marker->groupFrame(), (VQRect{0, 0, 14, 14}));
    EXPECT_EQ(marker->count(), 1);
    // The pasteboard is shared by the whole process. It is cleared before the copy and again
    // afterwards, so that no other test finds this marker on it.
    platform::Pasteboard::resetForTesting();
    EXPECT_TRUE(p->copyMarker());
    platform::Pasteboard::resetForTesting();
}
