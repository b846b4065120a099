// The geometry a histogram draws: the line, steps and bars of its bins in
// every units and cumulative form, their fill outlines and rectangles, the
// clipping on logarithmic axes, the smooth curve, and the ranges the axes
// ask for.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "tests/app/Graphs/Commands/Histogram/KRHistogramCommandTestSupport.h"

namespace {

using namespace histogram_test;

// These tests run histograms over small hand-made data and compare the geometry they cache with
// points worked out by hand. fourBins prepares a command, plotted updates it and hands back its
// points, and the fill outline, bin rectangles and axis ranges are then read from that same
// command. What is read comes from the last update, so a test that changes a setting updates again
// before it looks.
struct HistogramPlot : HistogramFixture {
    // Bins [0,1) [1,2) [2,3) [3,4) holding 1, 2, 0 and 1 values.
    std::shared_ptr<KRHistogramCommand> fourBins(int32_t barType, int32_t units = 1, int32_t cdf = 1) {
        // The values sit in the middle of their bins, so no expectation depends on which bin owns
        // an edge. The third bin stays empty to tell a height of 0 from a bin that is left out.
        auto c = of({0.5, 1.5, 1.5, 3.5});
        // With a step of 1, spacing 3 puts the bin edges on whole numbers; spacing 2, used for the
        // logarithmic axis below, puts the bin centres there.
        setTag(c->spacing(), 3);
        c->stepSize().setNumberStringRecordUndo("1", false);
        setTag(c->barType(), barType);
        setTag(c->units(), units);
        setTag(c->cdf(), cdf);
        return c;
    }
    // The two flags say whether the x and y axes are linear. They go to the update because the
    // geometry differs for logarithmic axes.
    static Points plotted(KRHistogramCommand& c, bool xLinear = true, bool yLinear = true) {
        update(c, xLinear, yLinear);
        // EXPECT and not ASSERT, as a function that returns a value cannot use ASSERT. Without a
        // plot the empty Points make the caller's comparison fail instead of dereferencing
        // nothing.
        EXPECT_TRUE(c.cachedPlot());
        return c.cachedPlot() ? pointsOf(*c.cachedPlot()) : Points{};
    }
};

// Plain steps start and end at height 0, which takes 10 points. The cumulative forms need 9: from
// the left (cdf 2) the line ends at the total of 4 without dropping, and from the right (cdf 3) it
// starts at 4 and falls to 0 at the last edge.
TEST_F(HistogramPlot, StepsRunAlongTheBinTopsAndTheirOutlineIsClosed) {
    struct Case {
        int32_t cdf;
        std::vector<double> x, f;
    } cases[] = {
        {1, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}, {0, 1, 1, 2, 2, 0, 0, 1, 1, 0}},
        {2, {0, 0, 1, 1, 2, 2, 3, 3, 4}, {0, 1, 1, 3, 3, 3, 3, 4, 4}},
        {3, {0, 1, 1, 2, 2, 3, 3, 4, 4}, {4, 4, 3, 3, 1, 1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cdf);
        auto command = fourBins(KRHistogramCommand::kSteps, 1, c.cdf);
        const Points p = plotted(*command);
        // Comparing doubles exactly works here because the edges and counts are small whole
        // numbers.
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.f, c.f);
        ASSERT_TRUE(command->cachedFillPlot());
        const Points outline = pointsOf(*command->cachedFillPlot());
        // The outline has 11 points in the three forms: the 10 plain points plus one that closes
        // it, or the 9 cumulative points plus a point on the zero line and the closing one.
        EXPECT_EQ(outline.x.size(), 2 * 4 + 3u);
        EXPECT_EQ(outline.x.front(), outline.x.back());
        EXPECT_EQ(outline.f.front(), 0);
        EXPECT_EQ(outline.f.back(), 0);
        // Rectangles for plain steps only, the empty bin included.
        EXPECT_EQ(command->binRectangles().has_value(), c.cdf == 1);
        if (c.cdf == 1) {
            EXPECT_EQ(command->binRectangles()->size(), 4u);
            // A rectangle is stored as x from, x to, y from, y to, so the empty bin [2,3) is a
            // rectangle of no height.
            EXPECT_EQ((*command->binRectangles())[2], (std::array<double, 4>{2, 3, 0, 0}));
            EXPECT_EQ(*command->binRectangleNumber(), (std::vector<int64_t>{0, 1, 2, 3}));
        }
    }
}

