// The data side of the polar plot: rows turned into loops (lines, steps,
// gaps, bridged gaps, masks), the marker size, and the r range with its
// fill and error contributions.
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Graphs/Commands/Shared/KRPlotLinePoints.h"
#include "app/Graphs/Commands/Shared/KRPlotNothingDrawn.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "tests/app/Graphs/Polar/PolarTestSupport.h"

using namespace polar_test;
using Loops = std::vector<std::vector<std::pair<double, double>>>;

struct PolarPlotData : PolarFixture {
    // valueRangeLinear() fills the plot's cache, so it has to run before cachedPlot() is read. The
    // helper asks for a linear r; a test of a logarithmic r must not use it, or it would get the
    // linear loops.
    Loops loops(KRPlotCommandPolar& p) {
        p.valueRangeLinear(true);
        return loopsOf(p.cachedPlot());
    }
};

// The three types join the same rows, (0, 1), (10, 1) and (20, 3). Type 1 moves theta first and
// changes r at the new theta, type 2 changes r at the old theta, and type 3 changes it halfway, at
// 5 and 15. Where r goes from 1 to 1, as at theta 5 in type 3, the corner appears once.
TEST_F(PolarPlotData, StepTypesPlaceTheirCorners) {
    const int64_t theta = doc.addNumbers(std::vector<double>{0, 10, 20});
    const int64_t r = doc.addNumbers(std::vector<double>{1, 1, 3});
    struct Case {
        int stepType;
        Loops expected;
    } cases[] = {
        {1, {{{0, 1}, {10, 1}, {20, 1}, {20, 3}}}},
        // The first corner stays (the theta values differ); the path drops the repeated point.
        {2, {{{0, 1}, {0, 1}, {10, 1}, {10, 3}, {20, 3}}}},
        {3, {{{0, 1}, {5, 1}, {15, 1}, {15, 3}, {20, 3}}}},
    };
    for (const Case& c : cases) {
        auto p = plotOf(theta, r);
        p->connections().setTagRecordUndo(3, false);
        p->stepType().setTagRecordUndo(c.stepType, false);
        // loops() comes first because it also fills cachedPoints(), which holds the rows without
        // the corners: 3 markers beside paths of 4 or 5 points.
        EXPECT_EQ(loops(*p), c.expected) << "step type " << c.stepType;
        EXPECT_EQ(p->cachedPoints()->numberOfPoints(), 3) << "one marker per valid row";
    }
}

TEST_F(PolarPlotData, GapsSplitLoopsUnlessBridged) {
    const int64_t theta = doc.addNumbers(std::vector<double>{0, 1, 2, 3, 4});
    const int64_t emptyR = doc.addNumbers(std::vector<std::string>{"1", "2", "", "4", "5"});
    const int64_t nanR = doc.addNumbers(std::vector<std::string>{"1", "2", "nan", "4", "5"});
    const int64_t keepAll = doc.addNumbers(std::vector<double>{1, 1, 1, 1, 1});
    struct Case {
        const char* what;
        int64_t r;
        bool bridge, masked;
        size_t loops;
    } cases[] = {
        {"empty cell", emptyR, false, false, 2},
        {"empty cell bridged", emptyR, true, false, 1},
        {"empty cell bridged, kept by the mask", emptyR, true, true, 2},
        {"included value that is not a number, bridged", nanR, true, false, 2},
    };
    for (const Case& c : cases) {
        auto p = plotOf(theta, c.r);
        p->bridgeGaps().setSelectionRecordUndo(c.bridge, false);
        // A mask that keeps the row makes its empty cell an included value without a number, and
        // bridging does not pass over those. Unmasked, the empty cell counts as left out and is
        // bridged.
        if (c.masked) p->mask().maskColumn().setStartingSelection(keepAll);
        const Loops l = loops(*p);
        EXPECT_EQ(l.size(), c.loops) << c.what;
        size_t points = 0;
        for (const auto& loop : l) points += loop.size();
        EXPECT_EQ(points, 4u) << c.what;
    }
}

