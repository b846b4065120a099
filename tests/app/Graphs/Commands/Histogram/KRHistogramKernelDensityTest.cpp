// Kernel densities: the grid and the kernel tables, the interpolated sums
// against the direct sum of Gaussians, the binned sums against each value's
// interpolated kernel added on its own, the units and cumulative forms, the
// worker threads against the calling thread, and the histogram's own
// 1,001-point curve with weights.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "app/Foundation/Calculations/KRKernelDensity.h"
#include "app/Graphs/Commands/Histogram/KRHistogramShapes.h"
#include "app/Foundation/Calculations/KRSmoothStructure.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"

namespace {

using command_test::Points;
using command_test::pointsOf;

std::shared_ptr<VQDoubleArrayContainer> container(const std::vector<double>& v) {
    MutableDoubleArray a(static_cast<long>(v.size()), 1, 1);
    for (size_t i = 0; i < v.size(); ++i) a(static_cast<long>(i)) = v[i];
    return VQDoubleArrayContainer::createArrayWithMutableObject(a);
}

// The unit tags are 1 for counts, 2 for density, 3 for probability and 4 for percent; the last
// argument is 1 for the plain curve, 2 for the cumulative and 3 for the complementary one. A null
// plot fails the test but comes back as empty points, so the caller does not dereference it.
Points density(const std::vector<double>& v, double sigma, double minX, double maxX, int units, int cdf) {
    auto plot = KRKernelDensity::kernelDensityValuesSigmaMinXMaxXUnitTagCdfChoice(container(v), sigma, minX, maxX,
                                                                                    units, cdf);
    EXPECT_TRUE(plot);
    return plot ? pointsOf(*plot) : Points{};
}

// The integral of the curve by the trapezoid rule.
double integral(const std::vector<double>& x, const std::vector<double>& f) {
    // Starting at the second point means that fewer than two points integrate to 0. The steps may
    // be unequal.
    double sum = 0;
    for (size_t i = 1; i < x.size(); ++i) sum += (x[i] - x[i - 1]) * (f[i] + f[i - 1]) / 2;
    return sum;
}

// The values have mean 0 and the standard deviation given by spread; the fixed seed makes repeated
// runs draw the same values.
std::vector<double> randomValues(int n, unsigned seed, double spread = 1) {
    std::mt19937_64 random(seed);
    std::normal_distribution<double> normal(0, spread);
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(normal(random));
    return v;
}

// The step aims at a tenth of the width, here 0.1. A span of 8 gives 80 points, not 81. A span of
// 1000 would need 10,000 and is held to 1401, so the step grows to 1000/1400; a span of 1 would
// get only 10 and is raised to 21, so the step shrinks to 1/20.
TEST(KernelDensity, GridOfATenthOfTheWidthBetweenTwentyOneAndFourteenHundredOnePoints) {
    struct Case {
        double minX, maxX;
        size_t points;
        double step;
    } cases[] = {{-4, 4, 80, 0.1}, {0, 1000, 1401, 1000.0 / 1400}, {0, 1, 21, 0.05}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxX);
        const Points p = density({0.5}, 1, c.minX, c.maxX, 2, 1);
        ASSERT_EQ(p.x.size(), c.points);
        EXPECT_DOUBLE_EQ(p.x.front(), c.minX);
        EXPECT_NEAR(p.x[1] - p.x[0], c.step, 1e-12);
    }
    const KRKernelTables tables(1, 0.1, 80);
    // The kernel exp(-x²/2) falls below 1e-6 at about x = 5.26, which is 52.6 steps of 0.1,
    // rounded up to 53. The table has its centre at index 55, two entries beyond that reach on
    // either side, hence 2 * 55 + 1 = 111 entries.
    EXPECT_EQ(tables.halfWidth(), 53);
    EXPECT_EQ(tables.kernel().size(), 111u);
    EXPECT_DOUBLE_EQ(tables.kernel()[55], 1);
    EXPECT_DOUBLE_EQ(tables.slope()[56], -tables.slope()[54]) << "the slope is odd";
}

