// What the display types add to a box plot's groups: histograms (numpy's
// counts, the 1,001-bin cap and 64-bit bin indices), kernel densities with
// their near-data masks, and intervals by the four methods (R's quantile and
// t.test), each recomputed only when its parameter changes.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/Graphs/Commands/Box/KRBoxDerived.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "tests/app/Graphs/Commands/Box/KRBoxTestSupport.h"
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"

using box_test::arrayOf;

namespace {

KRBoxGroupEntry entryOf(const std::vector<double>& sorted) {
    KRBoxGroupEntry e;
    e.computed = box_test::statisticsOf(sorted);
    return e;
}

}  // namespace

TEST(KRBoxHistogram, BinsCentredOnMultiplesOfTheStep) {
    const KRBoxHistogram h = KRBoxHistogramOf(arrayOf({0.2, 0.9, 1.1, 2.6}), 1);
    EXPECT_EQ(h.bins, (std::vector<int64_t>{1, 2, 0, 1}));
    EXPECT_EQ(h.maximumBinValue, 2);
    EXPECT_EQ(h.start, 0);
    EXPECT_EQ(h.minValue, -0.5);
    EXPECT_EQ(h.maxValue, 3.5);
    EXPECT_EQ(h.minValueOverZero, 0.5);
    EXPECT_EQ(h.maxValueOverZero, 3.5);

    // A value halfway between two centres goes away from zero.
    const KRBoxHistogram halves = KRBoxHistogramOf(arrayOf({-2.5, -0.5, 0.5, 1.5}), 1);
    EXPECT_EQ(halves.start, -3);
    EXPECT_EQ(halves.bins, (std::vector<int64_t>{1, 0, 1, 0, 1, 1}));

    const KRBoxHistogram negative = KRBoxHistogramOf(arrayOf({-7, -3}), 1);
    EXPECT_EQ(negative.minValueOverZero, HUGE_VAL);
    EXPECT_EQ(negative.maxValueOverZero, -HUGE_VAL);
}

TEST(KRBoxHistogram, StepWidensTenfoldToAtMost1001Bins) {
    std::vector<double> values;
    for (int i = 0; i <= 5000; ++i) values.push_back(i);
    const KRBoxHistogram h = KRBoxHistogramOf(arrayOf(values), 1);
    EXPECT_EQ(h.stride, 10);
    EXPECT_EQ(h.bins.size(), 501u);
    int64_t total = 0;
    for (int64_t b : h.bins) total += b;
    EXPECT_EQ(total, 5001);
}

// Quotients beyond the 32-bit range used to wrap the bin count negative;
// with 64-bit indices and the step widened as for too many bins every value
// lands in a bin, also where x / step leaves the 64-bit range.
TEST(KRBoxHistogram, ValuesFarFromZeroKeepEveryValueInABin) {
    struct Case {
        std::vector<double> values;
        double step;
    };
    const Case cases[] = {{{3e9, 3e9 + 7, 3e9 + 400}, 1},
                          {{-5e9, -5e9 + 1}, 1},
                          {{1e300, 1.5e300}, 1},
                          {{-1e19, 1e19}, 1e-300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.front());
        const KRBoxHistogram h = KRBoxHistogramOf(arrayOf(c.values), c.step);
        ASSERT_GE(h.bins.size(), 1u);
        EXPECT_LE(int64_t(h.bins.size()), kKRBoxMaximumHistogramBins);
        int64_t total = 0;
        for (int64_t b : h.bins) total += b;
        EXPECT_EQ(total, int64_t(c.values.size()));
        EXPECT_LE(h.minValue, c.values.front());
        EXPECT_GE(h.maxValue, c.values.back());
    }
}