TEST_F(PolarPlotData, RowCountsFollowTheRowNumberColumn) {
    const int64_t r = doc.addNumbers(std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // A column number of 0 stands for the row numbers. They have no length of their own, so r
    // decides that there are 10 rows; with 0 for both columns nothing sets a length and no range
    // is found.
    auto p = plotOf(0, r);
    const Loops l = loops(*p);
    ASSERT_EQ(l.size(), 1u);
    ASSERT_EQ(l[0].size(), 10u);
    EXPECT_EQ(l[0][9], (std::pair<double, double>{10, 10})) << "row numbers count from 1";

    auto both = plotOf(0, 0);
    EXPECT_TRUE(loops(*both).empty());
    EXPECT_FALSE(both->valueRangeLinear(true).couldBeFound);
}

TEST_F(PolarPlotData, ASingleValidRowGetsAMarkerButNoSegment) {
    const int64_t theta = doc.addNumbers(std::vector<double>{0, 1, 2});
    const int64_t r = doc.addNumbers(std::vector<std::string>{"", "2", ""});
    for (int connection : {1, 3}) {
        auto p = plotOf(theta, r);
        p->connections().setTagRecordUndo(connection, false);
        const Loops l = loops(*p);
        size_t segments = 0;
        for (const auto& loop : l) segments += loop.size() > 1;
        EXPECT_EQ(segments, 0u) << "connection " << connection;
        auto info = degrees();
        // cachedPoints() can be null, and the markers then come from the points of the plot
        // itself.
        auto markers = KRPlotCommandPolar::mapPointsWithMapping(
            p->cachedPoints() ? p->cachedPoints() : KRPlotLinePoints(p->cachedPlot()), *info);
        ASSERT_TRUE(markers) << "connection " << connection;
        EXPECT_EQ(markers->numberOfPoints(), 1) << "connection " << connection;
    }
}

TEST_F(PolarPlotData, ALoopEndingNearItsStartClosesExactly) {
    // The last row misses the first by 1e-11 in theta and 1e-12 in r. The comparison below is
    // exact, so both ends of the loop must hold identical values and not just close ones.
    const int64_t theta = doc.addNumbers(std::vector<double>{10, 90, 180, 10 + 1e-11});
    const int64_t r = doc.addNumbers(std::vector<double>{1, 1, 1, 1 + 1e-12});
    auto p = plotOf(theta, r);
    const Loops l = loops(*p);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].back(), l[0].front());
}

TEST_F(PolarPlotData, MarkerSizeIsHeldToUsableValues) {
    auto p = plotOf(-2, -2);
    // Unusable sizes (zero, negative, not a number) become 4, while an empty field gives 5, and
    // 500 is cut to 300.
    struct Case {
        const char* text;
        double size;
    } cases[] = {{"0", 4}, {"-3", 4}, {"nan", 4}, {"500", 300}, {"", 5}, {"7", 7}};
    for (const Case& c : cases) {
        p->pointSize().setNumberStringRecordUndo(c.text, false);
        EXPECT_EQ(p->pointSizeValue(), c.size) << "\"" << c.text << "\"";
    }
}

TEST_F(PolarPlotData, WarnsWhenNothingWillBeDrawn) {
    auto p = plotOf(-2, -2);
    // The alert is shared by the whole program, so one left by an earlier test has to go before
    // the first check.
    KRFloatingAlert::removeAlert();
    p->lineStyle().setTagRecordUndo(1, false);
    p->validateMenuForInputTagWasSelected(nullptr, *p->lineStyle().lineTypeController(), 2);
    EXPECT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(KRFloatingAlert::text(), KRPlotNothingDrawn::kWarning);
    p->pointStyle().setTagRecordUndo(2, false);
    p->validateMenuForInputTagWasSelected(nullptr, p->pointStyle(), 1);
    EXPECT_FALSE(KRFloatingAlert::isShown());
}

TEST_F(PolarPlotData, SlidersSnapTheSizes) {
    auto p = plotOf(-2, -2);
    auto& errorBars = *dynamic_cast<KRNumberInputController*>(p->objectWithName("Error Bar Size"));
    EXPECT_EQ(p->rangeOfSliderFor(errorBars).maxR, 10);
    EXPECT_EQ(p->rangeOfSliderFor(p->pointSize()).minR, 2);
    const VQBoundingRange any = VQBoundingRangeCreate(0, 1);
    struct Case {
        double proposed, errorBar, point;
    } cases[] = {{0.3, 0.25, 0}, {0.6, 0.5, 1}, {2.6, 3, 3}};
    // Error bars go to a quarter at 0.3 but to a whole number at 2.6, so the step grows with the
    // size; the point sizes here go to the nearest whole number. The range 0 to 1 passed in does
    // not limit the result, as 2.6 still gives 3.
    for (const Case& c : cases) {
        EXPECT_EQ(p->valueForSliderForRangeProposedValue(errorBars, any, c.proposed), c.errorBar) << c.proposed;
        EXPECT_EQ(p->valueForSliderForRangeProposedValue(p->pointSize(), any, c.proposed), c.point) << c.proposed;
    }
}