TEST(KernelDensity, InterpolatedSumsMatchTheDirectSumOfGaussians) {
    const std::vector<double> v = randomValues(500, 3, 2);
    const double sigma = 0.7, minX = -9, step = 0.0531;  // values fall between grid points
    const int32_t E = 400;
    // A null weight pointer counts each value once, and the final false keeps the work on the
    // calling thread.
    const std::vector<double> sums = KRSumKernels(v.data(), nullptr, 500, sigma, minX, step, E, false);
    ASSERT_EQ(sums.size(), static_cast<size_t>(E));
    double worst = 0;
    for (int32_t j = 0; j < E; ++j) {
        const double x = minX + j * step;
        double direct = 0;
        // The Gaussians have peak 1 and no normalising factor, because the sums are returned
        // before units are applied.
        for (double value : v) direct += std::exp(-(x - value) * (x - value) / (2 * sigma * sigma));
        worst = std::max(worst, std::fabs(sums[static_cast<size_t>(j)] - direct));
    }
    // Each value is cut where its kernel falls below 1e-6 and interpolated between table points.
    EXPECT_LT(worst, 500 * 2e-6);
}

// Each value's interpolated kernel added to the grid on its own: what the
// binned sums must give up to rounding.
std::vector<double> perValueSums(const std::vector<double>& v, const std::vector<double>& w, double sigma,
                                 double minX, double step, int32_t E) {
    // The tables come from the same class as the summing code uses for its constants, so this
    // reference checks how values are placed and added up, not the table entries.
    const KRKernelTables tables(sigma, step, E);
    const int64_t K = tables.halfWidth(), centre = tables.centre();
    const std::vector<double>&kernel = tables.kernel(), &slope = tables.slope();
    std::vector<double> sums(static_cast<size_t>(E), 0.0);
    for (size_t i = 0; i < v.size(); ++i) {
        // As the sums place a value: a place rounded to the other side of a
        // grid point moves the 1e-6 cut-off by a step.
        const double p = (v[i] - minX) * (1 / step);
        // Written as a negated range so that NaN, for which both comparisons are false, is skipped
        // too. It also has to come before the cast below: converting an infinite or huge place
        // such as that of -1e300 to an integer is undefined.
        if (!(p > -static_cast<double>(K) - 1 && p < static_cast<double>(E + K) + 1)) continue;
        const int64_t R = static_cast<int64_t>(std::floor(p));
        // The fraction is turned round because table points are measured from the value to the
        // grid point. A value exactly on a grid point has t = 1, so a, ca and cb vanish, b is 1,
        // and the table entry is taken unchanged.
        const double t = 1 - (p - static_cast<double>(R));
        // These are the cubic Hermite weights: a and b for the two neighbouring table entries, ca
        // and cb for their slopes. a + b is 1 for any t; at t = 0.5 they are 0.5 each and the
        // slope weights are 0.125 and -0.125.
        const double a = (1 - t) * (1 - t) * (1 + 2 * t), b = t * t * (3 - 2 * t);
        const double ca = t * (1 - t) * (1 - t), cb = t * t * (t - 1);
        // The reach is clipped to the grid, so a value outside it still adds the part of its
        // kernel that falls inside.
        for (int64_t j = std::max<int64_t>(R - K, 0); j < std::min<int64_t>(R + K, E); ++j) {
            const size_t c = static_cast<size_t>(centre + j - R);
            sums[static_cast<size_t>(j)] +=
                (w.empty() ? 1.0 : w[i]) * (kernel[c - 1] * a + kernel[c] * b + slope[c - 1] * ca + slope[c] * cb);
        }
    }
    return sums;
}