// Since the empty bin gets no bar, the position of a rectangle and the number of its bin part
// ways: the third rectangle belongs to bin 3. binRectangleNumber holds that mapping.
TEST_F(HistogramPlot, BarsSkipEmptyBinsAndCoverTheirShareOfTheBin) {
    struct Case {
        int32_t barType;
        // For the second bin, centred at 1.5, a spaced bar of the default width 0.9 runs from 1.05
        // to 1.95 and a left half from 1.1 to 1.45. Left and right halves stay 0.05 away from the
        // centre, so two histograms drawn with them do not touch.
        double left, right;  // offsets from the bin centre, in bin widths
    } cases[] = {
        {KRHistogramCommand::kSeparate, -0.5 + 1e-7, 0.5 - 1e-7},
        {KRHistogramCommand::kSpaced, -0.45, 0.45},
        {KRHistogramCommand::kLeftHalf, -0.4, -0.05},
        {KRHistogramCommand::kRightHalf, 0.05, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barType);
        auto command = fourBins(c.barType);
        const Points p = plotted(*command);
        // The line of a bar has four points and stays open; the fill below repeats the first point
        // as a fifth.
        EXPECT_EQ(segmentLengths(*command->cachedPlot()), (std::vector<long>{4, 4, 4})) << "no bar for the empty bin";
        ASSERT_TRUE(command->binRectangles());
        EXPECT_EQ(*command->binRectangleNumber(), (std::vector<int64_t>{0, 1, 3}));
        const auto& second = (*command->binRectangles())[1];
        EXPECT_NEAR(second[0], 1.5 + c.left, 1e-12);
        EXPECT_NEAR(second[1], 1.5 + c.right, 1e-12);
        EXPECT_EQ(second[3], 2);
        ASSERT_TRUE(command->cachedFillPlot());
        EXPECT_EQ(segmentLengths(*command->cachedFillPlot()), (std::vector<long>{5, 5, 5})) << "closed bars";
    }
    // The fallback of 0.8 differs from the default of 0.9, so this check tells an unreadable width
    // from one that was left alone.
    auto missing = fourBins(KRHistogramCommand::kSpaced);
    missing->spacedBarWidth().setNumberStringRecordUndo("nowhere", false);
    update(*missing);
    EXPECT_NEAR((*missing->binRectangles())[0][1] - (*missing->binRectangles())[0][0], 0.8, 1e-12)
        << "a width that is no number gives bars of 0.8 of the bin";
}

// The second bin holds 2 of 4 values, which reads as 2 (count), 2 / 1 (density), 0.5 (probability)
// or 50 (percent) for units 1 to 4. Cumulative percentages run 25, 75, 75, 100 from the left and
// 100, 75, 25, 25 from the right.
TEST_F(HistogramPlot, LinesGoThroughTheBinCentresAndCountsBecomeUnits) {
    struct Case {
        int32_t units, cdf;
        std::vector<double> f;
    } cases[] = {
        {1, 1, {1, 2, 0, 1}},         {2, 1, {1, 2, 0, 1}},  // a bin width of 1
        {3, 1, {0.25, 0.5, 0, 0.25}}, {4, 1, {25, 50, 0, 25}},
        {1, 2, {1, 3, 3, 4}},         {3, 2, {0.25, 0.75, 0.75, 1}},
        {4, 2, {25, 75, 75, 100}},    {4, 3, {100, 75, 25, 25}},
    };
    for (const Case& c : cases) {
        // The trace packs both settings into one number: 43 is units 4 with cdf 3.
        SCOPED_TRACE(c.units * 10 + c.cdf);
        auto command = fourBins(KRHistogramCommand::kLine, c.units, c.cdf);
        const Points p = plotted(*command);
        EXPECT_EQ(p.x, (std::vector<double>{0.5, 1.5, 2.5, 3.5}));
        EXPECT_EQ(p.f, c.f);
        EXPECT_FALSE(command->binRectangles());
    }
    // Density divides by the bin width.
    auto wide = fourBins(KRHistogramCommand::kLine, 2);
    // Bins [0,2) and [2,4) now hold 3 and 1 values, giving 3 / 2 and 1 / 2. With the width of 1
    // used above, density and count could not be told apart.
    wide->stepSize().setNumberStringRecordUndo("2", false);
    EXPECT_EQ(plotted(*wide).f, (std::vector<double>{1.5, 0.5}));
}

