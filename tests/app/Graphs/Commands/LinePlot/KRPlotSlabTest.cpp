#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "app/Graphs/Commands/LinePlot/KRPlotSlab.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "tests/support/OneProcessor.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_plot_slab_test_file {

namespace {

struct Piece {
    double x0, y0, x1, y1;  // a line piece inside the slab; all NaN for a point whose x is not a number
    bool operator==(const Piece& o) const {
        auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        return same(x0, o.x0) && same(y0, o.y0) && same(x1, o.x1) && same(y1, o.y1);
    }
};

// What the lines of a plot draw inside lo <= x <= hi, segment by segment:
// every line between neighbours clipped to the slab, and a mark for each
// point that breaks the line.
std::vector<std::vector<Piece>> insideSlab(const Plot1D& p, double lo, double hi) {
    std::vector<std::vector<Piece>> pieces;
    const double* v = p.data().Pointer();
    ForEachPlot1DSegment(p.data(), [&](const Plot1DSegment& s) {
        auto& out = pieces.emplace_back();
        for (long c = s.first(); c <= s.last(); ++c) {
            if (std::isnan(v[2 * c])) out.push_back({NAN, NAN, NAN, NAN});
            if (c == s.first() || std::isnan(v[2 * c]) || std::isnan(v[2 * c - 2])) continue;
            const double ax = v[2 * c - 2], ay = v[2 * c - 1], bx = v[2 * c], by = v[2 * c + 1];
            if (std::max(ax, bx) < lo || std::min(ax, bx) > hi) continue;
            // An end beyond a side moves along the line onto that side.
            auto clip = [&](double x, double y) {
                if (ax == bx || (x >= lo && x <= hi)) return std::pair{x, y};
                const double bound = x < lo ? lo : hi, t = (bound - ax) / (bx - ax);
                return std::pair{bound, ay + t * (by - ay)};
            };
            const auto [x0, y0] = clip(ax, ay);
            const auto [x1, y1] = clip(bx, by);
            out.push_back({x0, y0, x1, y1});
        }
    });
    return pieces;
}

Plot1D zigzag() {
    // Two segments: x rising, falling, flat, rising again, with a point
    // whose x is not a number; then a short one wholly right of the slabs.
    Plot1DArrayBuilder b;
    for (int i = 0; i <= 400; ++i) b.add(i * 0.25, std::sin(i * 0.3));
    for (int i = 400; i >= 0; --i) b.add(i * 0.25 + 0.1, std::cos(i * 0.2));
    for (int i = 0; i < 5; ++i) b.add(0.1, i);
    b.add(NAN, 1);
    for (int i = 0; i <= 300; ++i) b.add(i * 0.3, std::sin(i * 0.7));
    b.close();
    for (int i = 0; i < 10; ++i) b.add(500 + i, i);
    return Plot1D(b.array(), false);
}

}  // namespace

TEST(KRPlotSlab, CuttingToASlabKeepsWhatTheSlabShows) {
    const Plot1D plot = zigzag();
    const KRPlotSlab slab(plot);
    struct Case {
        double lo, hi;
    } cases[] = {{40, 42}, {0, 0.1}, {0.1, 0.1}, {-5, -1}, {99.9, 200}, {-1e9, 1e9}, {17.3, 17.31}};
    for (const Case& k : cases) {
        const Plot1D fast = slab.inX(k.lo, k.hi), onePass = KRPlotSlab::cut(plot, 0, k.lo, k.hi);
        const auto expected = insideSlab(plot, k.lo, k.hi);
        EXPECT_EQ(insideSlab(fast, k.lo, k.hi), expected) << k.lo << " " << k.hi;
        EXPECT_EQ(insideSlab(onePass, k.lo, k.hi), expected) << k.lo << " " << k.hi;
        EXPECT_EQ(fast.HowManySegments(), plot.HowManySegments());
    }
    // A narrow slab leaves few of the 1,118 points: the ones inside, and the
    // two ends of each run beyond a side.
    EXPECT_LT(slab.inX(40, 42).HowManyPoints(), 60);
    // An empty slab (lo above hi) or an empty plot: unchanged.
    EXPECT_EQ(slab.inX(3, 2).HowManyPoints(), plot.HowManyPoints());
    EXPECT_TRUE(KRPlotSlab(Plot1D()).inX(0, 1).IsEmpty());
}

namespace {

// The columns of a plot, NaN equal to NaN.
bool samePoints(const Plot1D& a, const Plot1D& b) {
    if (a.NumberOfColumns() != b.NumberOfColumns()) return false;
    const double *p = a.data().Pointer(), *q = b.data().Pointer();
    for (long i = 0; i < 2 * a.NumberOfColumns(); ++i)
        if (!(p[i] == q[i] || (std::isnan(p[i]) && std::isnan(q[i])))) return false;
    return true;
}

}  // namespace

TEST(KRPlotSlab, ChainsOfLongSegmentsFoundInPiecesAreThoseOfOneWalk) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "one processor: walked in one piece only";
    // One long segment: x running back and forth in runs of many lengths,
    // flat stretches (x steps of 0, which start no chain's direction), points
    // whose x is not a number here and there (near the pieces' edges too).
    Plot1DArrayBuilder b;
    double x = 0;
    for (long i = 0; i < 900'000; ++i) {
        const long run = 3 + (i / 7919) % 40;
        const long phase = i % (2 * run);
        if (i % 131'071 == 0 || i % 262'144 == 262'143) {
            b.add(NAN, 0);
            continue;
        }
        if (i % 1000 < 30) {
            b.add(x, std::sin(i * 0.01));  // flat
            continue;
        }
        x += phase < run ? 0.01 : -0.0095;
        b.add(x, std::sin(i * 0.01));
    }
    const Plot1D plot(b.array(), false);
    std::optional<KRPlotSlab> oneWalk;
    ambrel_test::onOneProcessor([&] { oneWalk.emplace(plot); });
    const KRPlotSlab inPieces(plot);
    // The cut keeps the first and last point of every chain's runs beyond
    // the slab, so other chains would keep other points.
    for (const auto& [lo, hi] : {std::pair{1.0, 1.5}, {20.0, 20.01}, {-5.0, 0.0}, {7.0, 40.0}}) {
        SCOPED_TRACE(lo);
        const Plot1D expected = oneWalk->inX(lo, hi);
        EXPECT_GT(expected.NumberOfColumns(), 1000) << "the chains' ends are there to compare";
        EXPECT_TRUE(samePoints(inPieces.inX(lo, hi), expected));
    }
}

}  // namespace kr_plot_slab_test_file
