#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotCommandTestSupport.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotFillTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_plot_command_spline_fill_test_file {

using plot_test::PlotDocument;
using plot_test::Segment;
using plot_test::segmentsOf;
using plot_test::XY;

namespace {

using Texts = std::vector<std::string>;
using Fill = std::optional<KRPlotCommand::SplineFill>;

struct Columns {
    PlotDocument doc;
    KRColumnLink* add(const std::vector<double>& values) { return column(doc.addNumbers(values)); }
    KRColumnLink* add(const Texts& values) { return column(doc.addNumbers(values)); }
    KRColumnLink* column(int64_t at) { return doc.columns.columns[size_t(at)].get(); }
    KRColumnLink* rows() { return column(0); }
};

// The regions of y over x at or above (type 2) or below (3) the level.
Fill level(KRColumnLink* x, KRColumnLink* y, double y0, int type = 2, bool xLinear = true, bool yLinear = true,
           const KRPlotCommand::MaskPtr& mask = nullptr, bool bridge = false) {
    return KRPlotCommand::splitForSplineFillTypeBridgeGapsXColYColCachedMaskXLinearYLinearShiftXShiftYY0SplineType(
        type, bridge, x, y, mask, xLinear, yLinear, 0, 0, y0, 1);
}

Fill between(KRColumnLink* x, KRColumnLink* y1, KRColumnLink* y2, int type = 2, bool bridge = false) {
    return KRPlotCommand::splitForSplineFillTypeBridgeGapsXColY1ColY2ColCachedMaskXLinearYLinearShiftXShiftYSplineType(
        type, bridge, x, y1, y2, nullptr, true, true, 0, 0, 1);
}

Fill outline(KRColumnLink* x, KRColumnLink* y1, KRColumnLink* y2, double y0 = 0, bool bridge = false,
             bool xLinear = true, bool yLinear = true) {
    return KRPlotCommand::splineFillBridgeGapsXColY1ColY2ColCachedMaskXLinearYLinearShiftXShiftYY0SplineType(
        bridge, x, y1, y2, nullptr, xLinear, yLinear, 0, 0, y0, 1);
}

bool same(XY a, XY b) { return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9; }

// Each segment begins where the one before it ended, figure by figure.
void expectJoined(const std::vector<Segment>& s) {
    for (size_t i = 1; i < s.size(); ++i) {
        if (same(s[i - 1].back(), s[i].front())) continue;
        // A new figure: the previous one closed back at its own start.
        size_t start = i - 1;
        while (start > 0 && same(s[start - 1].back(), s[start].front())) --start;
        EXPECT_TRUE(same(s[i - 1].back(), s[start].front())) << "segment " << i;
    }
}

}  // namespace

TEST(KRPlotSplineLevel, NoRowsGiveNoResultAndLoneRowsEmptyPlots) {
    Columns c;
    KRColumnLink* y = c.add(Texts{"1", "2", "3"});
    EXPECT_FALSE(level(c.rows(), c.rows(), 0));
    auto empty = VQCharacterArrayContainer::createArrayOfLength(0);
    EXPECT_FALSE(level(c.add(Texts{"0", "1", "2"}), y, 0, 2, true, true, empty));

    const Fill lone = level(c.add(Texts{"0", "", "2"}), y, 0);
    ASSERT_TRUE(lone);
    EXPECT_TRUE(lone->path->isEmpty());
    EXPECT_TRUE(lone->derivatives->isEmpty());
}

TEST(KRPlotSplineLevel, ACurveWhollyOnTheKeptSideIsOnePiece) {
    Columns c;
    KRColumnLink* x = c.add(Texts{"0", "1", "2", "3"});
    const Fill f = level(x, c.add(Texts{"1", "2", "1.5", "2"}), 0);
    ASSERT_TRUE(f);
    const std::vector<Segment> s = segmentsOf(f->path);
    ASSERT_EQ(s.size(), 4u);
    // Up at the first point, the curve, down at the last, back along the level.
    EXPECT_TRUE(same(s[0].front(), {0, 0}) && same(s[0].back(), {0, 1}));
    EXPECT_EQ(s[1].size(), 4u);
    EXPECT_TRUE(same(s[2].front(), {3, 2}) && same(s[2].back(), {3, 0}));
    EXPECT_TRUE(same(s[3].front(), {3, 0}) && same(s[3].back(), {0, 0}));
    expectJoined(s);
    // The curve carries the spline's second derivatives; the sides carry 0.
    const std::vector<Segment> d = segmentsOf(f->derivatives);
    EXPECT_EQ(d[1][0].y, 0);
    EXPECT_NE(d[1][1].y, 0);
    EXPECT_EQ(d[0][1].y, 0);

    // A first point on the level gets no side.
    EXPECT_EQ(segmentsOf(level(x, c.add(Texts{"0", "2", "1.5", "2"}), 0)->path).size(), 3u);
    // The other side of the level: nothing.
    EXPECT_TRUE(level(x, c.add(Texts{"1", "2", "1.5", "2"}), 0, 3)->path->isEmpty());
}

