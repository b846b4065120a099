// LOESS against the direct weighted least-squares formula: reference values
// from tests/data/reference/loess_reference.py (numpy 1.24 lstsq on the
// square-root-weighted system of the window's points).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/Foundation/Calculations/CalculateLOESS.h"
#include "core/Support/QXError.h"

namespace {

// One row per value, which is the shape in which CalculateLOESS gets its evaluation points here.
DoubleArray column(const std::vector<double>& values) {
    MutableDoubleArray a(static_cast<long>(values.size()), 1, 1);
    for (size_t i = 0; i < values.size(); ++i) a(static_cast<long>(i)) = values[i];
    return a;
}

// Points as the rows x, y (and weight), one column per point.
DoubleArray points(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& w = {}) {
    // The row count is what tells CalculateLOESS whether weights are present: 2 rows mean
    // unweighted, 3 mean weighted. A given w needs at least as many entries as x.
    const long rows = w.empty() ? 2 : 3;
    MutableDoubleArray p(rows, static_cast<long>(x.size()), 1);
    for (size_t i = 0; i < x.size(); ++i) {
        const long j = static_cast<long>(i);
        p(0, j) = x[i];
        p(1, j) = y[i];
        if (!w.empty()) p(2, j) = w[i];
    }
    return p;
}

// The script's points: x spread over [0, 10) in golden-ratio steps (unsorted).
struct Sample {
    std::vector<double> x, y, w;
};
// The formulas have to stay in step with the script, because the expected values below belong to
// exactly these 60 points. The first x values are 0, 6.18 and 2.36, since 2 * 0.618 = 1.236 keeps
// its fraction 0.236. The weights cycle through 0.5, 0.75, 1 and 1.25.
Sample sample() {
    Sample s;
    for (int i = 0; i < 60; ++i) {
        s.x.push_back(10 * std::fmod(i * 0.6180339887498949, 1.0));
        s.y.push_back(std::sin(s.x.back()) + 0.1 * std::cos(7 * i));
        s.w.push_back(0.5 + (i % 4) * 0.25);
    }
    return s;
}

// Evaluates a list of one point, which has no neighbours to share a value with. The tests of
// longer lists use this as the direct result to compare against.
double at(const DoubleArray& p, double x0, double h, bool quadratic) {
    return CalculateLOESS(p, column({x0}), h, quadratic)(0);
}

}  // namespace

TEST(CalculateLOESS, AgreesWithTheDirectWeightedFit) {
    struct Case {
        double x0, h;
        double expected[4];  // linear, quadratic, linear weighted, quadratic weighted
    } cases[] = {
        {0.3, 1.5, {0.3007366821443897, 0.30368966969502142, 0.30323342436851358, 0.30622019127158151}},
        {2.0, 1.0, {0.85217994970998956, 0.90585686404301435, 0.83635580053821812, 0.88757406381923032}},
        {4.75, 2.5, {-0.62529311737916782, -0.96308125182695825, -0.62574892997175169, -0.95912810588417419}},
        {7.1, 0.8, {0.68706273425546682, 0.71495261763232321, 0.70816569757626968, 0.7378132323753307}},
        {9.9, 1.2, {-0.48566935479486117, -0.50279294751458148, -0.48115768748787208, -0.4908481348916347}},
        {5.0, 0.3, {-0.9231448940862883, -0.88361942920579017, -0.92942173346222667, -0.88260945434468241}},
    };
    const Sample s = sample();
    const DoubleArray plain = points(s.x, s.y), weighted = points(s.x, s.y, s.w);
    for (const auto& c : cases) {
        // The quadratic fits are allowed ten times the deviation of the linear ones.
        EXPECT_NEAR(at(plain, c.x0, c.h, false), c.expected[0], 1e-12) << c.x0;
        EXPECT_NEAR(at(plain, c.x0, c.h, true), c.expected[1], 1e-11) << c.x0;
        EXPECT_NEAR(at(weighted, c.x0, c.h, false), c.expected[2], 1e-12) << c.x0;
        EXPECT_NEAR(at(weighted, c.x0, c.h, true), c.expected[3], 1e-11) << c.x0;
    }
}

