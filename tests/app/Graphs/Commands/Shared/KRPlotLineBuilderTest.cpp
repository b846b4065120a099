#include "app/Graphs/Commands/Shared/KRPlotLineBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

// Its own scope: the test program compiles this file together with others.
namespace kr_plot_line_builder_test_file {


namespace {
using Segments = std::vector<std::vector<std::pair<double, double>>>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Segments segmentsOf(const Plot1D& p) {
    Segments out;
    if (p.IsEmpty()) return out;
    const DoubleArray& a = p.data();
    for (long h = 0; h < a.n();) {
        const long k = static_cast<long>(a(1, h));
        std::vector<std::pair<double, double>> s;
        for (long i = h + 1; i <= h + k; ++i) s.push_back({a(0, i), a(1, i)});
        out.push_back(s);
        h += k + 1;
    }
    return out;
}

struct Table {
    std::vector<double> x, y;
    std::vector<char> xi, yi, mask;
    KRPlotRows rows() const {
        KRPlotRows r;
        r.count = static_cast<long>(x.size());
        r.x = x.data();
        r.y = y.data();
        r.xIncluded = xi.empty() ? nullptr : xi.data();
        r.yIncluded = yi.empty() ? nullptr : yi.data();
        r.mask = mask.empty() ? nullptr : mask.data();
        r.maskLength = static_cast<long>(mask.size());
        return r;
    }
};

Segments build(const Table& t, KRPlotLineOptions o, bool yLinear = true) {
    KRPlotRows r = t.rows();
    r.yLinear = yLinear;
    return segmentsOf(KRPlotLineBuilder::build(r, o).plot);
}

KRPlotLineOptions options(int connections, bool bridge = false, int connectionType = 1, int stepType = 1,
                          int fillMethod = 1) {
    KRPlotLineOptions o;
    o.connections = connections;
    o.bridgeGaps = bridge;
    o.connectionType = connectionType;
    o.stepType = stepType;
    o.fillMethod = fillMethod;
    return o;
}
}  // namespace

TEST(KRPlotLineBuilder, EmptyCellsBreakTheLineUnlessBridged) {
    // The third y cell holds no valid number.
    Table t{{1, 2, 3, 4, 5}, {1, 2, 0, 4, 5}, {}, {1, 1, 0, 1, 1}, {}};
    EXPECT_EQ(build(t, options(1)), (Segments{{{1, 1}, {2, 2}}, {{4, 4}, {5, 5}}}));
    EXPECT_EQ(build(t, options(1, true)), (Segments{{{1, 1}, {2, 2}, {4, 4}, {5, 5}}}));
    // A masked-out row is bridged the same way.
    Table m{{1, 2, 3, 4}, {1, 2, 3, 4}, {}, {}, {1, 0, 1, 1}};
    EXPECT_EQ(build(m, options(1)), (Segments{{{1, 1}}, {{3, 3}, {4, 4}}}));
    EXPECT_EQ(build(m, options(1, true)), (Segments{{{1, 1}, {3, 3}, {4, 4}}}));
}

TEST(KRPlotLineBuilder, ValidButNotFiniteNumbersBreakEvenWhenBridged) {
    Table t{{1, 2, 3, 4, 5}, {1, 2, kNaN, 4, 5}, {}, {}, {}};
    const Segments two{{{1, 1}, {2, 2}}, {{4, 4}, {5, 5}}};
    EXPECT_EQ(build(t, options(1)), two);
    EXPECT_EQ(build(t, options(1, true)), two);
    // Steps bridge every invalid row.
    EXPECT_EQ(build(t, options(3, true)).size(), 1u);
    EXPECT_EQ(build(t, options(3, false)).size(), 2u);
}

TEST(KRPlotLineBuilder, LogarithmicAxisLeavesOutValuesNotAboveZero) {
    Table t{{1, 2, 3, 4}, {1, 2, -1, 4}, {}, {}, {}};
    EXPECT_EQ(build(t, options(1, true), false).size(), 2u);
    EXPECT_EQ(build(t, options(3, true), false).size(), 1u);
}

TEST(KRPlotLineBuilder, ConnectionTypeFollowsTheDirectionOfX) {
    Table t{{1, 2, 3, 2, 3, 4}, {0, 0, 0, 0, 0, 0}, {}, {}, {}};
    EXPECT_EQ(build(t, options(1, false, 2)),
              (Segments{{{1, 0}, {2, 0}, {3, 0}}, {{2, 0}, {3, 0}, {4, 0}}}));
    EXPECT_EQ(build(t, options(1, false, 3)), (Segments{{{1, 0}}, {{2, 0}}, {{3, 0}, {2, 0}}, {{3, 0}}, {{4, 0}}}));
}

TEST(KRPlotLineBuilder, StepsInsertTheirCorners) {
    struct Case {
        std::vector<double> x, y;
        int stepType, fillMethod;
        Segments expected;
    } cases[] = {
        // Across first, no corner where y stays.
        {{0, 1, 2}, {0, 1, 1}, 1, 1, {{{0, 0}, {1, 0}, {1, 1}, {2, 1}}}},
        // Up first, no corner where x stays.
        {{0, 1, 1}, {0, 1, 2}, 2, 1, {{{0, 0}, {0, 1}, {1, 1}, {1, 2}}}},
        // Centred, horizontal pieces with risers at the x midpoints.
        {{0, 2, 4}, {0, 2, 0}, 3, 1, {{{0, 0}, {1, 0}, {1, 2}, {3, 2}, {3, 0}, {4, 0}}}},
        // Centred along y for horizontal fills: vertical pieces.
        {{0, 2, 0}, {0, 2, 4}, 3, 11, {{{0, 0}, {0, 1}, {2, 1}, {2, 3}, {0, 3}, {0, 4}}}},
        // Centred where the neighbours lie on one side: the point itself is kept.
        {{0, 2, 1}, {0, 2, 4}, 3, 1, {{{0, 0}, {1, 0}, {1, 2}, {2, 2}, {1.5, 2}, {1.5, 4}, {1, 4}}}},
    };
    for (const Case& c : cases) {
        Table t{c.x, c.y, {}, {}, {}};
        EXPECT_EQ(build(t, options(3, false, 1, c.stepType, c.fillMethod)), c.expected) << c.stepType;
    }
}

TEST(KRPlotLineBuilder, StepPlotsKeepEveryValidRowAsMarker) {
    Table t{{0, 1, 2, 3}, {0, 1, 1, 5}, {}, {1, 1, 0, 1}, {}};
    KRPlotRows r = t.rows();
    r.dx = 10;
    const KRPlotLine line = KRPlotLineBuilder::build(r, options(3));
    ASSERT_TRUE(line.hasStepPoints);
    ASSERT_EQ(line.stepPoints.Length(), 3);
    EXPECT_EQ(line.stepPoints(2).x, 13);
    // The only valid row being the last draws no line.
    Table last{{0, 1}, {0, 1}, {0, 1}, {}, {}};
    EXPECT_TRUE(KRPlotLineBuilder::build(last.rows(), options(3)).plot.IsEmpty());
}

TEST(KRPlotLineBuilder, NearlyClosedOutlinesCloseExactly) {
    const double e = 1 + 1e-12;
    Table t{{0, 1, 1, 0, 0 * e}, {1, 1, 2, 2, 1 * e}, {}, {}, {}};
    const Segments s = build(t, options(1));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].back(), s[0].front());
    // A real difference stays.
    Table open{{0, 1, 0.001}, {0, 1, 0}, {}, {}, {}};
    EXPECT_NE(build(open, options(1))[0].back(), build(open, options(1))[0].front());
}

