// Counting values into bins: the automatic step, centred and aligned steps,
// the caps on the number of bins, logarithmic bins, and calendar bins from
// years to minutes, checked against numpy's histogram and Python's datetime.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Histogram/KRHistogramBins.h"
#include "shared/Support/Misc/VQCalendar.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"

namespace {

using command_test::exact;
using command_test::pythonNumbers;

// Holds the arrays that the request points into, so it must stay alive and in place until bin()
// returns. The spacing picks the kind of binning: in these tests 1 is automatic, 2 centred, 3
// aligned, 4 logarithmic and 5 calendar.
struct Request {
    std::vector<double> values, weights;
    KRHistogramBinRequest r;
    Request(std::vector<double> v, int32_t spacing, std::optional<double> step = std::nullopt,
            std::vector<double> w = {})
        : values(std::move(v)), weights(std::move(w)) {
        // Points into the members and not the parameters, which have been moved from by now.
        r.values = values.data();
        // A null pointer stands for no weights, so that each value counts as 1.
        r.weights = weights.empty() ? nullptr : weights.data();
        r.count = static_cast<int64_t>(values.size());
        // Needs at least one value, since the smallest element of an empty vector can't be read.
        r.lo = *std::min_element(values.begin(), values.end());
        r.hi = *std::max_element(values.begin(), values.end());
        r.smallestValue = r.lo;
        r.spacing = spacing;
        r.stepSize = step;
    }
    KRHistogramBins bin() const { return KRHistogramBinning::bin(r); }
};

// Both ends are included, so n must be at least 2. The product is formed before the division,
// which keeps it in floating point; i / (n - 1) by itself would be cut to an integer.
std::vector<double> spread(int n, double lo, double hi) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(lo + (hi - lo) * i / (n - 1));
    return v;
}

// Writes a Python list literal. The comma after the last number is allowed there, so it needs no
// special case.
std::string list(const std::vector<double>& v) {
    std::string s = "[";
    for (double x : v) s += exact(x) + ",";
    return s + "]";
}

// The step is the span over u, brought to 1, 2, 5 or 10 times a power of ten. For 100 values over
// 0.12, u = 10 gives 0.012, which goes to 0.01.
TEST(HistogramBins, AutomaticStepFollowsTheCountAndTheSpan) {
    struct Case {
        int64_t n;
        double span, step;
    } cases[] = {
        {1000, 37, 0.5},  // u = 100: 0.37 has the mantissa 3.7
        {30, 10, 1},      // u = 6: 1.67 lies between 0.5 and 2
        {100, 200, 20},   // u = 10: 20, mantissa 2
        {100, 45, 5},     // 4.5: mantissa 4.5
        {100, 90, 10},    // 9: mantissa 9 rounds up a decade
        {100, 0.12, 0.01},
        {6, 0, 0},  // all equal: no step (the binning takes 1)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // The tolerance scales with the step. For the span of 0 it is 0 too, so that case must
        // give exactly 0.
        EXPECT_NEAR(KRHistogramBinning::automaticStep(c.n, c.span), c.step, 1e-12 * c.step);
    }
}

TEST(HistogramBins, AutomaticBinsAreCentredOnMultiplesOfTheStep) {
    const KRHistogramBins bins = Request(spread(1000, 0, 37), 1).bin();
    ASSERT_TRUE(bins.counts);
    // Bins centred on 0, 0.5, ... 37 are 37 / 0.5 + 1 = 75. The first and last reach half a step
    // past the data.
    EXPECT_EQ(bins.counts->size(), 75u);
    EXPECT_EQ(bins.x0, 0);
    EXPECT_EQ(bins.dx, 0.5);
    EXPECT_EQ(*bins.binWidth, 0.5);
    EXPECT_EQ(bins.totalCount, 1000);

    // Equal values have a span of 0 and so no automatic step. The step of 1 taken instead puts all
    // three in one bin, which makes the lowest count 3.
    const KRHistogramBins equal = Request({4, 4, 4}, 1).bin();
    ASSERT_TRUE(equal.counts);
    EXPECT_EQ(*equal.counts, std::vector<double>{3});
    EXPECT_EQ(equal.dx, 1);
    EXPECT_EQ(equal.countRange.minR, 3);
}