// numpy's counts over the same bin edges (no value lies on an edge).
TEST(KRBoxHistogram, CountsAgreeWithNumpy) {
    const std::vector<double>& x = box_test::rEntry("d.values");
    const KRBoxHistogram h = KRBoxHistogramOf(arrayOf(x), 0.37);
    std::ostringstream script;
    script.precision(17);
    script << "import numpy as np\nx = np.array([";
    for (double v : x) script << v << ",";
    script << "])\nedges = " << h.minValue << " + " << h.stride << " * np.arange(" << h.bins.size() + 1
           << ")\nfor c in np.histogram(x, bins=edges)[0]: print(c)\n";
    const std::vector<double> counts = command_test::pythonNumbers(script.str());
    ASSERT_EQ(counts.size(), h.bins.size());
    for (size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(double(h.bins[i]), counts[i]) << i;
}

TEST(KRBoxHistogram, RefreshRecomputesOnlyForANewStep) {
    std::vector<KRBoxGroupEntry> entries = {entryOf({0.2, 0.9}), entryOf({-3, 4})};
    entries[1].location = 2;
    KRBoxHistogramRanges r = KRBoxUpdateHistograms(entries, -1.0);
    EXPECT_EQ(entries[0].histogram->stepAsked, 1);
    EXPECT_EQ(entries[1].histogram->location, 2.0);
    EXPECT_EQ(r.range.minR, -3.5);
    EXPECT_EQ(r.range.maxR, 4.5);
    EXPECT_EQ(r.aboveZero.minR, 0.5);
    // A marked entry survives an unchanged step and goes with a new one.
    entries[0].histogram->maximumBinValue = 99;
    for (std::optional<double> same : {std::optional<double>(1.0), std::optional<double>(), std::optional<double>(0.0),
                                       std::optional<double>(INFINITY)}) {
        KRBoxUpdateHistograms(entries, same);
        EXPECT_EQ(entries[0].histogram->maximumBinValue, 99);
    }
    KRBoxUpdateHistograms(entries, 0.5);
    EXPECT_EQ(entries[0].histogram->stride, 0.5);
    EXPECT_NE(entries[0].histogram->maximumBinValue, 99);
}

TEST(KRBoxKernel, ProbabilityAndCountAreasAndTheNearDataMask) {
    std::vector<KRBoxGroupEntry> entries = {entryOf({1, 2, 2.5, 6})};
    auto area = [](const VQContainerPlot1D& plot) {
        const auto x = plot.xValues(), f = plot.fValues();
        double sum = 0;
        for (int64_t i = 1; i < x->length(); ++i)
            sum += 0.5 * (f->constDoublePointer()[i] + f->constDoublePointer()[i - 1]) *
                   (x->constDoublePointer()[i] - x->constDoublePointer()[i - 1]);
        return sum;
    };
    double window = -1;
    const double pdfMax = KRBoxUpdateKernels(entries, 0.5, false, window);
    ASSERT_TRUE(entries[0].kernel);
    EXPECT_EQ(window, 0.5);
    EXPECT_EQ(pdfMax, entries[0].kernel->maxPlotValue);
    EXPECT_NEAR(area(*entries[0].kernel->plot), 1, 1e-3);
    // The mask marks exactly the grid points within σ of a value.
    const auto grid = entries[0].kernel->plot->xValues();
    ASSERT_EQ(int64_t(entries[0].kernel->mask.size()), grid->length());
    for (int64_t i = 0; i < grid->length(); ++i) {
        const double x = grid->constDoublePointer()[i];
        bool near = false;
        for (double v : {1.0, 2.0, 2.5, 6.0}) near = near || (x >= v - 0.5 && x <= v + 0.5);
        EXPECT_EQ(entries[0].kernel->mask[size_t(i)], near ? 1 : 0) << x;
    }

    std::vector<KRBoxGroupEntry> counted = {entryOf({1, 2, 2.5, 6})};
    KRBoxUpdateKernels(counted, 0.5, true, window);
    EXPECT_NEAR(area(*counted[0].kernel->plot), 4, 4e-3);

    // A width of 0, negative or none removes the kernels.
    for (std::optional<double> off : {std::optional<double>(0.0), std::optional<double>(-1.0), std::optional<double>()}) {
        EXPECT_EQ(KRBoxUpdateKernels(counted, off, true, window), 0);
        EXPECT_EQ(window, 0);
        EXPECT_FALSE(counted[0].kernel);
    }
}

// Methods 1 to 3 against R's quantile(type = 7), mean ± qt·s and t.test.
TEST(KRBoxInterval, MethodsAgreeWithR) {
    for (const char* name : {"a", "b", "c", "d"}) {
        SCOPED_TRACE(name);
        const std::string n = name;
        std::vector<KRBoxGroupEntry> entries = {entryOf(box_test::rEntry(n + ".values"))};
        const KRBoxGroupStatistics& st = entries[0].computed;
        const std::pair<int32_t, std::string> methods[] = {{1, ".percentiles"}, {2, ".spread"}, {3, ".ttest"}};
        for (const auto& [method, key] : methods) {
            KRBoxIntervalExtents extents;
            KRBoxUpdateIntervals(entries, method, 0.9, extents);
            const std::vector<double>& r = box_test::rEntry(n + key);
            const KRBoxInterval& iv = *entries[0].interval;
            EXPECT_NEAR(iv.start, r[0], 1e-9 * (1 + std::fabs(r[0]))) << method;
            EXPECT_NEAR(iv.end, r[1], 1e-9 * (1 + std::fabs(r[1]))) << method;
            EXPECT_EQ(iv.middle, method == 1 ? st.median : st.mean);
            EXPECT_EQ(extents.intervalMin, iv.start);
            EXPECT_EQ(extents.intervalMax, iv.end);
        }
    }
}

TEST(KRBoxInterval, CoverageMethodFourAndTheCache) {
    std::vector<KRBoxGroupEntry> entries = {entryOf({1, 2, 3, 4, 10}), entryOf({})};
    KRBoxIntervalExtents extents;
    // A coverage outside 0 to 1 counts as 0: a zero-width interval at the median.
    for (double p : {1.5, -0.2, double(NAN)}) {
        entries[0].interval.reset();
        KRBoxUpdateIntervals(entries, 1, p, extents);
        EXPECT_EQ(entries[0].interval->start, 3);
        EXPECT_EQ(entries[0].interval->end, 3);
        EXPECT_EQ(entries[0].interval->percent, 0);
    }
    EXPECT_TRUE(std::isnan(entries[1].interval->start));
    EXPECT_TRUE(std::isnan(entries[1].interval->mean));

    KRBoxUpdateIntervals(entries, 4, 0.9, extents);
    EXPECT_EQ(entries[0].interval->start, 1);
    EXPECT_EQ(entries[0].interval->end, 10);
    EXPECT_TRUE(std::isnan(entries[0].interval->middle));
    EXPECT_EQ(extents.meanMin, 4.0);
    EXPECT_EQ(extents.medianMax, 3.0);

    // Unchanged parameters recompute nothing and leave the extents as they were.
    entries[0].interval->start = -99;
    extents.intervalMin = 123;
    KRBoxUpdateIntervals(entries, 4, 0.9, extents);
    EXPECT_EQ(entries[0].interval->start, -99);
    EXPECT_EQ(extents.intervalMin, 123.0);
}

TEST(KRBoxInterval, LargeGroupsUseTheNormalQuantile) {
    std::vector<double> values(kKRBoxNormalQuantileAbove + 1);
    for (size_t i = 0; i < values.size(); ++i) values[i] = double(i % 1000);
    std::sort(values.begin(), values.end());
    std::vector<KRBoxGroupEntry> entries = {entryOf(values)};
    KRBoxIntervalExtents extents;
    KRBoxUpdateIntervals(entries, 2, 0.95, extents);
    const KRBoxGroupStatistics& st = entries[0].computed;
    EXPECT_NEAR(entries[0].interval->end, st.mean + 1.959963984540054 * st.s, 1e-9 * st.s);
    // t with 9 degrees of freedom at 0.025 for ten values.
    std::vector<KRBoxGroupEntry> ten = {entryOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})};
    KRBoxUpdateIntervals(ten, 2, 0.95, extents);
    EXPECT_NEAR(ten[0].interval->end, 5.5 + 2.2621571627409915 * ten[0].computed.s, 1e-9);
}