namespace {
// Rows with turns of x, empty cells, masked rows, non-finite values and
// values not above zero, from a fixed seed.
Table mixedRows(unsigned seed, long count) {
    Table t;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16 & 0x7fff; };
    double x = 0;
    for (long i = 0; i < count; ++i) {
        const unsigned k = next() % 20;
        x += k < 3 ? -1.0 : 1.0;
        double y = static_cast<double>(next() % 7) - 1;
        if (k == 4) y = kNaN;
        if (k == 5) y = std::numeric_limits<double>::infinity();
        t.x.push_back(x);
        t.y.push_back(y);
        t.yi.push_back(k == 6 ? 0 : 1);
        t.mask.push_back(k == 7 ? 0 : 1);
    }
    // Long runs of skipped rows, so that a piece can start deep inside one.
    for (long i = count / 3; i < count / 3 + count / 4; ++i) t.yi[i] = 0;
    // An outline that nearly closes across the whole table.
    t.x.back() = t.x.front() * (1 + 1e-12);
    t.y.back() = 1;
    t.y.front() = 1;
    return t;
}

bool sameArrays(const Plot1D& a, const Plot1D& b) {
    const DoubleArray &p = a.data(), &q = b.data();
    if (p.Length() != q.Length()) return false;
    for (long i = 0; i < p.Length(); ++i)
        if (std::memcmp(&p.Pointer()[i], &q.Pointer()[i], sizeof(double)) != 0) return false;
    return true;
}
}  // namespace