// In percent the tallest bin reaches 50. For the cumulative cases a linear y starts at 0, while a
// logarithmic one cannot show 0 and starts at the smallest height above it: 1 of 4 values, so 1,
// 0.25 or 25 by units.
TEST_F(HistogramPlot, RangesIncludeZeroAndFollowTheUnits) {
    auto command = fourBins(KRHistogramCommand::kSteps, 4);
    update(*command);
    const VQBoundingRange x = command->domainRangeXLinearYLinear(true, true);
    EXPECT_EQ(x.minR, 0);
    EXPECT_EQ(x.maxR, 4);
    const VQBoundingRange y = command->valueRangeXLinearYLinear(true, true);
    EXPECT_EQ(y.minR, 0);
    EXPECT_EQ(y.maxR, 50);

    struct Case {
        int32_t units;
        bool yLinear;
        double lo, hi;
    } cumulative[] = {{1, true, 0, 4}, {1, false, 1, 4}, {3, true, 0, 1}, {3, false, 0.25, 1},
                      {4, true, 0, 100}, {4, false, 25, 100}};
    for (const Case& c : cumulative) {
        SCOPED_TRACE(c.units * 10 + c.yLinear);
        auto cdf = fourBins(KRHistogramCommand::kSteps, c.units, 2);
        // The update and the range query get the same flag, so the range is asked of geometry made
        // for that kind of axis.
        update(*cdf, true, c.yLinear);
        const VQBoundingRange r = cdf->valueRangeXLinearYLinear(true, c.yLinear);
        EXPECT_EQ(r.minR, c.lo);
        EXPECT_EQ(r.maxR, c.hi);
    }
}

