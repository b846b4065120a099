#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/1D/Range/VQContainerRange.h"
#include "tests/shared/Variables/1D/Plot1D/Plot1DTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_container_plot1_d_decimation_test_file {

using namespace plot_test;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class VQContainerPlot1DDecimationTest : public plane_test::PlaneTest {};

VQContainerPlot1D::Ptr C(const Segments& s) { return VQContainerPlot1D::createFromObject(PlotOf(s)); }

// n points with x from 0 to `span` and f from `value`.
template <class Value>
Segments Dense(int n, double span, Value value) {
    Segments s(1);
    for (int i = 0; i < n; ++i) s[0].emplace_back(span * i / (n - 1), value(i));
    return s;
}

TEST_F(VQContainerPlot1DDecimationTest, SmallPlotsAreLeftAlone) {
    auto small = C(Dense(298, 1, [](int i) { return i % 5; }));  // 299 columns
    EXPECT_EQ(small->simplifyInXDirectionForScale(10), small);
    EXPECT_EQ(small->simplifyInXDirectionForLogScale(10), small);
    auto examined = C(Dense(299, 1, [](int i) { return i % 5; }));  // 300 columns
    auto thinned = examined->simplifyInXDirectionForScale(1);
    EXPECT_NE(thinned, examined);
    EXPECT_LT(thinned->numberOfPoints(), 20);
}

TEST_F(VQContainerPlot1DDecimationTest, NoisySignalKeepsItsEnvelope) {
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0, 1);
    const Segments in = Dense(100000, 1, [&](int i) { return std::sin(i * 1e-4) + noise(random); });
    auto c = C(in);
    auto out = c->simplifyInXDirectionForScale(500);
    const Segments kept = SegmentsOf(out->plot());
    ASSERT_EQ(kept.size(), 1u);
    const double w = 0.33 / 500;
    // At most four points per bucket, in x order.
    EXPECT_LE(kept[0].size(), static_cast<size_t>(4 * (1 / w + 2)));
    EXPECT_GT(kept[0].size(), static_cast<size_t>(1 / w));
    EXPECT_TRUE(std::is_sorted(kept[0].begin(), kept[0].end(),
                               [](const Point& a, const Point& b) { return a.first < b.first; }));
    EXPECT_EQ(kept[0].front(), in[0].front());
    // Every input point lies under a kept point and above another within w.
    size_t lo = 0;
    for (const auto& [x, f] : in[0]) {
        while (kept[0][lo].first <= x - w) ++lo;
        double top = -1e300, bottom = 1e300;
        for (size_t j = lo; j < kept[0].size() && kept[0][j].first < x + w; ++j) {
            top = std::max(top, kept[0][j].second);
            bottom = std::min(bottom, kept[0][j].second);
        }
        ASSERT_GE(top, f) << x;
        ASSERT_LE(bottom, f) << x;
    }
}

TEST_F(VQContainerPlot1DDecimationTest, FlatBucketsAndTurningPoints) {
    // A bucket whose points share one value keeps its first point.
    auto flat = C(Dense(1000, 1, [](int) { return 2.0; }))->simplifyInXDirectionForScale(10);
    const Segments f = SegmentsOf(flat->plot());
    EXPECT_LT(f[0].size(), 40u);
    for (const auto& pt : f[0]) EXPECT_EQ(pt.second, 2);

    // x going back and forth: a point that moves back closes the bucket.
    Segments zig(1);
    for (int i = 0; i < 400; ++i) {
        const int phase = i % 100;
        zig[0].emplace_back(phase < 50 ? phase * 1e-4 : (100 - phase) * 1e-4, i);
    }
    const Segments z = SegmentsOf(C(zig)->simplifyInXDirectionForScale(100)->plot());
    for (int turn : {50, 51, 100, 101, 150, 151}) {
        const double x = zig[0][turn].first, v = zig[0][turn].second;
        EXPECT_TRUE(std::find(z[0].begin(), z[0].end(), Point(x, v)) != z[0].end()) << turn;
    }
}