TEST(KRPlotLineBuilder, PiecesSideBySideGiveTheOneWalksLine) {
    int drawn = 0;
    struct Kind {
        int connections, stepType, fillMethod;
    } kinds[] = {{1, 1, 1}, {3, 1, 1}, {3, 2, 1}, {3, 3, 1}, {3, 3, 11}};
    for (unsigned seed : {1u, 42u}) {
        const Table t = mixedRows(seed, 48);
        KRPlotRows r = t.rows();
        r.yLinear = seed == 1;
        for (const Kind& k : kinds)
            for (int connectionType : {1, 2, 3})
                for (bool bridge : {false, true}) {
                    const KRPlotLineOptions o = options(k.connections, bridge, connectionType, k.stepType, k.fillMethod);
                    const KRPlotLine whole = KRPlotLineBuilder::build(r, o, 1);
                    drawn += !whole.plot.IsEmpty();
                    // Down to one row per piece (more pieces than rows are as
                    // many), for fewer cases: a piece is a thread.
                    const bool everyRow = seed == 1 && connectionType == 1;
                    for (int pieces : {4, everyRow ? 100 : 4}) {
                        const KRPlotLine split = KRPlotLineBuilder::build(r, o, pieces);
                        EXPECT_TRUE(sameArrays(split.plot, whole.plot))
                            << seed << " kind " << k.connections << k.stepType << k.fillMethod << " type "
                            << connectionType << " bridge " << bridge << " pieces " << pieces;
                        ASSERT_EQ(split.stepPoints.Length(), whole.stepPoints.Length());
                        for (long i = 0; i < whole.stepPoints.Length(); ++i)
                            EXPECT_EQ(split.stepPoints(i).x, whole.stepPoints(i).x);
                    }
                }
    }
    EXPECT_GT(drawn, 45);
    // An outline whose ends lie in different pieces still closes exactly,
    // and one broken by a turn of x does not compare its ends.
    Table outline;
    for (int i = 0; i <= 40; ++i) {
        const double a = i * 2 * M_PI / 40;
        outline.x.push_back(std::cos(a) * (i == 40 ? 1 + 1e-12 : 1));
        outline.y.push_back(i == 40 ? 0 : std::sin(a));
    }
    const Plot1D closed = KRPlotLineBuilder::build(outline.rows(), options(1), 5).plot;
    ASSERT_EQ(closed.HowManySegments(), 1);
    EXPECT_EQ(closed.data()(0, 41), closed.data()(0, 1));
    Table turn{{5, 5 - 5e-12, 6}, {1, 1, 1}, {}, {}, {}};
    for (int pieces : {1, 3})
        EXPECT_EQ(segmentsOf(KRPlotLineBuilder::build(turn.rows(), options(1, false, 3), pieces).plot),
                  (Segments{{{5, 1}, {5 - 5e-12, 1}}, {{6, 1}}}));
}

// The builder notes the points' extent and order as it writes them: they
// must be what a pass over the finished plot finds.
TEST(KRPlotLineBuilder, RangesAndOrderNotedWhileWritingAreThoseOfTheFinishedPlot) {
    auto sameRange = [](const VQBoundingRange& a, const VQBoundingRange& b) {
        return a.couldBeFound == b.couldBeFound && (!a.couldBeFound || (a.minR == b.minR && a.maxR == b.maxR));
    };
    auto check = [&](const Table& t, const KRPlotLineOptions& o, int pieces, const std::string& what) {
        const Plot1D built = KRPlotLineBuilder::build(t.rows(), o, pieces).plot;
        const Plot1D passed(built.data(), true);
        EXPECT_TRUE(sameRange(built.boundingRange(), passed.boundingRange())) << what;
        EXPECT_TRUE(sameRange(built.valueRange(), passed.valueRange())) << what;
        const int known = built.IncreasingPointsIfKnown();
        if (known != -1) {
            EXPECT_EQ(known, passed.IncreasingPoints()) << what;
        }
        return known;
    };
    for (unsigned seed : {1u, 42u, 7u})
        for (int connections : {1, 3})
            for (int pieces : {1, 4, 100})
                check(mixedRows(seed, 48), options(connections), pieces,
                      "seed " + std::to_string(seed) + " connections " + std::to_string(connections) + " pieces " +
                          std::to_string(pieces));
    // Rows 0..39 in four pieces of ten: x rising, then falling back once just
    // inside a piece and once across the border of two pieces.
    Table rising;
    for (int i = 0; i < 40; ++i) rising.x.push_back(i), rising.y.push_back(i % 3);
    for (int pieces : {1, 4}) EXPECT_EQ(check(rising, options(1), pieces, "rising"), 1) << pieces;
    for (int at : {15, 20}) {
        Table back = rising;
        back.x[size_t(at)] = back.x[size_t(at) - 1] - 0.5;
        for (int pieces : {1, 4}) EXPECT_EQ(check(back, options(1), pieces, "back at " + std::to_string(at)), 0);
    }
    // A gap between segments lets x start lower again.
    Table gap = rising;
    gap.y[20] = kNaN;
    gap.x[21] = 0;
    for (int pieces : {1, 4}) EXPECT_EQ(check(gap, options(1), pieces, "gap"), 1);
}

TEST(KRPlotLineBuilder, PiecesWithoutAnyValidRowGiveNoLine) {
    Table t{{1, 2, 3, 4}, {kNaN, kNaN, 1, 2}, {}, {1, 1, 0, 0}, {}};
    for (int pieces : {1, 2, 4}) EXPECT_TRUE(KRPlotLineBuilder::build(t.rows(), options(1), pieces).plot.IsEmpty());
}

}  // namespace kr_plot_line_builder_test_file