TEST(KRPlotSplineLevel, TouchingAtADataPointEndsThePieceThere) {
    Columns c;
    const Fill f = level(c.add(Texts{"0", "1", "2"}), c.add(Texts{"1", "0", "1"}), 0);
    const std::vector<Segment> s = segmentsOf(f->path);
    ASSERT_EQ(s.size(), 6u);
    EXPECT_TRUE(same(s[1].back(), {1, 0}));                          // the exit at t = 1
    EXPECT_TRUE(same(s[2].front(), {1, 0}) && same(s[2].back(), {0, 0}));  // its baseline
    EXPECT_TRUE(same(s[3].front(), {1, 0}) && same(s[3].back(), {2, 1}));  // the new piece, no side
    expectJoined(s);
}

TEST(KRPlotSplineLevel, ABumpBetweenPointsBelowTheLevel) {
    Columns c;
    // The natural spline rises to 0.035 midway between the two middle points.
    const Fill f = level(c.add(Texts{"0", "1", "2", "3"}), c.add(Texts{"-1", "-0.1", "-0.1", "-1"}), 0);
    const std::vector<Segment> s = segmentsOf(f->path);
    ASSERT_EQ(s.size(), 2u);
    ASSERT_EQ(s[0].size(), 2u);
    EXPECT_EQ(s[0][0].y, 0);
    EXPECT_NEAR(s[0][0].x + s[0][1].x, 3, 1e-9);  // symmetric about 1.5
    EXPECT_TRUE(same(s[1].front(), s[0].back()) && same(s[1].back(), s[0].front()));
}

TEST(KRPlotSplineLevel, GapsLogarithmsTextColumnsAndStepsAtTheEnd) {
    Columns c;
    KRColumnLink* x = c.add(Texts{"1", "2", "3", "4", "5"});
    // On a logarithmic y axis y <= 0 is unusable (two runs) and the level 0 lies at 1.
    const std::vector<Segment> s = segmentsOf(level(x, c.add(Texts{"2", "3", "-1", "2", "4"}), 0, 2, true, false)->path);
    ASSERT_EQ(s.size(), 8u);
    EXPECT_TRUE(same(s[3].front(), {2, 1}) && same(s[3].back(), {1, 1}));
    EXPECT_TRUE(same(s[4].front(), {4, 1}));

    // A text x column stands at the row numbers; bridging changes nothing.
    KRColumnLink* y = c.add(Texts{"1", "2", "1"});
    const Fill byText = level(c.column(c.doc.addTexts({"a", "b", "c"})), y, 0);
    const Fill byRows = level(c.add(Texts{"1", "2", "3"}), y, 0, 2, true, true, nullptr, true);
    ASSERT_TRUE(byText && byRows);
    const std::vector<Segment> a = segmentsOf(byText->path), b = segmentsOf(byRows->path);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < a[i].size(); ++j) EXPECT_TRUE(same(a[i][j], b[i][j]));

    // Data ending in a vertical step: the walk ends at the step and the piece is closed there.
    const std::vector<Segment> step =
        segmentsOf(level(c.add(Texts{"0", "1", "2", "2"}), c.add(Texts{"1", "2", "1", "3"}), 0)->path);
    ASSERT_GE(step.size(), 2u);
    EXPECT_TRUE(same(step[step.size() - 2].front(), {2, 1}) && same(step[step.size() - 2].back(), {2, 0}));
    EXPECT_TRUE(same(step.back().front(), {2, 0}) && same(step.back().back(), {0, 0}));
    for (const Segment& seg : step)
        for (const XY& p : seg) EXPECT_NE(p.y, 3);
}