// Windows that only move forward give a point after a larger one the window
// of the larger: every point of an unordered list must get its own window.
TEST(CalculateLOESS, UnorderedEvaluationPointsGetTheirOwnWindows) {
    const Sample s = sample();
    const DoubleArray p = points(s.x, s.y);
    // The list falls, rises and repeats 2, so a window left over from the point before would show
    // up as a wrong value at 1 or 2.
    const std::vector<double> xs = {5, 1, 9, 2, 2, 0.5, 7.25, 3};
    for (bool quadratic : {false, true}) {
        const DoubleArray got = CalculateLOESS(p, column(xs), 1.1, quadratic);
        ASSERT_EQ(got.Length(), static_cast<long>(xs.size()));
        for (size_t k = 0; k < xs.size(); ++k) {
            EXPECT_DOUBLE_EQ(got(static_cast<long>(k)), at(p, xs[k], 1.1, quadratic)) << xs[k];
        }
    }
    // The same holds past the grouping threshold: a descending list of 700.
    std::vector<double> descending;
    // The steps of 0.0125 are below 0.025 h = 0.0275, yet the sampled values must equal the direct
    // ones, so closeness alone must not lead to interpolation in a descending list. The points run
    // from 9.5 down to 0.7625.
    for (int k = 0; k < 700; ++k) descending.push_back(9.5 - k * 0.0125);
    const DoubleArray got = CalculateLOESS(p, column(descending), 1.1, false);
    for (int k = 0; k < 700; k += 37) EXPECT_DOUBLE_EQ(got(k), at(p, descending[static_cast<size_t>(k)], 1.1, false));
}

// Data that lie exactly on a polynomial of the fitted degree leave no residuals, so the local fit
// returns the polynomial itself whatever the distance weights are.
TEST(CalculateLOESS, ReproducesLinesAndParabolas) {
    std::vector<double> x, line, parabola;
    for (int i = 0; i < 30; ++i) {
        x.push_back(i * 0.37);
        line.push_back(2 - 0.5 * x.back());
        parabola.push_back(1 + x.back() - 0.25 * x.back() * x.back());
    }
    // 0 and 10.7 lie at the ends of the data, where the window is filled almost wholly from one
    // side. At 0 with h = 1 it holds x = 0, 0.37 and 0.74, just the three points a parabola needs.
    const DoubleArray xs = column({0, 1.3, 5.55, 10.7});
    const DoubleArray l = CalculateLOESS(points(x, line), xs, 1.0, false);
    const DoubleArray q = CalculateLOESS(points(x, parabola), xs, 1.0, true);
    for (long k = 0; k < xs.Length(); ++k) {
        EXPECT_NEAR(l(k), 2 - 0.5 * xs(k), 1e-12);
        EXPECT_NEAR(q(k), 1 + xs(k) - 0.25 * xs(k) * xs(k), 1e-10);
    }
}

