/*
 * Checks the polygons made when a plot is filled against another column: whole areas, one side
 * only, steps, gaps, horizontal fills and logarithmic axes. A plot gets its columns and fill
 * settings, its cache is updated for the chosen axis kinds, and the fill update then stores a path
 * that is split into segments for comparison. That order is needed because the fill is built from
 * the cached plot. In a whole-area fill the polygon follows the plot forward, returns along the
 * other column and repeats its first vertex. The last tests map this outline to the graph region
 * for drawing and cropping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotCommandTestSupport.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotFillTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_plot_command_fill_between_test_file {

using plot_test::areaOf;
using plot_test::linearInfo;
using plot_test::PlotFixture;
using plot_test::Segment;
using plot_test::segmentsOf;

namespace {

using Texts = std::vector<std::string>;

// Both helpers use the fixture's document, which is new for every test. Tests that loop over cases
// make a document per case, so nothing cached carries over.
struct FillBetween : PlotFixture {
    // A plot of y over x filled against b with the fill method.
    std::shared_ptr<KRPlotCommand> filled(const std::vector<std::string>& x, const std::vector<std::string>& y,
                                          const std::vector<std::string>& b, int method = 1) {
        auto p = plotOf(doc.addNumbers(x), doc.addNumbers(y));
        // Methods below 10 fill in y and read the y selector; from 10 on they fill in x and read
        // the other one. A column put in the wrong selector would leave the fill without a
        // partner.
        const int64_t between = doc.addNumbers(b);
        (method < 10 ? p->betweenY() : p->betweenX()).setSelectionRecordUndo(between, false);
        p->fillMethod().setTagRecordUndo(method, false);
        p->fillType().fillStyle().setTagRecordUndo(2, false);
        return p;
    }
    std::vector<Segment> polygons(KRPlotCommand& p, bool xLinear = true, bool yLinear = true) {
        // The same axis kinds go to both calls, since they decide which rows can be shown and how
        // crossings are interpolated. A plot without a stored path gives an empty list.
        p.updateCacheXLinearYLinear(xLinear, yLinear);
        p.updateFillBetweenXLinearYLinear(xLinear, yLinear);
        return segmentsOf(p.cachedFilledPath());
    }
};

// NaN never compares as near anything, itself included, so an expected NaN is tested on its own.
void expectVertices(const Segment& s, const std::vector<plot_test::XY>& expected, const char* what) {
    // Guards the indexing below. A failed ASSERT returns from this helper only, and the calling
    // test goes on.
    ASSERT_EQ(s.size(), expected.size()) << what;
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_NEAR(s[i].x, expected[i].x, 1e-9) << what << " vertex " << i;
        if (std::isnan(expected[i].y))
            EXPECT_TRUE(std::isnan(s[i].y)) << what << " vertex " << i;
        else
            EXPECT_NEAR(s[i].y, expected[i].y, 1e-9) << what << " vertex " << i;
    }
}

// The lowest y of every closed path in the drawing.
void closedPathBottoms(const VQDrawingBasic::Ptr& object, std::vector<double>& bottoms) {
    // Open paths, such as the plotted line, are skipped; a filled outline is closed and gets
    // reported.
    if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(object)) {
        for (size_t i = 0; i < group->count(); ++i) closedPathBottoms(group->objectAtIndex(i), bottoms);
    } else if (auto path = std::dynamic_pointer_cast<VQDrawingPathFromObj>(object); path && path->path()->closed()) {
        bottoms.push_back(path->path()->path2D().BoundingBox().ymin);
    }
}

}  // namespace

// With no column selected the stored path is null and the serial is -1, yet the range is reported
// as found, from 0 to 0.
TEST_F(FillBetween, WithoutAColumnNothingIsStored) {
    auto p = plotOf(doc.addNumbers(Texts{"0", "1"}), doc.addNumbers(Texts{"1", "2"}));
    p->fillType().fillStyle().setTagRecordUndo(2, false);
    EXPECT_TRUE(polygons(*p).empty());
    EXPECT_EQ(p->cachedFilledPath(), nullptr);
    EXPECT_EQ(p->serialFillTo(), -1);
    EXPECT_TRUE(p->fillBetweenRange().couldBeFound);
    EXPECT_EQ(p->fillBetweenRange().minR, 0);
    EXPECT_EQ(p->fillBetweenRange().maxR, 0);
}

TEST_F(FillBetween, WholeAreaRunsAlongThePlotAndBackAlongTheOtherColumn) {
    // The other column is shorter: the rows beyond it take no part.
    auto p = filled({"0", "1", "2", "3", "4"}, {"1", "2", "3", "2", "1"}, {"0", "0", "1"});
    const std::vector<Segment> s = polygons(*p);
    ASSERT_EQ(s.size(), 1u);
    // Three rows give three vertices forward, three back from x = 2 to x = 0, and the first again.
    // The range checked below covers the other column alone, 0 to 1, and not the plot's values.
    expectVertices(s[0], {{0, 1}, {1, 2}, {2, 3}, {2, 1}, {1, 0}, {0, 0}, {0, 1}}, "whole");
    EXPECT_EQ(p->fillBetweenRange().minR, 0);
    EXPECT_EQ(p->fillBetweenRange().maxR, 1);

    // Kept until the plot or the other column changes.
    const auto kept = p->cachedFilledPath();
    polygons(*p);
    EXPECT_EQ(p->cachedFilledPath(), kept);
    p->betweenY().setSelectionRecordUndo(doc.addNumbers(Texts{"5", "5", "5"}), false);
    // Index 3 is the first vertex of the way back, so it shows the new column's value, 5.
    EXPECT_NEAR(polygons(*p)[0][3].y, 5, 1e-12);
}

TEST_F(FillBetween, ALongColumnWithGapsIsFilledRunByRun) {
    // Long enough to be written in several chunks at once, with gaps where
    // chunks meet, a lone row between two gaps and runs of two rows.
    const int n = 300'001;
    // Row 65'536 stands alone between two gaps, 131'074 and 131'075 form a run of just two rows,
    // and the gap at n - 2 cuts off the last row. Together with the gap in row 0 this leaves six
    // runs long enough for a polygon.
    const std::vector<int> gaps = {0, 65'535, 65'537, 131'072, 131'073, 131'076, 196'607, 262'144, n - 2};
    Texts x, y, b;
    for (int i = 0; i < n; ++i) {
        const bool gap = std::find(gaps.begin(), gaps.end(), i) != gaps.end();
        x.push_back(std::to_string(i));
        y.push_back(gap ? "" : std::to_string(i % 7));
        // The other column has values in every row, so the gaps come from the plot's y alone.
        b.push_back(std::to_string(-(i % 5)));
    }
    auto p = filled(x, y, b);
    const std::vector<Segment> s = polygons(*p);
    // Each run of two or more rows: the plot forward, the other column back, closed.
    std::vector<Segment> expected;
    // Builds the expected polygons straight from the definition. On a gap the run has length zero,
    // and stepping to end + 1 moves past it.
    for (int i = 0; i < n;) {
        int end = i;
        while (end < n && std::find(gaps.begin(), gaps.end(), end) == gaps.end()) ++end;
        if (end - i >= 2) {
            Segment polygon;
            for (int r = i; r < end; ++r) polygon.push_back({double(r), double(r % 7)});
            // The condition compares before it decrements, so r goes from end - 1 down to i, both
            // included. Rows divisible by 5 give -0.0 here, which still equals 0 in the
            // comparison.
            for (int r = end; r-- > i;) polygon.push_back({double(r), -double(r % 5)});
            polygon.push_back(polygon.front());
            expected.push_back(polygon);
        }
        i = end + 1;
    }
    ASSERT_EQ(s.size(), expected.size());
    for (size_t k = 0; k < s.size(); ++k) {
        ASSERT_EQ(s[k].size(), expected[k].size()) << "polygon " << k;
        // Around 600,000 vertices are compared, so a plain test with a stop at the first mismatch
        // replaces an assertion for each one.
        for (size_t v = 0; v < s[k].size(); ++v)
            if (s[k][v].x != expected[k][v].x || s[k][v].y != expected[k][v].y)
                FAIL() << "polygon " << k << " vertex " << v << ": " << s[k][v].x << "," << s[k][v].y;
    }
    EXPECT_EQ(p->fillBetweenRange().minR, -4);
    EXPECT_EQ(p->fillBetweenRange().maxR, 0);
}

TEST_F(FillBetween, ASideOnlyKeepsTheRegionsOnThatSide) {
    // The plot crosses the level 1 four times.
    const std::vector<std::string> x{"0", "1", "2", "3", "4"}, y{"0", "2", "0", "2", "0"}, b{"1", "1", "1", "1", "1"};
    auto whole = filled(x, y, b, 1);
    ASSERT_EQ(polygons(*whole).size(), 1u);
    // Five vertices out, five back and the closing one; crossings add no vertices when both sides
    // are filled.
    EXPECT_EQ(polygons(*whole)[0].size(), 11u);

    auto above = filled(x, y, b, 2);
    const std::vector<Segment> up = polygons(*above);
    ASSERT_EQ(up.size(), 2u);
    // The plot rises from 0 to 2 between x = 0 and 1, so it meets level 1 at 0.5, and again at 1.5
    // on the way down. Here the polygon follows the other column first and comes back over the
    // plot's peak.
    expectVertices(up[0], {{0.5, 1}, {1, 1}, {1.5, 1}, {1, 2}, {0.5, 1}}, "first above");
    // A triangle with base 1 and height 1 has area 0.5. The absolute value makes the check
    // independent of the direction in which the vertices run.
    EXPECT_NEAR(std::fabs(areaOf(up[1])), 0.5, 1e-12);
    // A one-sided fill reports no range of its own, unlike the whole area.
    EXPECT_FALSE(above->fillBetweenRange().couldBeFound);

    auto below = filled(x, y, b, 3);
    const std::vector<Segment> down = polygons(*below);
    // Below the level lie a half triangle at each end and a full one around x = 2.
    ASSERT_EQ(down.size(), 3u);
    // Inside from the first row on: a vertical side there, no crossing.
    expectVertices(down[0], {{0, 1}, {0.5, 1}, {0, 0}, {0, 1}}, "first below");
    EXPECT_NEAR(std::fabs(areaOf(down[1])), 0.5, 1e-12);
}

// An empty result is stored as an empty path, not as null, which tells "nothing to fill" apart
// from "no column selected".
TEST_F(FillBetween, AFillOnTheOtherSideEverywhereIsEmpty) {
    auto p = filled({"0", "1", "2"}, {"0", "1", "0"}, {"3", "3", "3"}, 2);
    EXPECT_TRUE(polygons(*p).empty());
    ASSERT_NE(p->cachedFilledPath(), nullptr);
    EXPECT_TRUE(p->cachedFilledPath()->isEmpty());
    EXPECT_FALSE(p->fillBetweenRange().couldBeFound);
}

// The plot runs from (1, 10) to (100, 20) and meets the level 15. With linear axes that is
// halfway, x = 50.5. With logarithmic x, halfway is the square root of 100, so 10. With both
// logarithmic the fraction is log(1.5) / log(2), about 0.585, and x is about 14.8.
TEST_F(FillBetween, CrossingsFollowTheAxisScales) {
    struct Case {
        bool xLinear, yLinear;
        double x;
    } cases[] = {{true, true, 50.5}, {false, true, 10}, {false, false, std::pow(100, std::log(1.5) / std::log(2))}};
    for (const Case& c : cases) {
        plot_test::PlotDocument d;
        auto g = d.addGraph();
        auto p = plot_test::newPlot(g.get());
        p->setXColumnYColumn(d.addNumbers(Texts{"1", "100"}), d.addNumbers(Texts{"10", "20"}));
        p->betweenY().setSelectionRecordUndo(d.addNumbers(Texts{"15", "15"}), false);
        p->fillMethod().setTagRecordUndo(2, false);
        p->updateCacheXLinearYLinear(c.xLinear, c.yLinear);
        p->updateFillBetweenXLinearYLinear(c.xLinear, c.yLinear);
        const std::vector<Segment> s = segmentsOf(p->cachedFilledPath());
        ASSERT_EQ(s.size(), 1u);
        // The region above the level starts at the crossing, so the first vertex is the crossing
        // itself.
        EXPECT_NEAR(s[0][0].x, c.x, 1e-9) << c.xLinear << c.yLinear;
        EXPECT_NEAR(s[0][0].y, 15, 1e-9);
    }
}

TEST_F(FillBetween, OnALogarithmicAxisRowsThatCannotBeShownSplitOrAreBridged) {
    auto p = filled({"1", "2", "3", "4", "5"}, {"1", "2", "-1", "2", "1"}, {"1", "1", "1", "1", "1"});
    // The row with y = -1 has no logarithm and acts as a gap, leaving rows 1 to 2 and 4 to 5 as
    // two polygons.
    EXPECT_EQ(polygons(*p, true, false).size(), 2u);
    p->bridgeGaps().setSelectionRecordUndo(true, false);
    const std::vector<Segment> s = polygons(*p, true, false);
    ASSERT_EQ(s.size(), 1u);
    // The missing value is interpolated on the logarithms: between 2 and 2 it is 2.
    EXPECT_NEAR(s[0][2].y, 2, 1e-12);
    // The bridged row counts again: five rows out, five back and the closing vertex.
    EXPECT_EQ(s[0].size(), 11u);
}

TEST_F(FillBetween, BridgedGapsDropRowsWithoutXAndInterpolateMissingValues) {
    // Row 3 has no x and is dropped even though its y is known. Row 4 has no y; between (2, 2) and
    // (5, 5) it gets 4 at x = 4.
    auto p = filled({"0", "1", "2", "", "4", "5"}, {"", "1", "2", "3", "", "5"}, {"0", "0", "0", "0", "0", "0"});
    p->bridgeGaps().setSelectionRecordUndo(true, false);
    const std::vector<Segment> s = polygons(*p);
    ASSERT_EQ(s.size(), 1u);
    const double nan = std::nan("");
    // The leading missing value stays missing; the one between 2 and 5 is interpolated.
    expectVertices(s[0], {{0, nan}, {1, 1}, {2, 2}, {4, 4}, {5, 5}, {5, 0}, {4, 0}, {2, 0}, {1, 0}, {0, 0}, {0, nan}},
                   "bridged");
}

// Step type 1 holds a row's value until the next x and then jumps; type 2 jumps at once to the
// next row's value. For y = 1, 3, 2 the first step is therefore drawn at 1 or at 3.
TEST_F(FillBetween, StepsFillTheStaircase) {
    struct Case {
        int stepType;
        std::vector<plot_test::XY> plot;  // the plot's vertices, before the way back
    } cases[] = {
        {1, {{0, 1}, {1, 1}, {1, 3}, {2, 3}}},
        {2, {{0, 3}, {1, 3}, {1, 2}, {2, 2}}},
    };
    for (const Case& c : cases) {
        plot_test::PlotDocument d;
        auto g = d.addGraph();
        auto p = plot_test::newPlot(g.get());
        p->setXColumnYColumn(d.addNumbers(Texts{"0", "1", "2"}), d.addNumbers(Texts{"1", "3", "2"}));
        p->betweenY().setSelectionRecordUndo(d.addNumbers(Texts{"0", "0", "0"}), false);
        p->lineType().setTagRecordUndo(3, false);
        p->stepType().setTagRecordUndo(c.stepType, false);
        p->updateCacheXLinearYLinear(true, true);
        p->updateFillBetweenXLinearYLinear(true, true);
        const std::vector<Segment> s = segmentsOf(p->cachedFilledPath());
        ASSERT_EQ(s.size(), 1u);
        // Four vertices for the two steps, four on the way back and the closing one.
        ASSERT_EQ(s[0].size(), 9u);
        for (size_t i = 0; i < c.plot.size(); ++i) {
            EXPECT_EQ(s[0][i].x, c.plot[i].x) << c.stepType << " " << i;
            EXPECT_EQ(s[0][i].y, c.plot[i].y) << c.stepType << " " << i;
        }
        // Vertex 4 is the first on the way back and lies on the other column.
        EXPECT_EQ(s[0][4].y, 0);
        EXPECT_FALSE(p->fillBetweenRange().couldBeFound);
    }
}

TEST_F(FillBetween, CentredStepsEndAtTheOuterRowsAndASideSkipsSteps) {
    auto p = filled({"0", "2", "4"}, {"1", "2", "1"}, {"0", "0", "0"});
    p->lineType().setTagRecordUndo(3, false);
    p->stepType().setTagRecordUndo(3, false);
    std::vector<Segment> s = polygons(*p);
    ASSERT_EQ(s.size(), 1u);
    // Centred steps change halfway between rows, at x = 1 and x = 3, and the outer ones stop at
    // the first and last row. The other column is stepped too, so its level appears twice at each
    // change even where it does not jump.
    expectVertices(s[0], {{0, 1}, {1, 1}, {1, 2}, {3, 2}, {3, 1}, {4, 1}, {4, 0}, {3, 0}, {3, 0}, {1, 0}, {1, 0},
                          {0, 0}, {0, 1}},
                   "centred");

    // Only the steps above the other column: the middle one.
    auto q = filled({"0", "2", "4"}, {"-1", "2", "-1"}, {"0", "0", "0"}, 2);
    q->lineType().setTagRecordUndo(3, false);
    q->stepType().setTagRecordUndo(3, false);
    s = polygons(*q);
    ASSERT_EQ(s.size(), 1u);
    // The steps at -1 lie below the other column and are left out, so the middle step becomes a
    // plain rectangle from x = 1 to 3.
    expectVertices(s[0], {{1, 2}, {3, 2}, {3, 0}, {1, 0}, {1, 2}}, "centred above");
}

// A single point encloses no area. This must hold for both sides and one side, for straight and
// stepped lines, and with gaps bridged, where the empty rows around it offer nothing to connect
// to.
TEST_F(FillBetween, ALoneUsableRowMakesNoPolygon) {
    struct Case {
        int method, lineType;
        bool bridge;
    } cases[] = {{1, 1, false}, {1, 1, true}, {2, 1, false}, {3, 1, false}, {1, 3, false}, {2, 3, false}};
    for (const Case& c : cases) {
        plot_test::PlotDocument d;
        auto g = d.addGraph();
        auto p = plot_test::newPlot(g.get());
        p->setXColumnYColumn(d.addNumbers(Texts{"", "1", ""}), d.addNumbers(Texts{"", "1", ""}));
        p->betweenY().setSelectionRecordUndo(d.addNumbers(Texts{"", "0", ""}), false);
        p->fillMethod().setTagRecordUndo(c.method, false);
        p->lineType().setTagRecordUndo(c.lineType, false);
        p->bridgeGaps().setSelectionRecordUndo(c.bridge, false);
        p->updateCacheXLinearYLinear(true, true);
        p->updateFillBetweenXLinearYLinear(true, true);
        EXPECT_TRUE(segmentsOf(p->cachedFilledPath()).empty()) << c.method << " " << c.lineType << " " << c.bridge;
    }
}

TEST_F(FillBetween, AHorizontalFillRunsAlongY) {
    auto p = filled({"1", "2", "1"}, {"0", "1", "2"}, {"0", "0", "0"}, 11);
    std::vector<Segment> s = polygons(*p);
    ASSERT_EQ(s.size(), 1u);
    // The roles of the axes are swapped: the plot runs up through y = 0, 1, 2 and the way back
    // goes down along x = 0.
    expectVertices(s[0], {{1, 0}, {2, 1}, {1, 2}, {0, 2}, {0, 1}, {0, 0}, {1, 0}}, "horizontal");
    EXPECT_TRUE(p->fillBetweenRange().couldBeFound);
    EXPECT_EQ(p->fillBetweenRange().maxR, 0);

    // Right of x = 1.5 only: the tip of the plot, between crossings interpolated along y.
    p->fillMethod().setTagRecordUndo(12, false);
    p->betweenX().setSelectionRecordUndo(doc.addNumbers(Texts{"1.5", "1.5", "1.5"}), false);
    s = polygons(*p);
    ASSERT_EQ(s.size(), 1u);
    // The plot passes x = 1.5 at y = 0.5 and y = 1.5, halfway between its rows, and the tip lies
    // at (2, 1).
    expectVertices(s[0], {{1.5, 0.5}, {1.5, 1}, {1.5, 1.5}, {2, 1}, {1.5, 0.5}}, "right of");
}

TEST_F(FillBetween, TheDrawingAndTheCroppingPathAreTheOutline) {
    auto p = filled({"0", "1", "2"}, {"1", "2", "1"}, {"-1", "-1", "0.5"});
    auto info = linearInfo(0, 2, -2, 2);  // y = -1 lies at 75, y = 2 at 300
    p->updateDataXLinearYLinear(true, true);
    // The plot itself never goes below 1; the -1 comes from the other column, so the axis range
    // has room for the whole fill.
    EXPECT_EQ(p->valueRangeXLinearYLinear(true, true).minR, -1);
    ASSERT_NE(p->computeDrawingObjectForScale(1, *info), nullptr);
    auto fill = std::dynamic_pointer_cast<VQDrawingPathFromObj>(p->lastFillPath());
    ASSERT_NE(fill, nullptr);
    const Box2D b = fill->path()->path2D().BoundingBox();
    EXPECT_NEAR(b.ymin, 75, 1e-9);
    EXPECT_NEAR(b.ymax, 300, 1e-9);
    auto crop = std::dynamic_pointer_cast<VQDrawingPathFromObj>(p->computeCroppingPathForScale(*info));
    ASSERT_NE(crop, nullptr);
    EXPECT_TRUE(crop->path()->closed());
    // The cropping path has the same lower edge as the drawn fill, since both come from one
    // outline.
    EXPECT_NEAR(crop->path()->path2D().BoundingBox().ymin, 75, 1e-9);
}

// With labels, a drawing on the screen also asks for the cropping outline
// (labels are kept for hit tests only without one); the outline mapped for
// the fill serves both within the drawing, and each drawing maps its own.
TEST_F(FillBetween, LabelledDrawingsEachFillAndCropWithTheirOwnMapping) {
    auto p = filled({"0", "1", "2"}, {"1", "2", "1"}, {"-1", "-1", "0.5"});
    p->labels().setSelectionRecordUndo(doc.addTexts(Texts{"a", "b", "c"}), false);
    p->updateDataXLinearYLinear(true, true);
    // y = -1 lies at 75 with y from -2 to 2, at 0 with y from -1 to 3, and,
    // off the screen, at 100 with y from -4 to 5.
    const struct {
        double y0, y1;
        bool screen;
        double bottom;
    } cases[] = {{-2, 2, true, 75}, {-1, 3, true, 0}, {-4, 5, false, 100}, {-2, 2, true, 75}};
    // The last case repeats the first after two other mappings, so an outline left over from an
    // earlier axis would show up as a wrong lower edge.
    for (const auto& c : cases) {
        auto info = linearInfo(0, 2, c.y0, c.y1, c.screen);
        auto drawing = p->computeDrawingObjectForScale(1, *info);
        ASSERT_NE(drawing, nullptr);
        std::vector<double> bottoms;
        closedPathBottoms(drawing, bottoms);
        // Exactly one closed path may be in the drawing: the outline requested for cropping must
        // not be drawn as a second fill.
        ASSERT_EQ(bottoms.size(), 1u) << c.y0;
        EXPECT_NEAR(bottoms[0], c.bottom, 1e-9) << c.y0;
        if (c.screen) {
            EXPECT_EQ(p->lastLabels(), nullptr) << "the outline answers hit tests";
        }
        // Asked for separately after the drawing, the cropping path must still use this case's
        // axis.
        auto crop = std::dynamic_pointer_cast<VQDrawingPathFromObj>(p->computeCroppingPathForScale(*info));
        ASSERT_NE(crop, nullptr);
        EXPECT_NEAR(crop->path()->path2D().BoundingBox().ymin, c.bottom, 1e-9) << c.y0;
    }
}

}  // namespace kr_plot_command_fill_between_test_file