TEST_F(VQContainerPlot1DDecimationTest, SortedRunsThinAsTheirMirrorImage) {
    // Where x never decreases the buckets are searched for; mirrored in x the
    // same plot is walked point by point, and the buckets are the same.
    auto mirrored = [](Segments s) {
        for (auto& seg : s)
            for (auto& pt : seg) pt.first = -pt.first;
        return s;
    };
    struct Case {
        const char* what;
        Segments in;
        double scale;
    } cases[] = {
        {"ties of value and of x", Dense(20000, 1, [](int i) { return (i / 7) % 3 - 1.0; }), 40},
        {"repeated x", Dense(20000, 1, [](int i) { return std::sin(i * 0.01); }), 7},
        {"more buckets than a batch", Dense(30000, 1, [](int i) { return i % 5 == 0 ? -1.0 : i % 4; }), 4000},
        {"buckets measured side by side", Dense(600000, 1, [](int i) { return std::sin(i * 1e-3) + (i % 11) * 0.1; }),
         300},
        {"zeros of both signs", Dense(20000, 1, [](int i) { return i % 3 == 0 ? 0.0 : i % 3 == 1 ? -0.0 : 1.0; }), 20},
        // Buckets of 20 to 100 points, each longer or shorter than the one before.
        {"uneven spacing", Dense(40000, 40000, [](int i) { return std::cos(i * 0.37) + (i % 7) * 0.2; }), 0.01},
    };
    for (Case& c : cases) {
        if (std::string(c.what) == "repeated x")
            for (auto& pt : c.in[0]) pt.first = std::floor(pt.first * 300);
        if (std::string(c.what) == "uneven spacing")
            for (auto& pt : c.in[0]) pt.first += 40 * std::sin(pt.first / 60);
        const Plot1D direct = C(c.in)->simplifyInXDirectionForScale(c.scale)->plot();
        const Plot1D walked = C(mirrored(c.in))->simplifyInXDirectionForScale(c.scale)->plot();
        const Segments a = SegmentsOf(direct), b = mirrored(SegmentsOf(walked));
        EXPECT_LT(a[0].size(), c.in[0].size()) << c.what;
        ASSERT_EQ(a.size(), b.size()) << c.what;
        ASSERT_EQ(a[0].size(), b[0].size()) << c.what;
        for (size_t i = 0; i < a[0].size(); ++i) {
            EXPECT_EQ(a[0][i].first, b[0][i].first) << c.what << " " << i;
            EXPECT_EQ(std::signbit(a[0][i].second), std::signbit(b[0][i].second)) << c.what << " " << i;
            EXPECT_EQ(a[0][i].second, b[0][i].second) << c.what << " " << i;
        }
    }
}

TEST_F(VQContainerPlot1DDecimationTest, NonFiniteValuesSplitOrComeBack) {
    Segments dense = Dense(1000, 1e-3, [](int i) { return i % 3; });
    dense[0][500].second = kNaN;
    const Segments out = SegmentsOf(C(dense)->simplifyInXDirectionForScale(10)->plot());
    EXPECT_EQ(out.size(), 2u);
    // Nothing to thin (points further apart than a bucket): the plot itself, NaN included.
    Segments sparse = Dense(1000, 1000, [](int i) { return i % 3; });
    sparse[0][500].second = kNaN;
    auto c = C(sparse);
    EXPECT_EQ(c->simplifyInXDirectionForScale(10), c);
}

TEST_F(VQContainerPlot1DDecimationTest, LogarithmicScale) {
    // Points with x <= 0 go and split their segment, even when fewer than 300 columns remain.
    Segments s(1);
    for (int i = 0; i < 310; ++i) s[0].emplace_back(i < 20 ? -1.0 : std::pow(10, i / 100.0), i % 2);
    s[0][100].first = 0;
    auto c = C(s);
    auto out = c->simplifyInXDirectionForLogScale(0.001);
    EXPECT_NE(out, c);
    const Segments o = SegmentsOf(out->plot());
    EXPECT_EQ(o.size(), 2u);
    for (const auto& seg : o)
        for (const auto& pt : seg) EXPECT_GT(pt.first, 0);

    // Buckets are measured on ln x: as many points kept per unit of ln x at
    // both ends, although the x spacing grows sevenfold.
    Segments g(1);
    for (int i = 0; i < 2000; ++i) g[0].emplace_back(std::exp(i * 1e-3), i % 2);
    const Segments t = SegmentsOf(C(g)->simplifyInXDirectionForLogScale(33)->plot());
    long low = 0, high = 0;
    for (const auto& pt : t[0]) (std::log(pt.first) < 1 ? low : high) += 1;
    EXPECT_LT(t[0].size(), 1000u);
    EXPECT_NEAR(static_cast<double>(low), static_cast<double>(high), 10);
}

TEST_F(VQContainerPlot1DDecimationTest, RestrictedToARange) {
    auto c = C(Dense(2000, 2, [](int i) { return i % 2; }));
    EXPECT_EQ(c->simplifyInXDirectionForScaleOutsideRange(100, nullptr)->numberOfPoints(),
              c->simplifyInXDirectionForScale(100)->numberOfPoints());
    auto inside = c->simplifyInXDirectionForScaleOutsideRange(100, VQContainerRange::createWithMinMax(-1, 5));
    EXPECT_EQ(inside->numberOfPoints(), c->simplifyInXDirectionForScale(100)->numberOfPoints());
    // Only the part inside the range is thinned into buckets; outside only the ends remain.
    auto part = c->simplifyInXDirectionForScaleOutsideRange(100, VQContainerRange::createWithMinMax(0.5, 1));
    const Segments p = SegmentsOf(part->plot());
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].front().first, 0);
    EXPECT_EQ(p[0].back().first, 2);
    int inRange = 0;
    for (const auto& pt : p[0]) inRange += pt.first >= 0.5 && pt.first <= 1;
    EXPECT_GT(inRange, 100);
    EXPECT_LT(static_cast<int>(p[0].size()), c->simplifyInXDirectionForScale(100)->numberOfPoints() / 2);
}

}  // namespace

}  // namespace vq_container_plot1_d_decimation_test_file