TEST(KernelDensity, BinnedSumsEqualEachValuesKernelAddedOnItsOwn) {
    // Values inside the grid, past both ends within the kernel's reach, far
    // outside it, on grid points exactly, weighted and not; a kernel wider
    // than the grid (its reach is held to the grid).
    std::vector<double> v = randomValues(3000, 5, 4);
    for (double extra : {-12.0, -8.5, 8.4, 9.0, 30.0, -1e300, 0.0, 0.25, double(NAN), HUGE_VAL}) v.push_back(extra);
    std::vector<double> w;
    // The weights cycle through 0.5 to 6.5, so a weight applied to the wrong value shows up in the
    // sums.
    for (size_t i = 0; i < v.size(); ++i) w.push_back(0.5 + static_cast<double>(i % 7));
    // The third case has a kernel thousands of steps wide on 21 points, and the fourth a grid of a
    // single point.
    struct Case {
        double sigma, minX, step;
        int32_t E;
    } cases[] = {{0.7, -8, 0.05, 321}, {0.3, -2, 0.013, 300}, {50, -1, 0.1, 21}, {1, 0, 0.25, 1}};
    for (const Case& c : cases) {
        for (bool weighted : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.sigma << (weighted ? " weighted" : ""));
            const std::vector<double> expected = perValueSums(v, weighted ? w : std::vector<double>{}, c.sigma,
                                                              c.minX, c.step, c.E);
            const std::vector<double> binned = KRSumKernels(v.data(), weighted ? w.data() : nullptr,
                                                            static_cast<int64_t>(v.size()), c.sigma, c.minX, c.step,
                                                            c.E, false);
            ASSERT_EQ(binned.size(), expected.size());
            // The tolerance is relative to the largest sum; the check that it is above 0 keeps two
            // all-zero results from passing.
            double scale = 0;
            for (double e : expected) scale = std::max(scale, e);
            ASSERT_GT(scale, 0);
            for (size_t j = 0; j < expected.size(); ++j) ASSERT_NEAR(binned[j], expected[j], 1e-12 * scale) << j;
        }
    }
}

TEST(KernelDensity, UnitsScaleTheCurveAndCumulativeFormsEndAtTheirScale) {
    // The grid from -4 in steps of 0.1 has a point at 0, so the peak is met directly: 1 / sqrt(2π)
    // = 0.39894.
    const Points one = density({0}, 1, -4, 4, 2, 1);
    const auto peak = std::max_element(one.f.begin(), one.f.end());
    EXPECT_NEAR(*peak, 0.3989422804014327, 1e-6);
    EXPECT_NEAR(one.x[static_cast<size_t>(peak - one.f.begin())], 0, 1e-12);
    EXPECT_NEAR(integral(one.x, one.f), 1, 1e-3);
    EXPECT_EQ(density({0}, 1, -4, 4, 3, 1).f, one.f) << "one value: probability is density";

    const Points twoDensity = density({-0.5, 0.5}, 1, -5, 5, 2, 1);
    const Points twoProbability = density({-0.5, 0.5}, 1, -5, 5, 3, 1);
    // Density integrates to the number of values, here 2; probability divides by that number and
    // integrates to 1.
    EXPECT_NEAR(integral(twoDensity.x, twoDensity.f), 2, 2e-3);
    EXPECT_NEAR(integral(twoProbability.x, twoProbability.f), 1, 1e-3);

    const Points cumulative = density({-0.5, 0.5}, 1, -5, 5, 4, 2);
    EXPECT_EQ(cumulative.f.back(), 100);
    EXPECT_TRUE(std::is_sorted(cumulative.f.begin(), cumulative.f.end()));
    // The complementary curve gives what remains beyond a point, so it ends at exactly 0 and
    // begins a little under 100.
    const Points complementary = density({-0.5, 0.5}, 1, -5, 5, 4, 3);
    EXPECT_EQ(complementary.f.back(), 0);
    EXPECT_LT(complementary.f.front(), 100);
    EXPECT_GT(complementary.f.front(), 99);
    EXPECT_DOUBLE_EQ(density({-0.5, 0.5}, 1, -5, 5, 1, 2).f.back(), 2) << "counts end at the number of values";
}

TEST(KernelDensity, WorkerThreadsGiveTheSingleThreadSumToRounding) {
    // Split work adds the same terms in another order, so the results can differ in the last
    // digits. The tolerance grows with the size of each sum.
    for (int n : {1001, 20'000, 450'000}) {
        SCOPED_TRACE(n);
        const std::vector<double> v = randomValues(n, 9);
        const std::vector<double> threaded = KRSumKernels(v.data(), nullptr, n, 0.3, -5, 0.01, 1000, true);
        const std::vector<double> single = KRSumKernels(v.data(), nullptr, n, 0.3, -5, 0.01, 1000, false);
        ASSERT_EQ(threaded.size(), single.size());
        for (size_t j = 0; j < single.size(); ++j) ASSERT_NEAR(threaded[j], single[j], 1e-12 * (1 + single[j]));
    }
}