TEST_F(PolarPlotData, FillAndErrorColumnsWidenTheRRange) {
    const int64_t theta = doc.addNumbers(std::vector<double>{0, 1, 2});
    const int64_t r = doc.addNumbers(std::vector<double>{1, 2, 3});
    const int64_t negative = doc.addNumbers(std::vector<double>{-5, -3, -1});
    const int64_t large = doc.addNumbers(std::vector<double>{2, 20, 50});
    const int64_t half = doc.addNumbers(std::vector<double>{0.5, 0.5, 0.5});

    auto p = plotOf(theta, r);
    VQBoundingRange range = p->valueRangeLinear(true);
    EXPECT_EQ(range.minR, 1);
    EXPECT_EQ(range.maxR, 3);

    p->fillType().fillStyle().setTagRecordUndo(2, false);
    p->betweenR().setStartingSelection(negative);
    range = p->valueRangeLinear(true);
    EXPECT_EQ(range.maxR, 3) << "a fill range that is not positive is ignored";
    EXPECT_EQ(range.minR, 1);
    p->betweenR().setStartingSelection(large);
    range = p->valueRangeLinear(true);
    EXPECT_EQ(range.maxR, 50);
    EXPECT_EQ(range.minR, 1);

    // A new plot keeps the fill out of the error check. Of the error columns just the positive one
    // is set, yet the range grows both ways: 1 - 0.5 = 0.5 and 3 + 0.5 = 3.5.
    auto e = plotOf(theta, r);
    e->errorStyle().setTagRecordUndo(2, false);
    e->errorPosR().setStartingSelection(half);
    range = e->valueRangeLinear(true);
    EXPECT_EQ(range.minR, 0.5);
    EXPECT_EQ(range.maxR, 3.5);
}

TEST_F(PolarPlotData, LogarithmicRLeavesOutRowsWithoutPositiveR) {
    const int64_t theta = doc.addNumbers(std::vector<double>{0, 1, 2, 3});
    const int64_t r = doc.addNumbers(std::vector<double>{1, -1, 2, 3});
    auto p = plotOf(theta, r);
    p->valueRangeLinear(false);
    // Read directly and not through loops(), which would ask for a linear r and replace the cached
    // plot. The row with r = -1 drops out and splits the rest into theta 0 alone and theta 2 and
    // 3.
    const Loops l = loopsOf(p->cachedPlot());
    ASSERT_EQ(l.size(), 2u) << "a non-positive r ends the loop";
    EXPECT_EQ(l[0].size(), 1u);
    EXPECT_EQ(l[1].size(), 2u);
    EXPECT_EQ(p->valueRangeLinear(false).minR, 1);
    EXPECT_EQ(p->valueRangeLinear(true).minR, -1) << "the r flag is part of the cache key";
}

TEST_F(PolarPlotData, LargePlotsAreDrawnFromAThinnedCopy) {
    std::vector<double> t, v;
    for (int i = 0; i < 30000; ++i) {
        // Neighbours differ by 0.001 in theta and 1e-9 in r, so they lie very close together
        // though no two points are equal.
        t.push_back(i * 0.001);
        v.push_back(1 + 1e-9 * (i % 2));
    }
    auto p = plotOf(doc.addNumbers(t), doc.addNumbers(v));
    p->valueRangeLinear(true);
    // The cache keeps all 30000 points; thinning happens when the path is computed for the given
    // info.
    ASSERT_EQ(p->cachedPlot()->numberOfPoints(), 30000);
    auto info = degrees(100, 100, 10);
    auto path = p->computePathForScale(*info);
    ASSERT_TRUE(path);
    EXPECT_GT(path->numberOfPoints(), 1);
    EXPECT_LT(path->numberOfPoints(), 30000) << "points closer than the thinning scale are merged";
    EXPECT_EQ(p->computePathForScale(*info)->numberOfPoints(), path->numberOfPoints()) << "the thinned copy is reused";
}