// A smooth line over a zigzag in x whose every piece dips through the level
// between two points above it: each dip writes seven columns for one row, so
// the outline needs more columns than five per row. It must come out whole.
TEST(KRPlotSplineLevel, ManyDipsDoNotLoseTheFill) {
    const double y0 = 0.958;
    std::vector<double> x{0}, y{1};
    double a = 1;
    const int pieces = 40;
    for (int k = 0; k < pieces; ++k) {
        // A natural spline through (0, a), (1, b), (2, c), c > a, falls below b
        // by about s²/(2 M) before b (s its slope at b, M its second derivative
        // there); b lies above the level by half that.
        const double c = a + 0.01;
        double b = y0;
        for (int i = 0; i < 50; ++i) {
            const double M = 1.5 * (a - 2 * b + c), slope = 0.5 * (c - a);
            b = y0 + slope * slope / (2 * M) / 2;
        }
        x.push_back(1);
        y.push_back(b);
        x.push_back(k % 2 == 0 ? 2 : 0);
        y.push_back(c);
        a = c;
    }
    Columns cols;
    const Fill f = level(cols.add(x), cols.add(y), y0);
    ASSERT_TRUE(f);
    const long n = static_cast<long>(x.size());
    EXPECT_GT(f->path->plot().NumberOfColumns(), 5 * n + 3);
    const std::vector<Segment> s = segmentsOf(f->path);
    // Every dip cuts the piece: its two crossings, one baseline each.
    int crossings = 0;
    for (const Segment& seg : s)
        for (const XY& p : seg) crossings += p.y == y0 && p.x != 0 && p.x != 2 ? 1 : 0;
    EXPECT_GE(crossings, 2 * pieces);
    expectJoined(s);
}

TEST(KRPlotSplineBetween, CurvesThatNeverCrossAreOnePiece) {
    Columns c;
    KRColumnLink* x = c.add(Texts{"0", "1", "2", "3"});
    KRColumnLink* high = c.add(Texts{"3", "4", "3.5", "4"});
    KRColumnLink* low = c.add(Texts{"0", "1", "0.5", "1"});
    const std::vector<Segment> s = segmentsOf(between(x, high, low)->path);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_TRUE(same(s[0].front(), {0, 3}) && same(s[0].back(), {0, 0}));  // the side at the first x
    EXPECT_TRUE(same(s[1].back(), {3, 1}));                                // the second curve forward
    EXPECT_TRUE(same(s[2].front(), {3, 1}) && same(s[2].back(), {3, 4}));  // over to the first
    EXPECT_TRUE(same(s[3].back(), {0, 3}));                                // the first curve back
    expectJoined(s);
    EXPECT_TRUE(between(x, high, low, 3)->path->isEmpty());

    // Starting on each other: the piece begins with the crossing at the first x, no side.
    const std::vector<Segment> t = segmentsOf(between(x, c.add(Texts{"0", "4", "3.5", "4"}), low)->path);
    ASSERT_FALSE(t.empty());
    EXPECT_TRUE(same(t[0].front(), {0, 0}));
    EXPECT_GT(t[0].size(), 2u);
}

TEST(KRPlotSplineBetween, MeetingAtBothEndsOfAnIntervalBulgesToOneSide) {
    Columns c;
    KRColumnLink* x = c.add(Texts{"0", "1", "2", "3"});
    KRColumnLink* flat = c.add(Texts{"0", "0", "0", "0"});
    KRColumnLink* dish = c.add(Texts{"1", "0", "0", "1"});
    // The difference bulges upwards between 1 and 2: a bump of the whole interval for the first curve above.
    const std::vector<Segment> s = segmentsOf(between(x, flat, dish, 2)->path);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_TRUE(same(s[0].front(), {1, 0}) && same(s[0].back(), {2, 0}));
    EXPECT_TRUE(same(s[1].front(), {2, 0}) && same(s[1].back(), {1, 0}));
    const std::vector<Segment> d = segmentsOf(between(x, flat, dish, 2)->derivatives);
    EXPECT_GT(d[0][0].y, 0);  // along the dish
    EXPECT_EQ(d[1][0].y, 0);  // along the flat curve
    // Below it: the outer intervals, where the dish is higher; nothing between 1 and 2.
    const std::vector<Segment> below = segmentsOf(between(x, flat, dish, 3)->path);
    ASSERT_FALSE(below.empty());
    for (const Segment& seg : below)
        for (const XY& p : seg) EXPECT_TRUE(p.x <= 1 + 1e-12 || p.x >= 2 - 1e-12) << p.x;
}