TEST(HistogramBins, GivenStepsCentredOrAligned) {
    const std::vector<double> v{0, 1, 2, 3, 4, 5};
    const KRHistogramBins aligned = Request(v, 3, 2.0).bin();
    EXPECT_EQ(*aligned.counts, (std::vector<double>{2, 2, 2}));  // [0,2) [2,4) [4,6)
    // x0 is the centre of the first bin and not its left edge, so [0,2) gives 1. For centred bins
    // it is the multiple of the step itself.
    EXPECT_EQ(aligned.x0, 1);
    EXPECT_EQ(aligned.dx, 2);
    const KRHistogramBins centred = Request(v, 2, -2.0).bin();  // the step's absolute value
    EXPECT_EQ(*centred.counts, (std::vector<double>{1, 2, 2, 1}));  // around 0, 2, 4, 6
    EXPECT_EQ(centred.x0, 0);
    // Values halfway between two centres go up: 1/2, 3/2 and 5/2 round to 1, 2 and 3. That is why
    // the first bin holds one value and the next two hold two each.
    EXPECT_EQ(centred.binOfValue, (std::vector<int32_t>{0, 1, 1, 2, 2, 3}));

    // A step of 0 or one that is no number bins nothing, and says why.
    for (const double step : {0.0, double(NAN), double(INFINITY)}) {
        const KRHistogramBins none = Request(v, 2, step).bin();
        // A step that was given but can't be used is reported as a failure; the automatic step
        // doesn't quietly take its place.
        EXPECT_TRUE(none.failed) << step;
        EXPECT_EQ(none.reason, "The \"Step Size\" must be a number above 0") << step;
        EXPECT_TRUE(!none.counts || none.counts->empty()) << step;
    }
}

TEST(HistogramBins, TooManyStepsFailAndFewerAreWidened) {
    // 5000 / 0.001 is five million steps, beyond what is widened, so the request fails.
    const KRHistogramBins failed = Request({0, 5000}, 2, 0.001).bin();
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.reason, "Too many bins");
    ASSERT_TRUE(failed.counts);
    EXPECT_TRUE(failed.counts->empty()) << "empty, so that binning is not tried again";
    // The remaining fields must not look like a result either: the step is NaN and the range of
    // counts is marked as not found.
    EXPECT_TRUE(std::isnan(failed.dx));
    EXPECT_FALSE(failed.countRange.couldBeFound);

    // 500 / 0.001 would be 500,000 steps. The width grows tenfold to 0.01, which leaves 50,000
    // steps and 50,001 centred bins. Callers must therefore read the width from the result and not
    // from their request.
    const KRHistogramBins widened = Request({0, 500}, 2, 0.001).bin();
    EXPECT_FALSE(widened.failed);
    EXPECT_EQ(widened.counts->size(), 50'001u);
    EXPECT_DOUBLE_EQ(*widened.binWidth, 0.01);

    // Quotients far beyond any integer: refused, not undefined.
    EXPECT_TRUE(Request({1e300, 1e300}, 2, 1e-300).bin().failed);
}

TEST(HistogramBins, BinNumbersOfFineStepsFarFromZeroNeedMoreThan32Bits) {
    // Dates binned in milliseconds: v / step is about 1.7e12.
    const double t = 1.7e9;
    // In steps from the first value the others lie at 1.2 and 3.1, so they fall in bins 1 and 3
    // and bin 2 stays empty. The bin numbers recorded per value count from the first bin, which
    // keeps them small although v / step is huge.
    const KRHistogramBins bins = Request({t, t + 0.0012, t + 0.0031}, 2, 0.001).bin();
    ASSERT_TRUE(bins.counts);
    EXPECT_EQ(*bins.counts, (std::vector<double>{1, 1, 0, 1}));
    EXPECT_EQ(bins.binOfValue, (std::vector<int32_t>{0, 1, 3}));
    // Neighbouring doubles near 1.7e9 are about 2.4e-7 apart, so an exact comparison would ask too
    // much of the product of bin number and step.
    EXPECT_NEAR(bins.x0, t, 1e-6);
}