TEST(CalculateLOESS, SparseWindowsOrderAndWeights) {
    const DoubleArray two = points({0, 1}, {0, 2});
    EXPECT_TRUE(std::isnan(at(two, 10, 1.5, false)));  // no point within the radius
    EXPECT_TRUE(std::isnan(at(two, 0.5, 1.5, true)));  // two points do not make a parabola
    // Two points do determine a line: through (0, 0) and (1, 2) it has the value 1 at 0.5.
    EXPECT_NEAR(at(two, 0.5, 1.5, false), 1, 1e-14);
    // A point at exactly x0 - h is inside with weight 0; x0 + h is outside.
    EXPECT_TRUE(std::isnan(at(points({0, 2}, {0, 2}), 1, 1, false)));

    const Sample s = sample();
    std::vector<size_t> order(s.x.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indexes and not the x values themselves, so each y can follow its x into the sorted
    // copy.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return s.x[a] < s.x[b]; });
    std::vector<double> sx, sy, ones, w0 = s.w, y0 = s.y;
    for (size_t i : order) sx.push_back(s.x[i]), sy.push_back(s.y[i]), ones.push_back(1);
    // Point 7 has x = 10 * 0.326 = 3.26, well inside the window around 3.3. With any noticeable
    // weight its y of 1e6 would swamp the fit there.
    w0[7] = 0;
    y0[7] = 1e6;
    const DoubleArray xs = column({0.4, 3.3, 6.1, 9.2});
    const DoubleArray unsorted = CalculateLOESS(points(s.x, s.y), xs, 1.2, true);
    const DoubleArray sorted = CalculateLOESS(points(sx, sy), xs, 1.2, true);
    const DoubleArray unit = CalculateLOESS(points(sx, sy, ones), xs, 1.2, true);
    const DoubleArray withZero = CalculateLOESS(points(s.x, y0, w0), xs, 1.2, false);
    // Point 7 has weight 0 here too but keeps its ordinary y, so the two results differ in nothing
    // but the outlier.
    const DoubleArray withoutZero = CalculateLOESS(points(s.x, s.y, w0), xs, 1.2, false);
    for (long k = 0; k < xs.Length(); ++k) {
        EXPECT_DOUBLE_EQ(unsorted(k), sorted(k));
        EXPECT_DOUBLE_EQ(unit(k), sorted(k));
        EXPECT_NEAR(withZero(k), withoutZero(k), 1e-9);  // weight 0: the outlier has no influence
    }
}

TEST(CalculateLOESS, LongEvaluationListsShareValues) {
    const Sample s = sample();
    const DoubleArray p = points(s.x, s.y);
    // 1,000 points 0.001 apart: far closer than 0.025 h, so they are grouped.
    std::vector<double> dense;
    // The grouping distance is 0.025 * 2.0 = 0.05, so about 50 neighbouring points fit into one
    // group.
    for (int k = 0; k < 1000; ++k) dense.push_back(3 + k * 0.001);
    const DoubleArray got = CalculateLOESS(p, column(dense), 2.0, false);
    ASSERT_EQ(got.Length(), 1000);
    // Both ends of a grouped list must carry directly fitted values, not interpolated ones.
    EXPECT_DOUBLE_EQ(got(0), at(p, dense.front(), 2.0, false));
    EXPECT_DOUBLE_EQ(got(999), at(p, dense.back(), 2.0, false));
    double largest = 0;
    bool someInterpolated = false;
    for (int k = 0; k < 1000; ++k) {
        const double direct = at(p, dense[static_cast<size_t>(k)], 2.0, false);
        largest = std::max(largest, std::fabs(got(k) - direct));
        // Records that at least one value differs from its direct fit. Without this the test would
        // also pass if nothing were grouped and each point had its own regression.
        someInterpolated = someInterpolated || got(k) != direct;
    }
    EXPECT_TRUE(someInterpolated);
    EXPECT_LT(largest, 1e-3);  // the curve is smooth on the scale of the tolerance
    // 600 points: one regression each.
    dense.resize(600);
    // The first 600 points keep their spacing of 0.001, so it is the length of the list that turns
    // grouping off. The comparison is for exact equality.
    const DoubleArray each = CalculateLOESS(p, column(dense), 2.0, false);
    for (int k = 0; k < 600; ++k) EXPECT_EQ(each(k), at(p, dense[static_cast<size_t>(k)], 2.0, false));
}

TEST(CalculateLOESS, BadInput) {
    // The error list is shared and accumulates, so it is emptied before each call whose errors are
    // counted.
    QXResetErrorListForTesting();
    EXPECT_TRUE(CalculateLOESS(DoubleArray(), column({1}), 1, false).IsEmpty());
    ASSERT_EQ(QXHowManyErrors(), 1);
    EXPECT_NE(QXErrorList()[0].find("Array is empty"), std::string::npos);
    // 1 and 4 are the row counts just outside the accepted 2 and 3.
    for (long rows : {1L, 4L}) {
        QXResetErrorListForTesting();
        MutableDoubleArray bad(rows, 5, 1);
        bad.Fill(1);
        EXPECT_TRUE(CalculateLOESS(bad, column({1}), 1, false).IsEmpty()) << rows;
        ASSERT_EQ(QXHowManyErrors(), 1);
        EXPECT_NE(QXErrorList()[0].find("Invalid size."), std::string::npos);
    }
    // No points at all, or nowhere to evaluate, gives an empty result. The error count is not
    // examined for these two.
    EXPECT_TRUE(CalculateLOESS(MutableDoubleArray(2, 0, 1), column({1}), 1, false).IsEmpty());
    EXPECT_TRUE(CalculateLOESS(points({0, 1}, {0, 1}), DoubleArray(), 1, false).IsEmpty());
}