TEST(KRPlotSplineBetween, VerticalSteps) {
    Columns c;
    KRColumnLink* x = c.add(Texts{"0", "1", "1", "2"});
    KRColumnLink* zero = c.add(Texts{"0", "0", "0", "0"});
    // A step in the first curve while the piece stays open: a side of the step in its part.
    const std::vector<Segment> s = segmentsOf(between(x, c.add(Texts{"5", "5", "6", "5"}), zero)->path);
    bool stepSide = false;
    for (const Segment& seg : s) stepSide |= seg.size() == 2 && same(seg[0], {1, 6}) && same(seg[1], {1, 5});
    EXPECT_TRUE(stepSide);
    expectJoined(s);

    // A step to the other side ends the piece in the middle of the step.
    const std::vector<Segment> t = segmentsOf(between(x, c.add(Texts{"2", "2", "-2", "-2"}), zero)->path);
    bool middle = false;
    for (const Segment& seg : t) middle |= same(seg.back(), {1, 1});
    EXPECT_TRUE(middle);

    // Bridging changes nothing.
    KRColumnLink* y1 = c.add(Texts{"5", "5", "6", "5"});
    EXPECT_EQ(between(x, y1, zero, 2, true)->path->plot().NumberOfColumns(),
              between(x, y1, zero, 2, false)->path->plot().NumberOfColumns());
}

TEST(KRPlotSplineOutline, StretchesGapsAndTheLevel) {
    Columns c;
    KRColumnLink* x = c.add(Texts{"0", "1", "2", "3", "4"});
    KRColumnLink* y1 = c.add(Texts{"1", "2", "3", "2", "1"});
    EXPECT_FALSE(outline(c.rows(), c.rows(), nullptr));
    EXPECT_FALSE(KRPlotCommand::swapXYInResult(std::nullopt));

    // Without a second curve the way back is a straight line along the level.
    std::vector<Segment> s = segmentsOf(outline(x, y1, nullptr, -1)->path);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_TRUE(same(s[0].front(), {0, 1}) && same(s[0].back(), {4, 1}));
    EXPECT_TRUE(same(s[1].front(), {4, 1}) && same(s[1].back(), {4, -1}));
    ASSERT_EQ(s[2].size(), 2u);
    EXPECT_TRUE(same(s[2].front(), {4, -1}) && same(s[2].back(), {0, -1}));
    EXPECT_TRUE(same(s[3].back(), {0, 1}));

    // A missing second value ends the stretch, or is left out of the way back when bridged.
    KRColumnLink* y2 = c.add(Texts{"0", "0", "", "0", "0"});
    EXPECT_EQ(segmentsOf(outline(x, y1, y2)->path).size(), 8u);
    s = segmentsOf(outline(x, y1, y2, 0, true)->path);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].size(), 5u);
    EXPECT_EQ(s[2].size(), 4u);

    // A single usable row: a stretch of one point is dropped.
    const Fill one = outline(c.add(Texts{"", "1", ""}), c.add(Texts{"", "2", ""}), nullptr);
    ASSERT_TRUE(one);
    EXPECT_TRUE(segmentsOf(one->path).empty());
}

TEST(KRPlotSplineOutline, LogarithmicAxes) {
    Columns c;
    KRColumnLink* x = c.add(Texts{"1", "2", "4"});
    // The level is the first usable value of the curve, whatever was passed.
    std::vector<Segment> s = segmentsOf(outline(x, c.add(Texts{"-1", "2", "8"}), nullptr, 0, false, true, false)->path);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back().front().y, 2);
    s = segmentsOf(outline(x, c.add(Texts{"-1", "-2", "-8"}), nullptr, 0, false, true, false)->path);
    EXPECT_TRUE(s.empty());

    // The outline stays in data units; the derivatives' x are logarithms.
    const Fill f = outline(x, c.add(Texts{"1", "2", "1"}), nullptr, 0, false, false, true);
    EXPECT_EQ(segmentsOf(f->path)[0][2].x, 4);
    EXPECT_NEAR(segmentsOf(f->derivatives)[0][2].x, std::log(4), 1e-12);

    // The exchange leaves the second derivatives and writes the new x into theirs.
    const Fill swapped = KRPlotCommand::swapXYInResult(f);
    EXPECT_EQ(segmentsOf(swapped->path)[0][2].x, segmentsOf(f->path)[0][2].y);
    EXPECT_EQ(segmentsOf(swapped->path)[0][2].y, 4);
    EXPECT_EQ(segmentsOf(swapped->derivatives)[0][1].x, segmentsOf(f->path)[0][1].y);
    EXPECT_EQ(segmentsOf(swapped->derivatives)[0][1].y, segmentsOf(f->derivatives)[0][1].y);

    app_test::clearMessages();
    EXPECT_FALSE(KRPlotCommand::swapXYInResult(KRPlotCommand::SplineFill{f->path, nullptr}));
    EXPECT_TRUE(app_test::received("derivative or path is nil, please report"));
}