TEST(HistogramBins, LogarithmicBinsArePowersOfTheScale) {
    const KRHistogramBins tens = Request({1, 10, 100}, 4, 10.0).bin();
    EXPECT_EQ(*tens.counts, (std::vector<double>{1, 1, 1}));
    // For logarithmic bins x0 is an exponent and dx the scale: the first bin lies around 10 to the
    // power 0, which is 1.
    EXPECT_EQ(tens.x0, 0);
    EXPECT_EQ(tens.dx, 10);
    EXPECT_EQ(Request({1, 10, 100}, 4, 1.0).bin().dx, 2) << "a scale of at most 1 becomes 2";
    // The sign of the scale is dropped before it is compared with 1, so -3 becomes 3 and not 2.
    EXPECT_EQ(Request({1, 10, 100}, 4, -3.0).bin().dx, 3);

    // 2^-996 ... 2^996: 1,993 exponents, so the scale is squared.
    const KRHistogramBins wide = Request({std::ldexp(1, -996), std::ldexp(1, 996)}, 4, 2.0).bin();
    // With a scale of 4 the exponents run from -498 to 498, which makes 997 bins and fits the
    // limit checked below.
    EXPECT_EQ(*wide.binWidth, 4);
    EXPECT_LE(wide.counts->size(), 1001u);
    EXPECT_EQ(wide.totalCount, 2);
}

TEST(HistogramBins, AgreeWithNumpyCountsAndWeightedSums) {
    // Fixed seeds give the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(11);
    std::normal_distribution<double> normal(3, 2);
    std::uniform_real_distribution<double> uniform(0.1, 2);
    std::vector<double> v, w;
    for (int i = 0; i < 20'000; ++i) {
        v.push_back(normal(random));
        w.push_back(uniform(random));
    }
    struct Case {
        int32_t spacing;
        double step;
        bool weighted;
    } cases[] = {{2, 0.1, false}, {3, 0.25, false}, {2, 0.3, true}, {3, 0.5, true}};
    for (const Case& c : cases) {
        // Packs both settings into one number for the failure message: 2000.1 means spacing 2 with
        // step 0.1.
        SCOPED_TRACE(c.spacing * 1000 + c.step);
        // An empty weight vector becomes a null pointer in Request, so the unweighted cases take
        // the path without weights.
        const KRHistogramBins bins = Request(v, c.spacing, c.step, c.weighted ? w : std::vector<double>{}).bin();
        ASSERT_TRUE(bins.counts);
        // The edges of bin k: x0 + (k - 1/2)·dx to x0 + (k + 1/2)·dx.
        const std::string script = "import numpy as np\nv = np.array(" + list(v) + ")\nw = np.array(" + list(w) +
                                   ")\nedges = " + exact(bins.x0) + " + (np.arange(" +
                                   std::to_string(bins.counts->size() + 1) + ") - 0.5) * " + exact(bins.dx) +
                                   "\nh, _ = np.histogram(v, bins=edges" + (c.weighted ? ", weights=w" : "") +
                                   ")\nfor x in h: print(repr(float(x)))\n";
        const std::vector<double> reference = pythonNumbers(script);
        // Must hold before the loop, which uses the reference's size to index the counts. The
        // script asks for one edge more than there are bins because n bins have n + 1 edges.
        ASSERT_EQ(reference.size(), bins.counts->size());
        for (size_t k = 0; k < reference.size(); ++k)
            EXPECT_NEAR((*bins.counts)[k], reference[k], 1e-9 * (1 + reference[k])) << "bin " << k;
        // Without the bin of every value the counts are the same.
        Request unrecorded(v, c.spacing, c.step, c.weighted ? w : std::vector<double>{});
        // Recording the bin of each value is optional. Turning it off must change nothing but the
        // recorded list, which then stays empty.
        unrecorded.r.recordBins = false;
        const KRHistogramBins counted = unrecorded.bin();
        EXPECT_EQ(*counted.counts, *bins.counts);
        EXPECT_TRUE(counted.binOfValue.empty());
    }
}

// Repeats the binning in one plain loop as the reference. Any value lost or counted twice where
// two chunks meet would show up in the counts or in the recorded bins.
TEST(HistogramBins, ManyValuesCountedInChunksGiveTheCountsOfOnePass) {
    std::mt19937_64 random(17);
    std::normal_distribution<double> normal(-40, 25);
    std::vector<double> v;
    for (int i = 0; i < 1'500'000; ++i) v.push_back(normal(random));
    for (int32_t spacing : {2, 3}) {
        SCOPED_TRACE(spacing);
        const KRHistogramBins bins = Request(v, spacing, 0.37).bin();
        ASSERT_TRUE(bins.counts);
        std::vector<double> expected(bins.counts->size(), 0);
        // The number of the bin with the smallest value. Neither floor nor round ever reverses the
        // order of two quotients, so q - a below is never negative and can serve as an index.
        const double a = spacing == 3 ? std::floor(*std::min_element(v.begin(), v.end()) / 0.37)
                                      : std::round(*std::min_element(v.begin(), v.end()) / 0.37);
        for (size_t i = 0; i < v.size(); ++i) {
            const double q = spacing == 3 ? std::floor(v[i] / 0.37) : std::round(v[i] / 0.37);
            expected[static_cast<size_t>(q - a)] += 1;
            // ASSERT stops at the first wrong bin; EXPECT could print more than a million
            // failures.
            ASSERT_EQ(bins.binOfValue[i], static_cast<int32_t>(q - a)) << i;
        }
        // Exact equality is right here, as unweighted counts are whole numbers that a double holds
        // without rounding.
        EXPECT_EQ(*bins.counts, expected);
    }
}

