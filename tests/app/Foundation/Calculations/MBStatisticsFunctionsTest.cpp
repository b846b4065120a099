// The statistics functions against numpy and scipy. Reference values come from
// tests/data/reference/statistics_reference.py (numpy 1.24 quantile with the
// nine Hyndman-Fan methods, scipy 1.10 special.betainc, stats.t, stats.norm).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "app/Foundation/Calculations/MBStatisticsFunctions.h"

namespace {

// Keeps the order of the values and does not sort. The percentile and median functions are given
// ascending data throughout these tests.
DoubleArray array(const std::vector<double>& values) {
    MutableDoubleArray a(static_cast<long>(values.size()), 1, 1);
    for (size_t i = 0; i < values.size(); ++i) a(static_cast<long>(i)) = values[i];
    return a;
}

// The values 0 to n - 1 equal their own indexes, so an expected quartile can be read directly as a
// position in the array.
DoubleArray range(int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    return array(v);
}

// Must stay ascending, because the cases take the first n values as an already sorted sample. The
// repeated 0 covers interpolation between equal neighbours.
const std::vector<double> kData = {-3.5, -1, 0, 0, 2.25, 4, 7.5, 8, 10, 13};

// n may be at most the length of kData, and expected[type - 1] belongs to the quantile type, which
// counts from 1.
struct QuantileCase {
    int n;
    double p;
    double expected[9];
};

// numpy.quantile(data[:n], p, method=...) for the nine methods in type order;
// NAN where numpy 1.24 departs from the definition (see the script; those
// cases are checked by hand below).
const QuantileCase kQuantiles[] = {
    {2, 0, {-3.5, NAN, -3.5, NAN, -3.5, NAN, -3.5, -3.5, -3.5}},
    {2, 0.01, {-3.5, -3.5, -3.5, -3.5, -3.5, -3.5, -3.4750000000000001, -3.5, -3.5}},
    {2, 0.1, {-3.5, -3.5, -3.5, -3.5, -3.5, -3.5, -3.25, -3.5, -3.5}},
    {2, 0.15, {-3.5, -3.5, -3.5, -3.5, -3.5, -3.5, -3.125, -3.5, -3.5}},
    {2, 0.25, {-3.5, -3.5, NAN, -3.5, -3.5, -3.5, -2.875, -3.5, -3.5}},
    {2, 0.3, {-3.5, -3.5, -3.5, -3.5, -3.25, -3.5, -2.75, -3.416666666666667, -3.375}},
    {2, 0.5, {-3.5, -2.25, -3.5, -3.5, -2.25, -2.25, -2.25, -2.25, -2.25}},
    {2, 0.62, {-1, -1, -3.5, -2.8999999999999999, -1.6499999999999999, -1.3500000000000003, -1.95, -1.5499999999999998, -1.575}},
    {2, 0.75, {-1, -1, NAN, -2.25, -1, -1, -1.625, -1, -1}},
    {2, 0.9, {-1, -1, -1, -1.5, -1, -1, -1.25, -1, -1}},
    {2, 0.95, {-1, -1, -1, -1.2500000000000002, -1, -1, -1.125, -1, -1}},
    {2, 0.99, {-1, -1, -1, -1.05, -1, -1, -1.0249999999999999, -1, -1}},
    {2, 1, {-1, -1, -1, -1, -1, -1, -1, -1, -1}},
    {5, 0, {-3.5, NAN, -3.5, NAN, -3.5, NAN, -3.5, -3.5, -3.5}},
    {5, 0.01, {-3.5, -3.5, -3.5, -3.5, -3.5, -3.5, -3.3999999999999999, -3.5, -3.5}},
    {5, 0.1, {-3.5, -3.5, NAN, -3.5, -3.5, -3.5, -2.5, -3.5, -3.5}},
    {5, 0.15, {-3.5, -3.5, -3.5, -3.5, -2.875, -3.5, -2, -3.166666666666667, -3.09375}},
    {5, 0.25, {-1, -1, -3.5, -2.875, -1.625, -2.25, -1, -1.833333333333333, -1.78125}},
    {5, 0.3, {-1, -1, NAN, -2.25, -1, -1.5, -0.80000000000000004, -1.1666666666666665, -1.125}},
    {5, 0.5, {0, 0, NAN, -0.5, 0, 0, 0, 0, 0}},
    {5, 0.62, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {5, 0.75, {0, 0, 0, 0, 0.5625, 1.125, 0, 0.74999999999999933, 0.703125}},
    {5, 0.9, {2.25, 2.25, NAN, 1.125, 2.25, 2.25, 1.3500000000000001, 2.25, 2.25}},
    {5, 0.95, {2.25, 2.25, 2.25, 1.6875, 2.25, 2.25, 1.7999999999999996, 2.25, 2.25}},
    {5, 0.99, {2.25, 2.25, 2.25, 2.1375000000000002, 2.25, 2.25, 2.1600000000000001, 2.25, 2.25}},
    {5, 1, {2.25, 2.25, 2.25, 2.25, 2.25, 2.25, 2.25, 2.25, 2.25}},
    {7, 0, {-3.5, NAN, -3.5, NAN, -3.5, NAN, -3.5, -3.5, -3.5}},
    {7, 0.01, {-3.5, -3.5, -3.5, -3.5, -3.5, -3.5, -3.3500000000000001, -3.5, -3.5}},
    {7, 0.1, {-3.5, -3.5, -3.5, -3.5, -2.9999999999999996, -3.5, -1.9999999999999998, -3.3333333333333335, -3.25}},
    {7, 0.15, {-1, -1, -3.5, -3.375, -2.125, -3, -1.2500000000000002, -2.4166666666666665, -2.34375}},
    {7, 0.25, {-1, -1, -1, -1.625, -0.75, -1, -0.5, -0.83333333333333348, -0.8125}},
    {7, 0.3, {0, 0, -1, -0.89999999999999991, -0.39999999999999991, -0.60000000000000009, -0.20000000000000018, -0.46666666666666679, -0.44999999999999973}},
    {7, 0.5, {0, 0, NAN, 0, 0, 0, 0, 0, 0}},
    {7, 0.62, {2.25, 2.25, 0, 0.76499999999999968, 1.8899999999999997, 2.1600000000000001, 1.6199999999999994, 1.9799999999999998, 1.9575000000000002}},
    {7, 0.75, {4, 4, 2.25, 2.6875, 3.5625, 4, 3.125, 3.708333333333333, 3.671875}},
    {7, 0.9, {7.5, 7.5, 4, 5.0499999999999989, 6.7999999999999989, 7.5, 5.4000000000000012, 7.2666666666666675, 7.1499999999999986}},
    {7, 0.95, {7.5, 7.5, 7.5, 6.2749999999999986, 7.5, 7.5, 6.4499999999999975, 7.5, 7.5}},
    {7, 0.99, {7.5, 7.5, 7.5, 7.254999999999999, 7.5, 7.5, 7.2899999999999983, 7.5, 7.5}},
    {7, 1, {7.5, 7.5, 7.5, 7.5, 7.5, 7.5, 7.5, 7.5, 7.5}},
    {10, 0, {-3.5, NAN, -3.5, NAN, -3.5, NAN, -3.5, -3.5, -3.5}},
    {10, 0.01, {-3.5, -3.5, -3.5, -3.5, -3.5, -3.5, -3.2749999999999999, -3.5, -3.5}},
    {10, 0.1, {-3.5, -2.25, -3.5, -3.5, -2.25, -3.25, -1.25, -2.583333333333333, -2.5}},
    {10, 0.15, {-1, -1, NAN, -2.25, -1, -1.8750000000000002, -0.65000000000000013, -1.2916666666666667, -1.2187499999999998}},
    {10, 0.25, {0, 0, NAN, -0.5, 0, -0.25, 0, -0.083333333333333481, -0.0625}},
    {10, 0.3, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {10, 0.5, {2.25, 3.125, 2.25, 2.25, 3.125, 3.125, 3.125, 3.125, 3.125}},
    {10, 0.62, {7.5, 7.5, 4, 4.7000000000000011, 6.4500000000000011, 6.870000000000001, 6.0300000000000002, 6.5900000000000007, 6.5550000000000015}},
    {10, 0.75, {8, 8, NAN, 7.75, 8, 8.5, 7.875, 8.1666666666666679, 8.125}},
    {10, 0.9, {10, 11.5, 10, 10, 11.5, 12.700000000000001, 10.299999999999999, 11.899999999999999, 11.799999999999999}},
    {10, 0.95, {13, 13, NAN, 11.5, 13, 13, 11.649999999999997, 13, 13}},
    {10, 0.99, {13, 13, 13, 12.700000000000001, 13, 13, 12.73, 13, 13}},
    {10, 1, {13, 13, 13, 13, 13, 13, 13, 13, 13}},
};

}  // namespace

// As an example, n = 5, p = 0.9 and type 7 give the index (5 - 1) * 0.9 = 3.6. The values at 3 and
// 4 are 0 and 2.25, so the result is 0.6 * 2.25 = 1.35.
TEST(MBStatisticsFunctions, NineQuantileTypesAgreeWithNumpy) {
    for (const auto& c : kQuantiles) {
        const DoubleArray sorted = array(std::vector<double>(kData.begin(), kData.begin() + c.n));
        for (int type = 1; type <= 9; ++type) {
            // NAN marks an entry without a usable reference value, not an expected NaN result.
            // Comparing against it would fail, as NaN is near nothing.
            if (std::isnan(c.expected[type - 1])) continue;
            EXPECT_NEAR(MBComputePercentile(sorted, c.p, type), c.expected[type - 1], 1e-12)
                << "n " << c.n << " p " << c.p << " type " << type;
        }
        // The explicit count reads only the first values.
        EXPECT_EQ(MBComputePercentile(array(kData), c.n, c.p, 7), MBComputePercentile(sorted, c.p, 7));
    }
}

TEST(MBStatisticsFunctions, PercentileEdgeCases) {
    const DoubleArray five = array({1, 2, 3, 4, 5});
    // The index is (5 - 1) * 0.25 = 1 exactly, so the second value comes back without
    // interpolation.
    EXPECT_EQ(MBComputePercentile(five, 0.25, 7), 2);
    EXPECT_EQ(MBComputePercentile(five, -0.3, 7), 1);  // clamped to 0
    EXPECT_EQ(MBComputePercentile(five, 1.7, 7), 5);   // clamped to 1
    // At p = 0 the nine definitions agree on the smallest value. This covers types 2, 4 and 6,
    // which the table leaves out at p = 0.
    for (int type = 1; type <= 9; ++type) EXPECT_EQ(MBComputePercentile(five, 0, type), 1) << type;
    // An exact index (n p = 2 at p = 0.4): type 2 averages, type 1 takes the lower.
    EXPECT_EQ(MBComputePercentile(five, 0.4, 2), 2.5);
    EXPECT_EQ(MBComputePercentile(five, 0.4, 1), 2);
    // Type 3 with g = 0: j = 5 * 0.5 - 0.5 = 2 is even, the lower neighbour;
    // j = 4 * 0.375 - 0.5 = 1 is odd, the upper one.
    EXPECT_EQ(MBComputePercentile(five, 0.5, 3), 2);
    EXPECT_EQ(MBComputePercentile(array({1, 2, 3, 4}), 0.375, 3), 2);
    // Unknown types act as type 4.
    EXPECT_EQ(MBComputePercentile(five, 0.3, 12), MBComputePercentile(five, 0.3, 4));
    EXPECT_TRUE(std::isnan(MBComputePercentile(DoubleArray(), 0.5, 7)));
    // The second argument is the count in this overload. A count of 0 is treated like an empty
    // array even though the array holds values.
    EXPECT_TRUE(std::isnan(MBComputePercentile(five, 0, 0.5, 7)));
    // NaN compares false with both limits, so clamping does not settle this case. The result has
    // to be NaN and not one of the data values.
    EXPECT_TRUE(std::isnan(MBComputePercentile(five, NAN, 7)));
}

TEST(MBStatisticsFunctions, MediansQuartilesAndSums) {
    EXPECT_EQ(MBComputeMedian(array({7})), 7);
    EXPECT_EQ(MBComputeMedian(array({1, 4})), 2.5);
    EXPECT_EQ(MBComputeMedian(array({1, 4, 9})), 4);
    // An even count averages the two middle values: (4 + 9) / 2 = 6.5.
    EXPECT_EQ(MBComputeMedian(array({1, 4, 9, 10})), 6.5);
    // With a count of 3 the final 10 is ignored, which leaves 4 in the middle.
    EXPECT_EQ(MBComputeMedian(array({1, 4, 9, 10}), 3), 4);
    EXPECT_TRUE(std::isnan(MBComputeMedian(DoubleArray())));
    EXPECT_TRUE(std::isnan(MBComputeMedian(array({1}), 0)));

    // Each quartile is the median of one half, and an odd count puts the middle value into both
    // halves. For n = 5 the halves are 0, 1, 2 and 2, 3, 4, giving 1 and 3. For n = 4 they are 0,
    // 1 and 2, 3, giving 0.5 and 2.5. A single value is both of its quartiles.
    struct Hinges {
        int n;
        double first, third;
    } hinges[] = {{1, 0, 0}, {2, 0, 1}, {3, 0.5, 1.5}, {4, 0.5, 2.5}, {5, 1, 3}, {6, 1, 4}, {7, 1.5, 4.5}};
    for (const auto& h : hinges) {
        EXPECT_EQ(MBComputeFirstQuartile(range(h.n)), h.first) << h.n;
        EXPECT_EQ(MBComputeThirdQuartile(range(h.n)), h.third) << h.n;
    }
    EXPECT_TRUE(std::isnan(MBComputeFirstQuartile(DoubleArray())));
    EXPECT_TRUE(std::isnan(MBComputeThirdQuartile(DoubleArray())));

    // Pairwise summation keeps the rounding error of a long sum small: adding
    // 2^20 tenths one by one is off by about 1e-6.
    const std::vector<double> tenths(1 << 20, 0.1);
    // The tolerance is about a thousand times smaller than the error of adding one by one, so a
    // plain running sum would fail here.
    EXPECT_NEAR(SumOfValues(tenths.data(), 1 << 20), 0.1 * (1 << 20), 1e-9);
    // 999 * 1000 / 2 = 499500. Whole numbers of this size are exact in a double, so equality can
    // be demanded.
    EXPECT_EQ(MBSumOfValues(range(1000)), 499500);
    // An empty sum is 0, whereas the median and the quartiles of nothing are NaN.
    EXPECT_EQ(MBSumOfValues(DoubleArray()), 0);
}

// The second array holds running totals of the weights, not the weights themselves, and the third
// argument is a position on that scale, not a fraction between 0 and 1. For the weights 1, 3, 1
// the median looks for position 2.5, between the totals 1 and 4. That lies 1.5 / 3 of the way from
// 10 to 20, which is 15.
TEST(MBStatisticsFunctions, WeightedPercentileAndMedian) {
    const DoubleArray values = array({1, 2, 3, 4});
    const DoubleArray cumulative = array({1, 2, 3, 4});
    // Half of the total 4 is 2, which is exactly the second running total, so the neighbours 2 and
    // 3 are averaged.
    EXPECT_EQ(MBComputeWeightedMedian(values, cumulative), 2.5);  // half-way exactly on a boundary
    EXPECT_EQ(MBComputePercentile(values, cumulative, 0.5), 1);   // below the first weight
    EXPECT_EQ(MBComputePercentile(values, cumulative, 4), 4);
    // A finite position beyond the total weight yields the last value.
    EXPECT_EQ(MBComputePercentile(values, cumulative, 9), 4);
    EXPECT_EQ(MBComputePercentile(values, cumulative, 2.5), 2.5);  // interpolated between 2 and 3
    EXPECT_TRUE(std::isnan(MBComputePercentile(values, cumulative, NAN)));
    // An infinite position is not treated like the 9 above: it gives NaN instead of the last
    // value.
    EXPECT_TRUE(std::isnan(MBComputePercentile(values, cumulative, INFINITY)));
    EXPECT_TRUE(std::isnan(MBComputePercentile(DoubleArray(), DoubleArray(), 1)));
    // Weights 1, 3, 1: half of 5 lies inside the second value's run.
    EXPECT_DOUBLE_EQ(MBComputeWeightedMedian(array({10, 20, 30}), array({1, 4, 5})), 10 + 1.5 / 3 * 10);
    EXPECT_TRUE(std::isnan(MBComputeWeightedMedian(DoubleArray(), DoubleArray())));
    EXPECT_EQ(MBComputeWeightedMedian(array({5}), array({2})), 5);
    // The last running total is the total weight. When it is infinite, half of it is infinite too
    // and no median can be located.
    EXPECT_TRUE(std::isnan(MBComputeWeightedMedian(values, array({1, 2, 3, INFINITY}))));
}

TEST(MBStatisticsFunctions, IncompleteBetaAndStudentTAgreeWithScipy) {
    // The first case can be checked by hand. For whole a and b the function is a binomial tail,
    // here at least 2 successes in 4 trials at 0.4: 0.3456 + 0.1536 + 0.0256 = 0.5248.
    struct Beta {
        double a, b, x, expected;
    } betas[] = {
        {2, 3, 0.4, 0.52479999999999993},
        {0.5, 0.5, 0.2, 0.29516723530086664},
        {5, 1.5, 0.9, 0.77617213431621568},
        {30, 40, 0.45, 0.64474800855856662},
        {0.7, 12, 0.01, 0.23646200471340767},
        {100, 100, 0.52, 0.71403284718772864},
    };
    for (const auto& c : betas) EXPECT_NEAR(MB_incbeta(c.a, c.b, c.x), c.expected, 1e-10) << c.a << " " << c.b;
    EXPECT_EQ(MB_incbeta(2, 3, 0), 0);
    EXPECT_EQ(MB_incbeta(2, 3, 1), 1);
    // An x outside 0 to 1 is answered with INFINITY and not NaN, so a caller testing the result
    // with isnan would miss it.
    EXPECT_EQ(MB_incbeta(2, 3, 1.5), INFINITY);
    EXPECT_EQ(MB_incbeta(2, 3, -0.1), INFINITY);

    // With nu = 1 there are closed forms to check against: the cdf is 0.5 + atan(t) / pi, and the
    // pdf is 1 / (pi * (1 + t * t)). At t = 0.3 they give 0.5928 and 0.2920.
    struct T {
        double t, nu, cdf, pdf;
    } ts[] = {
        {0.3, 1, 0.59277357907774231, 0.29202741851723918},
        {-2.5, 2, 0.064805860110755398, 0.042200643868047963},
        {4, 3, 0.98599577199492694, 0.0091633611427444674},
        {1.7, 10, 0.94001532704548985, 0.096311809633229314},
        {-0.2, 30, 0.42141507852966231, 0.38754503154481329},
        {12, 1, 0.97353532394041009, 0.0021952405943709706},
        {3.1, 120, 0.99879414267211375, 0.0037656572636477347},
    };
    for (const auto& c : ts) {
        EXPECT_NEAR(MB_tcdf(c.t, c.nu), c.cdf, 1e-12) << c.t << " " << c.nu;
        EXPECT_NEAR(MB_tpdf(c.t, c.nu), c.pdf, 1e-14) << c.t << " " << c.nu;
    }
    // The distribution is symmetric, so half of it lies below 0 for whole and fractional nu alike.
    for (double nu : {0.5, 1.0, 3.0, 40.0}) EXPECT_NEAR(MB_tcdf(0, nu), 0.5, 1e-11) << nu;
}

// Upper-tail probabilities at few degrees of freedom lie far out in a flat
// tail, where secant steps from 0 and 1 wander off; they need the bracket.
TEST(MBStatisticsFunctions, QuantilesAgreeWithScipyIncludingFarTails) {
    // The rows with 0.975 and 0.025 at nu = 10 must mirror each other around 0. At nu = 1 the
    // quantile is tan(pi * (p - 0.5)), so going from p = 0.999 to 0.9999 moves it from about 318
    // to 3183.
    struct Q {
        double p, nu, expected;
    } quantiles[] = {
        {0.975, 10, 2.2281388519649385},
        {0.025, 10, -2.2281388519649385},
        {0.9, 1, 3.0776835372078066},
        {0.995, 1, 63.656741162873992},
        {0.999, 1, 318.30883898554191},
        {0.9999, 1, 3183.0987571537103},
        {0.995, 2, 9.9248432009180707},
        {0.9995, 2, 31.599054577041514},
        {0.999, 3, 10.214531852405331},
        {0.001, 1, -318.3088389855422},
        {0.0005, 2, -31.599054577039769},
        {0.7, 4.5, 0.56350580393584049},
        {0.975, 200, 1.9718962236316089},
    };
    for (const auto& c : quantiles) {
        const double got = MB_tinv(c.p, c.nu);
        // The tolerance is relative for quantiles beyond 1 and absolute below. It is about 3.2e-5
        // at 3183.1 and stays 1e-8 at 0.56, where a purely relative one would be tighter.
        EXPECT_NEAR(got, c.expected, 1e-8 * std::max(1.0, std::fabs(c.expected))) << c.p << " " << c.nu;
    }
    struct N {
        double p, expected;
    } normals[] = {
        {0.975, 1.959963984540054},
        {0.025, -1.9599639845400545},
        {0.6, 0.25334710313579972},
        {0.999, 3.0902323061678132},
        {1e-06, -4.7534243088228987},
        {0.9999999, 5.1993375822906609},
    };
    for (const auto& c : normals) EXPECT_NEAR(MB_inv(c.p), c.expected, 1e-9) << c.p;
    // Takes the quantile expected for 0.975 back through the cdf, which checks that the two
    // functions are inverse to each other at this point.
    EXPECT_NEAR(MB_cdf(1.959963984540054), 0.975, 1e-15);

    // The centre must come out as exactly 0, with no small remainder from a search.
    EXPECT_EQ(MB_tinv(0.5, 10), 0);
    EXPECT_EQ(MB_inv(0.5), 0);
    // The probabilities 0 and 1 are valid input and give the infinite ends of the distribution.
    // Values outside that range give NaN below.
    EXPECT_EQ(MB_tinv(1, 3), INFINITY);
    EXPECT_EQ(MB_tinv(0, 3), -INFINITY);
    EXPECT_EQ(MB_inv(1), INFINITY);
    // NAN is a float constant. The cast gives the braced list a single element type, without which
    // it would not compile.
    for (double p : {-0.1, 1.2, double(NAN)}) {
        EXPECT_TRUE(std::isnan(MB_tinv(p, 3))) << p;
        EXPECT_TRUE(std::isnan(MB_inv(p))) << p;
    }
    // A valid probability does not help when the degrees of freedom are NaN: the result must be
    // NaN as well.
    EXPECT_TRUE(std::isnan(MB_tinv(0.9, NAN)));
}