namespace {

struct SmoothPlot : plot_test::PlotFixture {
    std::shared_ptr<KRPlotCommand> smooth(const Texts& x, const Texts& y, int method) {
        auto p = plotOf(doc.addNumbers(x), doc.addNumbers(y));
        p->lineType().setTagRecordUndo(2, false);
        p->fillMethod().setTagRecordUndo(method, false);
        p->fillType().fillStyle().setTagRecordUndo(2, false);
        return p;
    }
    std::vector<Segment> fill(KRPlotCommand& p, bool xLinear = true, bool yLinear = true) {
        p.updateDataXLinearYLinear(xLinear, yLinear);
        return segmentsOf(p.cachedFilledPath());
    }
};

}  // namespace

TEST_F(SmoothPlot, WithoutAColumnTheFillRunsToTheLevel) {
    auto whole = smooth({"0", "1", "2"}, {"1", "-1", "1"}, 1);
    std::vector<Segment> s = fill(*whole);
    ASSERT_FALSE(s.empty());
    EXPECT_NE(whole->cachedFilledSecondDerivative(), nullptr);
    bool atLevel = false;
    for (const Segment& seg : s) atLevel |= seg.size() == 2 && same(seg[0], {2, 0}) && same(seg[1], {0, 0});
    EXPECT_TRUE(atLevel);

    // Only what lies above 0: two pieces, each cut at the spline's crossings.
    auto above = smooth({"0", "1", "2"}, {"1", "-1", "1"}, 2);
    s = fill(*above);
    int baselines = 0;
    for (const Segment& seg : s) baselines += seg.size() == 2 && seg[0].y == 0 && seg[1].y == 0 ? 1 : 0;
    EXPECT_EQ(baselines, 2);
}

TEST_F(SmoothPlot, HorizontalFillsAreExchangedBack) {
    // x over y; the fill runs to x = 0 and is stored in the graph's (x, y).
    auto p = smooth({"1", "2", "1"}, {"0", "1", "2"}, 11);
    std::vector<Segment> s = fill(*p);
    ASSERT_FALSE(s.empty());
    EXPECT_TRUE(same(s[0].front(), {1, 0}));
    for (const Segment& seg : s)
        for (const XY& q : seg) EXPECT_TRUE(q.y >= 0 && q.y <= 2 && q.x >= 0 && q.x <= 2.5);

    // On a logarithmic x axis the level is the x of the first row usable for the plot.
    auto q = smooth({"-1", "2", "3", "2"}, {"1", "2", "3", "4"}, 11);
    s = fill(*q, false, true);
    bool atTwo = false;
    for (const Segment& seg : s) atTwo |= seg.size() == 2 && seg[0].x == 2 && seg[1].x == 2 && seg[0].y != seg[1].y;
    EXPECT_TRUE(atTwo);

    // Right of another column: split with the axes exchanged, exchanged back.
    auto r = smooth({"1", "3", "1"}, {"0", "1", "2"}, 12);
    r->betweenX().setSelectionRecordUndo(doc.addNumbers(Texts{"2", "2", "2"}), false);
    s = fill(*r);
    ASSERT_FALSE(s.empty());
    for (const Segment& seg : s)
        for (const XY& v : seg) EXPECT_GE(v.x, 2 - 1e-9);
    EXPECT_TRUE(r->fillBetweenRange().couldBeFound);
    EXPECT_NEAR(r->fillBetweenRange().maxR, 3, 1e-9);
}

}  // namespace kr_plot_command_spline_fill_test_file