// ---- calendar bins ----

double at(int year, int month, int day, int hour = 0, int minute = 0, double second = 0) {
    // Parts left out mean midnight. The result is on the same scale as the bins' starts and ends,
    // so the tests can compare them directly.
    return ComputeSecondsSinceJan1st1970(year, month, day, hour, minute, second);
}

// The shorter the span, the finer the period: six years give years, three years quarters, 301 days
// months, 71 days weeks, six days days, 11 hours hours and one hour minutes.
TEST(HistogramBins, AutomaticCalendarStepsFollowTheSpan) {
    const double day = 86'400;
    struct Case {
        double span;
        int32_t type;
    } cases[] = {{6 * 365.25 * day, 1}, {3 * 365.25 * day, 2}, {301 * day, 3}, {71 * day, 10},
                 {6 * day, 20},         {11 * 3600.0, 30},      {3600, 40}};
    for (const Case& c : cases) EXPECT_EQ(KRHistogramBinning::automaticCalendarType(c.span), c.type) << c.span;
}

// Several ranges reach back before 1970, where the seconds are negative and cutting towards zero
// would land in the wrong period. The ranges for days and hours contain 29 February 2024.
TEST(HistogramBins, CalendarBinsAgreeWithPythonsDatetime) {
    std::mt19937_64 random(5);
    struct Case {
        int32_t type;
        double from, to;
        // Types 10 and 11 are weeks that start on Sunday and on Monday. Python counts Monday as 0,
        // so (weekday + 1) % 7 is the number of days back to Sunday: 3 for a Wednesday, 0 for a
        // Sunday.
        const char* key;  // the period start of a datetime d, in Python
    } cases[] = {
        {1, at(1901, 3, 1), at(2031, 7, 9), "(d.year, 1, 1)"},
        {2, at(1955, 2, 1), at(2011, 11, 30), "(d.year, 3 * ((d.month - 1) // 3) + 1, 1)"},
        {3, at(1969, 6, 15), at(1975, 2, 3), "(d.year, d.month, 1)"},
        {10, at(1968, 1, 1), at(1971, 1, 1), "(d - timedelta(days=(d.weekday() + 1) % 7)).timetuple()[:3]"},
        {11, at(1968, 1, 1), at(1971, 1, 1), "(d - timedelta(days=d.weekday())).timetuple()[:3]"},
        {20, at(2023, 12, 1), at(2024, 3, 15), "(d.year, d.month, d.day)"},
        {30, at(2024, 2, 27), at(2024, 3, 2), "(d.year, d.month, d.day, d.hour)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::uniform_real_distribution<double> uniform(c.from, c.to);
        std::vector<double> v;
        for (int i = 0; i < 3000; ++i) v.push_back(uniform(random));
        Request request(v, 5);
        // Fixes the period, so that the automatic choice made from the span plays no part in this
        // test.
        request.r.dateStep = c.type;
        const KRHistogramBins bins = request.bin();
        ASSERT_TRUE(bins.counts);
        EXPECT_EQ(bins.calendarType, c.type);
        // Python counts the values per period of the calendar, from the first period to the last.
        const std::string script = std::string("from datetime import datetime, timedelta\nfrom collections import Counter\n") +
                                   "v = " + list(v) + "\nc = Counter()\nfor t in v:\n" +
                                   "    d = datetime(1970, 1, 1) + timedelta(seconds=t)\n    c[" + c.key + "] += 1\n" +
                                   "def start(k):\n    return (datetime(*k) - datetime(1970, 1, 1)).total_seconds()\n" +
                                   "keys = sorted(c)\nprint(len(keys))\nprint(start(keys[0]))\n" +
                                   "for k in keys: print(c[k])\n";
        // The script prints the number of periods, then the start of the first in seconds, then
        // one count per period, so the counts begin at index 2.
        const std::vector<double> reference = pythonNumbers(script);
        ASSERT_GE(reference.size(), 2u);
        EXPECT_EQ(bins.starts.front(), reference[1]) << "the first bin starts where the first value's period does";
        // Python's Counter knows just the periods that occur, while the bins also contain empty
        // periods between them. These are left out before the comparison.
        std::vector<double> nonEmpty;
        for (double count : *bins.counts)
            if (count > 0) nonEmpty.push_back(count);
        EXPECT_EQ(nonEmpty, std::vector<double>(reference.begin() + 2, reference.end()));
        EXPECT_EQ(bins.counts->front() > 0 && bins.counts->back() > 0, true) << "empty bins at the ends go";
        // Each bin ends exactly where the next one starts, although months and years differ in
        // length. Writing k + 1 < size avoids subtracting from an unsigned size.
        for (size_t k = 0; k + 1 < bins.starts.size(); ++k) ASSERT_EQ(bins.ends[k], bins.starts[k + 1]);
    }
}

// January gets 0.4 + 0.4 = 0.8 and March 0.4. Sums kept as integers would turn all of these into
// 0.
TEST(HistogramBins, CalendarBinsKeepFractionalWeights) {
    Request request({at(2020, 1, 5), at(2020, 1, 20), at(2020, 3, 2)}, 5, std::nullopt, {0.4, 0.4, 0.4});
    request.r.dateStep = 3;
    const KRHistogramBins bins = request.bin();
    ASSERT_TRUE(bins.counts);
    ASSERT_EQ(bins.counts->size(), 3u) << "January to March";
    EXPECT_DOUBLE_EQ((*bins.counts)[0], 0.8);
    EXPECT_EQ((*bins.counts)[1], 0);
    EXPECT_DOUBLE_EQ((*bins.counts)[2], 0.4);
    EXPECT_DOUBLE_EQ(bins.totalCount, 1.2);
    // The lowest count is taken over the bins that hold something; February's 0 doesn't lower it.
    EXPECT_DOUBLE_EQ(bins.countRange.minR, 0.4);
    // The empty February keeps its place as bin 1, so the value in March has bin 2.
    EXPECT_EQ(bins.binOfValue, (std::vector<int32_t>{0, 0, 2}));
}

TEST(HistogramBins, AutomaticHoursDropEmptyHoursAtBothEnds) {
    Request request({at(2024, 5, 1, 5, 30), at(2024, 5, 2, 12), at(2024, 5, 4, 7, 10)}, 5);
    // Replaces the calendar spacing given to the constructor by the automatic one. With the column
    // marked as dates, that still leads to calendar bins, and the span of about three days picks
    // hours.
    request.r.spacing = 1;
    request.r.dateColumn = true;
    const KRHistogramBins bins = request.bin();
    EXPECT_EQ(bins.calendarType, 30);
    ASSERT_TRUE(bins.counts);
    EXPECT_EQ(bins.starts.front(), at(2024, 5, 1, 5));
    // The last value, at 07:10, lies in the hour from 7 to 8, so the bins end at 8:00 and not at
    // the value or at the end of the day.
    EXPECT_EQ(bins.ends.back(), at(2024, 5, 4, 8));
    EXPECT_EQ(bins.counts->size(), 75u);  // 05:00 on the 1st to 08:00 on the 4th
    EXPECT_EQ(bins.binOfValue.front(), 0);
    EXPECT_EQ(bins.binOfValue.back(), static_cast<int32_t>(bins.counts->size()) - 1);
}

// The span of two million years is more than a million periods even in the coarsest type. The
// types tested have reasons of their own except for minutes, which get the general text about date
// bins.
TEST(HistogramBins, CalendarCapsSayWhichPeriodsAreTooMany) {
    const double far = 2e6 * 365.25 * 86'400;
    struct Case {
        int32_t type;
        const char* reason;
    } cases[] = {{1, "Too many years (>million)"},
                 {2, "Too many quarters (>million)"},
                 {3, "Too many months (>million)"},
                 {40, "Too many date bins (>million)"}};
    for (const Case& c : cases) {
        Request request({0, far}, 5);
        request.r.dateStep = c.type;
        const KRHistogramBins bins = request.bin();
        EXPECT_TRUE(bins.failed) << c.type;
        EXPECT_EQ(bins.reason, c.reason);
        // Unlike the failure for too many steps, which leaves an empty array, a calendar failure
        // leaves no array at all. Code that reads the counts has to tell the two apart.
        EXPECT_FALSE(bins.counts) << "absent, so that the next request tries again";
    }
}

}  // namespace