TEST(KernelDensity, NoValuesNoWidthAndNoSpanGiveEmptyCurves) {
    // A missing container gives no plot at all, whereas the cases below give a plot that exists
    // but is empty.
    EXPECT_FALSE(KRKernelDensity::kernelDensityValuesSigmaMinXMaxXUnitTagCdfChoice(nullptr, 1, 0, 1, 1, 1));
    for (auto [sigma, lo, hi] : {std::tuple{1.0, 0.0, 1.0}, {0.0, -1.0, 1.0}, {-1.0, -1.0, 1.0}, {NAN, 0.0, 1.0},
                                 {1.0, 1.0, 1.0}, {1.0, 2.0, 1.0}}) {
        // Only the first case, with width 1 and lower end 0, has no values. The others hold one
        // value and fail on the width (0, negative, NaN) or on a span that is zero or reversed.
        const std::vector<double> values = sigma == 1.0 && lo == 0.0 ? std::vector<double>{} : std::vector<double>{0.5};
        auto plot = KRKernelDensity::kernelDensityValuesSigmaMinXMaxXUnitTagCdfChoice(container(values), sigma, lo,
                                                                                        hi, 2, 1);
        ASSERT_TRUE(plot);
        EXPECT_TRUE(plot->isEmpty()) << sigma << " " << lo << " " << hi;
    }
}

// ---- the histogram's smooth curve ----

TEST(HistogramSmoothCurve, IntegratesToTheWeightOfTheValues) {
    const std::vector<double> v = randomValues(300, 4), w(300, 0.5);
    // The fourth argument is the combined weight, 300 * 0.5 = 150. The curve reaches four widths
    // past the range on each side: -3 - 4 * 0.2 = -3.8.
    const auto counts = KRHistogramGeometry::smoothCurve(v.data(), w.data(), 300, 150, 0.2, -3, 3, 1, 1);
    ASSERT_EQ(counts.x.Length(), 1001);
    EXPECT_DOUBLE_EQ(counts.x(0), -3.8);
    EXPECT_DOUBLE_EQ(counts.x(1000), 3.8);
    std::vector<double> x(counts.x.Pointer(), counts.x.Pointer() + 1001), f(counts.f.Pointer(), counts.f.Pointer() + 1001);
    EXPECT_NEAR(integral(x, f), 150, 0.2) << "weighted counts integrate to the combined weight";
    // Without weights the combined weight is passed as 0 and the number of values counts instead.
    const auto percent = KRHistogramGeometry::smoothCurve(v.data(), nullptr, 300, 0, 0.2, -3, 3, 4, 1);
    std::vector<double> g(percent.f.Pointer(), percent.f.Pointer() + 1001);
    EXPECT_NEAR(integral(x, g), 1, 2e-3) << "percent is taken as probability";
}

TEST(HistogramSmoothCurve, WeightedCumulativeCountsEndAtTheCombinedWeight) {
    // The weights add up to 6.5, and the cumulative curve must end there although the kernels are
    // cut at the end of the grid.
    const std::vector<double> v{0, 1, 2}, w{2, 2, 2.5};
    const auto curve = KRHistogramGeometry::smoothCurve(v.data(), w.data(), 3, 6.5, 0.5, 0, 2, 1, 2);
    EXPECT_DOUBLE_EQ(curve.f(1000), 6.5);
    const auto unweighted = KRHistogramGeometry::smoothCurve(v.data(), nullptr, 3, 0, 0.5, 0, 2, 1, 2);
    EXPECT_DOUBLE_EQ(unweighted.f(1000), 3);
}

TEST(HistogramSmoothCurve, EqualValuesHaveNoWidthAndGiveNoCurve) {
    // Equal values have a range of 0, so a width taken as a share of it is 0; both that and NaN
    // must give an empty curve instead of a division by zero.
    const std::vector<double> v{2, 2, 2};
    EXPECT_TRUE(KRHistogramGeometry::smoothCurve(v.data(), nullptr, 3, 0, 0, 2, 2, 2, 1).x.IsEmpty());
    EXPECT_TRUE(KRHistogramGeometry::smoothCurve(v.data(), nullptr, 3, 0, NAN, 2, 2, 2, 1).x.IsEmpty());
}

}  // namespace