// These are the ten points of the plain steps with the coordinates exchanged. Domain and value
// range keep meaning x and y, so the domain now ends at the tallest count, 2, and the value range
// at the last bin edge, 4.
TEST_F(HistogramPlot, TransposedBinsStoreTheValueExtentAsX) {
    auto command = fourBins(KRHistogramCommand::kSteps);
    setTag(command->orientation(), 2);
    const Points p = plotted(*command);
    EXPECT_EQ(p.x, (std::vector<double>{0, 1, 1, 2, 2, 0, 0, 1, 1, 0}));
    EXPECT_EQ(p.f, (std::vector<double>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
    // The rectangle keeps its order of x before y: the count of 2 spans x from 0 to 2, and the bin
    // [1,2) spans y.
    EXPECT_EQ((*command->binRectangles())[1], (std::array<double, 4>{0, 2, 1, 2}));
    const VQBoundingRange x = command->domainRangeXLinearYLinear(true, true);
    EXPECT_EQ(x.minR, 0);
    EXPECT_EQ(x.maxR, 2);
    EXPECT_EQ(command->valueRangeXLinearYLinear(true, true).maxR, 4);
}

TEST_F(HistogramPlot, ALogarithmicBinAxisClipsOrDropsWhatLiesAtOrBelowZero) {
    // Centred bins of width 1 around 0, 1 and 2, the crop starting at 0.25.
    auto make = [&](int32_t barType) {
        // The crop removes -1 but keeps 0.3, so the bin from -0.5 to 0.5 has a count and would be
        // drawn on a linear axis.
        auto c = of({-1, 0.3, 1, 2});
        setTag(c->spacing(), 2);
        setTag(c->barType(), barType);
        c->cropValues().setRangeStringRecordUndo("0.25,2", false);
        return c;
    };
    auto line = make(KRHistogramCommand::kLine);
    EXPECT_EQ(plotted(*line, false, true).x, (std::vector<double>{1, 2})) << "centres at or below 0 leave";
    auto steps = make(KRHistogramCommand::kSteps);
    // The first bin edge is -0.5, which a logarithmic axis cannot place, so the line begins at the
    // crop's lower end.
    EXPECT_EQ(plotted(*steps, false, true).x.front(), 0.25) << "the left edge is raised to the crop";
    auto separate = make(KRHistogramCommand::kSeparate);
    // The points are not needed here; the call updates the command for a logarithmic x and checks
    // that a plot exists.
    plotted(*separate, false, true);
    EXPECT_EQ(*separate->binRectangleNumber(), (std::vector<int64_t>{1, 2})) << "a separate bar from -0.5 leaves";
    auto spaced = make(KRHistogramCommand::kSpaced);
    plotted(*spaced, false, true);
    EXPECT_EQ(*spaced->binRectangleNumber(), (std::vector<int64_t>{0, 1, 2}));
    // This bar would span -0.45 to 0.45. It is kept from 0.25 on, unlike the separate bar of the
    // same bin, which is dropped whole.
    EXPECT_EQ((*spaced->binRectangles())[0][0], 0.25) << "a spaced bar is clipped";
}

// The dates fall in January and March 2024, so the monthly bins include an empty February, and the
// second rectangle belongs to bin 2. Months differ in length, so a bar is measured from the start
// and end of its own bin and not from a common width.
TEST_F(HistogramPlot, CalendarBarsAreInsetByATenThousandthOfASecond) {
    auto command = add(doc.addDates({"1/10/2024", "3/5/2024", "3/20/2024"}));
    setTag(command->spacing(), 5);
    setTag(command->dateStep(), 3);
    setTag(command->barType(), KRHistogramCommand::kSeparate);
    update(*command);
    // Printing the failure reason here tells why binning went wrong before the lines below
    // dereference its result.
    ASSERT_TRUE(command->bins() && command->bins()->counts) << command->reasonForBinFailure();
    EXPECT_EQ(command->bins()->counts->size(), 3u);
    ASSERT_TRUE(command->binRectangles());
    EXPECT_EQ(*command->binRectangleNumber(), (std::vector<int64_t>{0, 2}));
    const auto& march = (*command->binRectangles())[1];
    EXPECT_EQ(march[0], command->bins()->starts[2] + 0.0001);
    EXPECT_EQ(march[1], command->bins()->ends[2] - 0.0001);
    EXPECT_EQ(march[3], 2);
    EXPECT_TRUE(command->xUsesDateAxis());
    EXPECT_FALSE(command->yUsesDateAxis());
}

TEST_F(HistogramPlot, TheSmoothCurveIsCroppedAndTurnedForTransposedHistograms) {
    auto command = of({0, 1, 2, 3, 4});
    setTag(command->barType(), KRHistogramCommand::kSmooth);
    setTag(command->units(), 3);
    const Points whole = plotted(*command);
    ASSERT_EQ(whole.x.size(), 1001u);
    // 0.05 is the default of the width slider and 4 the span of the values, so sigma is 0.2 and
    // the curve runs from -0.8 to 4.8.
    const double sigma = 0.05 * 4;
    EXPECT_DOUBLE_EQ(whole.x.front(), -4 * sigma);
    EXPECT_DOUBLE_EQ(whole.x.back(), 4 + 4 * sigma);
    EXPECT_FALSE(command->binRectangles());
    EXPECT_EQ(command->valueRangeXLinearYLinear(true, true).minR, 0);
    update(*command, true, false);
    EXPECT_FALSE(command->valueRangeXLinearYLinear(true, false).couldBeFound) << "no value range on a logarithmic y";

    // The curve reaches four sigma past the outermost values, so cropping the values alone would
    // not keep it between 1 and 3; the grid has to be cut too.
    command->cropValues().setRangeStringRecordUndo("1,3", false);
    const Points cropped = plotted(*command);
    EXPECT_GE(cropped.x.front(), 1);
    EXPECT_LE(cropped.x.back(), 3);
    setTag(command->orientation(), 2);
    const Points turned = plotted(*command);
    EXPECT_EQ(turned.f, cropped.x) << "the grid runs along y";
    EXPECT_EQ(turned.x, cropped.f);
    // Turned, the curve's height runs along x, so it is now the domain that has to start at 0.
    EXPECT_EQ(command->domainRangeXLinearYLinear(true, true).minR, 0);
}

// "Smooth Per Bin": the curve in counts per bin of the bins the settings
// give (those of bars with the same settings), automatic or of a given step.
TEST_F(HistogramPlot, TheSmoothCurvePerBinIsTheDensityTimesTheBarsBinWidth) {
    const std::vector<double> values = {0, 1, 1.5, 2, 2.2, 3, 4, 4.5, 7, 7.5, 8, 9.9};
    for (const char* step : {"", "0.5"}) {
        SCOPED_TRACE(step);
        auto bars = of(values);
        auto smooth = of(values);
        // Both commands get the same spacing and step, so the dx of the bars is the bin width that
        // the smooth command has to find from its own settings.
        for (KRHistogramCommand* c : {bars.get(), smooth.get()})
            if (*step) {
                setTag(c->spacing(), 2);
                c->stepSize().setNumberStringRecordUndo(step, false);
            }
        setTag(bars->barType(), KRHistogramCommand::kSeparate);
        update(*bars);
        ASSERT_TRUE(bars->bins() && bars->bins()->counts);
        const double width = bars->bins()->dx;
        if (*step) {
            EXPECT_DOUBLE_EQ(width, 0.5);
        }
        setTag(smooth->barType(), KRHistogramCommand::kSmooth);
        // This baseline is taken before the button is switched on; the later curves are compared
        // with it.
        const Points perUnit = plotted(*smooth);
        // The cast is not checked at run time, so this name must keep belonging to a button
        // controller.
        static_cast<KRButtonInputController*>(smooth->objectWithName("Smooth Per Bin"))->setSelectionRecordUndo(true, false);
        const Points perBin = plotted(*smooth);
        ASSERT_EQ(perBin.f.size(), perUnit.f.size());
        // An empty curve would let the loop below pass without comparing a single point.
        ASSERT_FALSE(perBin.f.empty());
        for (size_t k = 0; k < perBin.f.size(); k += 100) EXPECT_DOUBLE_EQ(perBin.f[k], width * perUnit.f[k]) << k;
        // The axis range has to follow the scaled curve; with a width of 0.5 the maximum is half
        // that of the curve per unit.
        EXPECT_DOUBLE_EQ(smooth->valueRangeXLinearYLinear(true, true).maxR,
                         width * *std::max_element(perUnit.f.begin(), perUnit.f.end()));
        // Only counts are scaled: a probability stays one in all.
        setTag(smooth->units(), 3);
        const Points probabilityPerBin = plotted(*smooth);
        static_cast<KRButtonInputController*>(smooth->objectWithName("Smooth Per Bin"))->setSelectionRecordUndo(false, false);
        EXPECT_EQ(plotted(*smooth).f, probabilityPerBin.f);
        // Back to counts with the button off, the curve must equal the baseline, so the scaling
        // leaves nothing behind.
        setTag(smooth->units(), 1);
        EXPECT_EQ(plotted(*smooth).f, perUnit.f);
    }
}

// The span is 0 and with it the sigma taken from the span, so there is no curve to compute. The
// plot exists but is empty, unlike with no bars, where there is no plot at all.
TEST_F(HistogramPlot, EqualValuesGiveAnEmptySmoothCurve) {
    auto command = of({3, 3, 3});
    setTag(command->barType(), KRHistogramCommand::kSmooth);
    update(*command);
    ASSERT_TRUE(command->cachedPlot());
    EXPECT_TRUE(command->cachedPlot()->isEmpty());
    EXPECT_FALSE(command->domainRangeXLinearYLinear(true, true).couldBeFound);
}

// Without bars the axis along the values still gets their smallest and largest value, given here
// out of order, while the other axis has nothing to ask for. Transposing exchanges the two.
TEST_F(HistogramPlot, NoBarsBuildNoPlotAndSpanTheValues) {
    auto command = of({2, 7, 5});
    setTag(command->barType(), KRHistogramCommand::kNoBars);
    update(*command);
    EXPECT_FALSE(command->cachedPlot());
    const VQBoundingRange x = command->domainRangeXLinearYLinear(true, true);
    EXPECT_EQ(x.minR, 2);
    EXPECT_EQ(x.maxR, 7);
    EXPECT_FALSE(command->valueRangeXLinearYLinear(true, true).couldBeFound);
    setTag(command->orientation(), 2);
    update(*command);
    EXPECT_EQ(command->valueRangeXLinearYLinear(true, true).maxR, 7);
    EXPECT_FALSE(command->domainRangeXLinearYLinear(true, true).couldBeFound);
}

TEST_F(HistogramPlot, AFailedBinningSaysWhyAndAnswersNoRanges) {
    auto command = of({0, 5000});
    setTag(command->spacing(), 2);
    // From 0 to 5000 in steps of 0.001 would take about five million bins.
    command->stepSize().setNumberStringRecordUndo("0.001", false);
    update(*command);
    EXPECT_TRUE(command->binningFailed());
    EXPECT_EQ(command->errorExplanation(), "Too many bins");
    EXPECT_FALSE(command->cachedPlot());
    EXPECT_FALSE(command->domainRangeXLinearYLinear(true, true).couldBeFound);
    EXPECT_FALSE(command->valueRangeXLinearYLinear(true, true).couldBeFound);
    // About five thousand bins are accepted, and the next update must clear the earlier error as
    // well as build the plot.
    command->stepSize().setNumberStringRecordUndo("1", false);
    update(*command);
    EXPECT_FALSE(command->binningFailed());
    EXPECT_EQ(command->errorExplanation(), std::nullopt);
    EXPECT_TRUE(command->cachedPlot());
}

}  // namespace
