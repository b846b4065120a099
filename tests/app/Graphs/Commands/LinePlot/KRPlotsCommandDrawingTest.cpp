// The multi-column plot's drawing (order of the rows, fills against each
// row's baseline, lines cut under translucent markers, legend samples) and
// its hover read-out.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Graphs/Commands/LinePlot/KRPlotCommand_HighQuality_Plot.h"
#include "app/Graphs/Commands/Markers/KRPlotCommand_HighQuality_Points.h"
#include "shared/Quartz/VQDrawingCubicBezier.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotsCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_plots_command_drawing_test_file {

using plot_test::linearInfo;
using plot_test::nodesOf;
using plots_test::PlotsFixture;

namespace {
using PathNodes = std::vector<std::shared_ptr<VQDrawingPathFromObj>>;

// The colours of the stroked (or filled) path nodes of a drawing, depth first.
std::vector<VQColor> colorsOf(const VQDrawingBasic::Ptr& node, bool filled) {
    std::vector<VQColor> out;
    // The walk is depth first, so the colours come out in drawing order and a test can read the
    // order of the rows from them. Paths without a style or a colour are passed over.
    for (const auto& path : nodesOf<VQDrawingPathFromObj>(node))
        if (path->curveStyle() && path->curveStyle()->fillCurve() == filled && path->curveStyle()->color())
            out.push_back(*path->curveStyle()->color());
    return out;
}

// Three distinct colours, so that a colour found in a drawing identifies the row or the fill it
// came from.
const VQColor kRed = VQColor::rgb(1, 0, 0), kGreen = VQColor::rgb(0, 1, 0), kBlue = VQColor::rgb(0, 0, 1);
}  // namespace

struct PlotsDrawing : PlotsFixture {
    // Three rows of two points each, coloured red, green and blue.
    std::shared_ptr<KRPlotsCommand> threeRows() {
        // The rows lie one above another (2 to 3, 4 to 5, 6 to 7) and fit into axes from 0 to 10.
        const int64_t x = doc.addNumbers(std::vector<double>{1, 9});
        const int64_t a = doc.addNumbers(std::vector<double>{2, 3});
        const int64_t b = doc.addNumbers(std::vector<double>{4, 5});
        const int64_t c = doc.addNumbers(std::vector<double>{6, 7});
        auto p = plotsOf(x, {a, b, c});
        // The colours are set after plotsOf has given the plot its rows, as row(k) looks them up
        // there.
        row(0).lineColorController().setColorRecordUndo(kRed, false);
        row(1).lineColorController().setColorRecordUndo(kGreen, false);
        row(2).lineColorController().setColorRecordUndo(kBlue, false);
        return p;
    }
};

TEST_F(PlotsDrawing, RowsAreDrawnInListOrderOrReversed) {
    auto p = threeRows();
    auto info = linearInfo(0, 10, 0, 10);
    EXPECT_EQ(colorsOf(p->drawingFor(*info), false), (std::vector<VQColor>{kRed, kGreen, kBlue}));
    // Drawing order tag 2 draws the last row first, which leaves the first row on top.
    p->drawingOrder().setTagRecordUndo(2, false);
    EXPECT_EQ(colorsOf(p->drawingFor(*info), false), (std::vector<VQColor>{kBlue, kGreen, kRed}));
    // Smooth rows follow the same order.
    p->connections().setTagRecordUndo(2, false);
    const auto smooth = p->drawingFor(*info);
    ASSERT_TRUE(smooth);
    // There is one child per row, and the crop sits on the group around them.
    EXPECT_EQ(smooth->children().size(), 3u);
    EXPECT_TRUE(smooth->croppingPath());
}

TEST_F(PlotsDrawing, RowsOfManyPointsAreThinnedSideBySideIntoTheirOwnPaths) {
    // Three rows of 180,000 points: together enough to be thinned on several threads.
    constexpr int n = 180000;
    std::vector<double> x(n), a(n), b(n), c(n);
    for (int i = 0; i < n; ++i) {
        x[size_t(i)] = i * 0.01;
        // The noise is repeatable and lies between 0 and 0.3 * 12 / 13, about 0.28. The product
        // stays within a 32-bit int: 179,999 * 7919 is about 1.43 billion.
        const double noise = 0.3 * ((i * 7919) % 13) / 13.0;
        a[size_t(i)] = std::sin(i * 0.001) + noise;
        b[size_t(i)] = 2 + std::cos(i * 0.0003) - noise;
        c[size_t(i)] = 3.5 + noise * noise;
    }
    auto p = plotsOf(doc.addNumbers(x), {doc.addNumbers(a), doc.addNumbers(b), doc.addNumbers(c)});
    // The axes hold all the points: x ends at 1799.99, and the y values lie between about -1 and
    // 3.6.
    auto info = linearInfo(0, 1800, -2, 5);
    const PathNodes drawn = nodesOf<VQDrawingPathFromObj>(p->drawingFor(*info));
    // There is one path per row, in list order, so drawn[k] can be compared with row k below.
    ASSERT_EQ(drawn.size(), 3u);
    // Each row again from scratch, one after the other on this thread.
    p->clearRowCaches();
    // The rows are asked for their paths directly below, without drawingFor, so the cleared caches
    // have to be filled first.
    p->updateCacheXLinearYLinear(true, true);
    for (size_t k = 0; k < 3; ++k) {
        const auto alone = row(k).computePathForScale(*info);
        ASSERT_TRUE(alone && drawn[k]->path());
        const auto& path = *drawn[k]->path();
        // Equal counts must be certain before the loop below, which uses one index for both paths.
        ASSERT_EQ(path.numberOfPoints(), alone->numberOfPoints()) << k;
        // The limit is 9,000 points, so a path that was not thinned cannot pass.
        EXPECT_LT(path.numberOfPoints(), n / 20) << k;
        // Counting the differences gives one failure per row instead of one per point. The
        // coordinates are compared exactly, because the thread a row is thinned on must not change
        // its result.
        int differ = 0;
        for (long i = 0; i < path.numberOfPoints(); ++i)
            differ += path.points()[i].x != alone->points()[i].x || path.points()[i].y != alone->points()[i].y;
        EXPECT_EQ(differ, 0) << k;
    }
}

TEST_F(PlotsDrawing, FillsCloseAgainstEachRowsBaseline) {
    auto p = threeRows();
    p->fill().setTagRecordUndo(2, false);
    p->firstColor().setColorRecordUndo(kGreen, false);
    p->yOffset().setNumberStringRecordUndo("2", false);
    // With the offset, row 2 reaches 7 + 4 = 11, so the y axis goes to 20 here.
    auto info = linearInfo(0, 10, 0, 20);
    const auto drawn = p->drawingFor(*info);
    // One fill per row; the third row's (shifted by 4) closes against y = 4.
    std::vector<double> lows;
    // Each row lies wholly above its baseline, so the lowest edge of its filled area is the
    // baseline itself.
    for (const auto& path : nodesOf<VQDrawingPathFromObj>(drawn))
        if (path->curveStyle() && path->curveStyle()->fillCurve()) lows.push_back(path->path()->boundingBox2D().ymin);
    ASSERT_EQ(lows.size(), 3u);
    EXPECT_DOUBLE_EQ(lows[2], info->transformY(4));
    EXPECT_DOUBLE_EQ(lows[0], info->transformY(0));
    // Plot type 3 ignores the offsets: every fill closes against y = 0.
    p->plotType().setTagRecordUndo(3, false);
    // The list is used again for the second drawing and must be emptied, or it would hold six
    // entries.
    lows.clear();
    for (const auto& path : nodesOf<VQDrawingPathFromObj>(p->drawingFor(*info)))
        if (path->curveStyle() && path->curveStyle()->fillCurve()) lows.push_back(path->path()->boundingBox2D().ymin);
    ASSERT_EQ(lows.size(), 3u);
    EXPECT_DOUBLE_EQ(lows[2], info->transformY(0));
}

TEST_F(PlotsDrawing, TwoColourFillsNeedTwoColours) {
    const int64_t x = doc.addNumbers(std::vector<double>{0, 1, 2});
    // The line crosses 0 at x = 0.5 and x = 1.5, so there is area to fill on both sides of the
    // baseline.
    const int64_t y = doc.addNumbers(std::vector<double>{1, -1, 1});
    auto p = plotsOf(x, {y});
    p->fill().setTagRecordUndo(5, false);
    p->firstColor().setColorRecordUndo(kGreen, false);
    p->secondColor().setColorRecordUndo(kRed, false);
    auto info = linearInfo(0, 2, -2, 2);
    const auto two = colorsOf(p->drawingFor(*info), true);
    // The test looks for the colours without relying on how many paths carry them or in what
    // order.
    EXPECT_NE(std::find(two.begin(), two.end(), kGreen), two.end());
    EXPECT_NE(std::find(two.begin(), two.end(), kRed), two.end());
    p->secondColor().setColorRecordUndo(kGreen, false);
    // With both colours equal there is nothing to tell apart, and the whole area becomes a single
    // fill.
    EXPECT_EQ(colorsOf(p->drawingFor(*info), true), (std::vector<VQColor>{kGreen}));
}

TEST_F(PlotsDrawing, LinesAreCutOutOfTranslucentMarkersOnly) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2, 3});
    const int64_t y = doc.addNumbers(std::vector<double>{1, 2, 3});
    auto p = plotsOf(x, {y});
    p->pointType().setTagRecordUndo(2, false);  // a marker that takes a fill
    auto info = linearInfo(0, 4, 0, 4);
    // The drawing is made anew on each call, so the answer follows the marker fill set just before
    // it.
    auto croppedLine = [&] {
        for (const auto& g : nodesOf<VQDrawingGroup>(p->drawingFor(*info)))
            // The marker crop, not the axis rectangle every row group is cut to.
            if (g->croppingPath() && !std::dynamic_pointer_cast<VQDrawingPathRectangle>(g->croppingPath()) &&
                g->children().size() == 1 &&
                std::dynamic_pointer_cast<VQDrawingPathFromObj>(g->children().front()))
                return true;
        return false;
    };
    // At alpha 0.5 the line would show through the marker's fill, so it is cut out there. An
    // opaque fill covers the line by itself and needs no cut.
    p->pointFillColor().setColorRecordUndo(VQColor::rgb(1, 1, 1, 0.5), false);
    EXPECT_TRUE(croppedLine());
    p->pointFillColor().setColorRecordUndo(VQColor::rgb(1, 1, 1, 1), false);
    EXPECT_FALSE(croppedLine());
}

TEST_F(PlotsDrawing, AnEmptyPathDrawsNoMarkersEither) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2});
    const int64_t y = doc.addNumbers(std::vector<std::string>{"", ""});
    auto p = plotsOf(x, {y});
    // A marker type is chosen so that the empty drawing also shows that the markers were left out,
    // not just the line.
    p->pointType().setTagRecordUndo(3, false);
    auto info = linearInfo(0, 4, 0, 4);
    EXPECT_TRUE(p->drawingFor(*info)->isEmpty());
}

TEST_F(PlotsDrawing, LegendSamplesBelongToTheRows) {
    auto p = threeRows();
    // The legend names the row's column; a row without a legend text is left out.
    doc.columns.columns[2]->setName("Pressure");
    // Column 2 belongs to row 0: column 0 holds the row numbers and column 1 the shared x values.
    EXPECT_EQ(row(0).legendName(), "Pressure");
    row(2).legend().setStringValue("Third");
    // Row 0 gets its text from the column name and row 2 from its own legend field. Row 1 has
    // neither, so row 2 moves up to index 1 of the legend rows.
    ASSERT_EQ(p->legendRows().size(), 2u);
    EXPECT_EQ(p->legendRows()[1].get(), &row(2));
    const auto sample = p->drawLegendIntoForLine(VQRect{0, 0, 20, 10}, nullptr, 1, row(2));
    ASSERT_TRUE(sample);
    EXPECT_EQ(colorsOf(sample, false), (std::vector<VQColor>{kBlue}));
    // A row controller that is not one of this plot's rows gets no sample.
    KRPlotSingleController stranger;
    EXPECT_FALSE(p->drawLegendIntoForLine(VQRect{0, 0, 20, 10}, nullptr, 1, stranger));
}

// The filled spline nodes of a drawing: (bounding rectangle, colour), depth first.
std::vector<std::pair<VQRect, VQColor>> splineFillsOf(const VQDrawingBasic::Ptr& drawn) {
    std::vector<std::pair<VQRect, VQColor>> out;
    // The splines that draw the lines are the same kind of node, so fillsCurve is what separates
    // the fills from them.
    for (const auto& node : nodesOf<VQDrawingCubicBezier>(drawn))
        if (node->fillsCurve() && node->curveStyle() && node->curveStyle()->color())
            out.push_back({node->boundingRectangle(), *node->curveStyle()->color()});
    return out;
}

TEST_F(PlotsDrawing, SmoothRowsAreFilledToTheirBaselineOnEitherSide) {
    const int64_t x = doc.addNumbers(std::vector<double>{0, 1, 2, 3, 4});
    // The first row swings across its baseline and the second stays between 1 and 2, so one has
    // area on both sides and the other just above.
    const int64_t y = doc.addNumbers(std::vector<double>{1, -1, 1, -1, 1});
    const int64_t z = doc.addNumbers(std::vector<double>{1, 2, 1, 2, 1});
    auto p = plotsOf(x, {y, z});
    p->connections().setTagRecordUndo(2, false);
    p->firstColor().setColorRecordUndo(kGreen, false);
    p->secondColor().setColorRecordUndo(kRed, false);
    // The y axis reaches well past the data, which leaves room for the spline's overshoot and for
    // the lifted second row.
    auto info = linearInfo(0, 4, -4, 8);
    const double zero = info->transformY(0);
    EXPECT_TRUE(splineFillsOf(p->drawingFor(*info)).empty()) << "fill tag 1 fills nothing";
    // Tag 2: the whole area between each spline and its baseline.
    p->fill().setTagRecordUndo(2, false);
    auto whole = splineFillsOf(p->drawingFor(*info));
    ASSERT_EQ(whole.size(), 2u);
    // The first fill's rectangle has to contain the baseline, with area below it and above it.
    EXPECT_LT(whole[0].first.y, zero);
    EXPECT_GT(whole[0].first.y + whole[0].first.height, zero);
    // Bounds are widened by half a point for the edge.
    EXPECT_NEAR(whole[1].first.y, zero, 0.51) << "the second row lies above its baseline";
    // With "Y Offset" 1 the second row is lifted by 1 and closes against y = 1.
    p->yOffset().setNumberStringRecordUndo("1", false);
    whole = splineFillsOf(p->drawingFor(*info));
    ASSERT_EQ(whole.size(), 2u);
    EXPECT_NEAR(whole[1].first.y, info->transformY(1), 0.51);
    // The offset goes back to 0 so that both rows close against the same baseline in the checks
    // that follow.
    p->yOffset().setNumberStringRecordUndo("0", false);
    // Tags 3 and 4: only the parts above, or below, the baseline.
    p->fill().setTagRecordUndo(3, false);
    const auto above = splineFillsOf(p->drawingFor(*info));
    ASSERT_FALSE(above.empty());
    // The margin of 0.51 is the half point by which bounds are widened plus a little for rounding.
    EXPECT_GE(above[0].first.y, zero - 0.51);
    p->fill().setTagRecordUndo(4, false);
    const auto below = splineFillsOf(p->drawingFor(*info));
    ASSERT_FALSE(below.empty());
    EXPECT_LE(below[0].first.y + below[0].first.height, zero + 0.51);
    // A fill with one colour takes the first colour even when it covers the parts below. The
    // second colour comes in with tag 5.
    EXPECT_EQ(below[0].second, kGreen);
    // Tag 5: above in the first colour, then below in the second.
    p->fill().setTagRecordUndo(5, false);
    const auto both = splineFillsOf(p->drawingFor(*info));
    ASSERT_GE(both.size(), 2u);
    // The first two fills belong to the first row, which has parts on both sides of its baseline.
    EXPECT_EQ(both[0].second, kGreen);
    EXPECT_EQ(both[1].second, kRed);
    EXPECT_GE(both[0].first.y, zero - 0.51);
    EXPECT_LE(both[1].first.y + both[1].first.height, zero + 0.51);
}

TEST_F(PlotsDrawing, SplinesAndTheirFillsCarryTheAxisMapping) {
    const int64_t x = doc.addNumbers(std::vector<double>{0, 1, 2, 3, 4});
    const int64_t y = doc.addNumbers(std::vector<double>{1, -1, 1, -1, 1});
    auto p = plotsOf(x, {y});
    p->connections().setTagRecordUndo(2, false);
    p->fill().setTagRecordUndo(5, false);
    p->firstColor().setColorRecordUndo(kGreen, false);
    p->secondColor().setColorRecordUndo(kRed, false);
    auto info = linearInfo(0, 4, -4, 8);
    const auto curves = nodesOf<VQDrawingCubicBezier>(p->drawingFor(*info));
    ASSERT_EQ(curves.size(), 3u) << "the part above, the part below and the line";
    for (const auto& curve : curves) {
        EXPECT_TRUE(curve->mappingDefined());
        // The curve carries the axis scale with it, so it must match the scale of the drawing it
        // was made for.
        EXPECT_EQ(curve->yscale(), info->scaleY());
    }
    // The spline needs both the points and their second derivatives.
    const auto& plot = row(0).cachedPlot();
    const auto& derivatives = row(0).cachedSecondDerivatives();
    ASSERT_TRUE(plot && derivatives);
    EXPECT_TRUE(row(0).splinePathDrawingObjectForScale(*info, derivatives, plot));
    // With either input missing the row gives no spline object at all.
    EXPECT_FALSE(row(0).splinePathDrawingObjectForScale(*info, nullptr, plot));
    EXPECT_FALSE(row(0).splinePathDrawingObjectForScale(*info, derivatives, nullptr));
}

TEST_F(PlotsDrawing, MagnifiedViewsRedrawStraightRowsAndMarkersFromTheData) {
    const int64_t x = doc.addNumbers(std::vector<double>{0, 1, 2, 3});
    const int64_t y = doc.addNumbers(std::vector<double>{1, 3, 2, 4});
    auto p = plotsOf(x, {y});
    p->pointType().setTagRecordUndo(3, false);
    p->fill().setTagRecordUndo(5, false);
    p->firstColor().setColorRecordUndo(kGreen, false);
    p->secondColor().setColorRecordUndo(kRed, false);
    auto info = linearInfo(0, 3, 0, 4);
    const auto drawn = p->drawingFor(*info);
    std::vector<std::shared_ptr<KRPlotCommand_HighQuality_Plot>> plots;
    std::vector<std::shared_ptr<KRPlotCommand_HighQuality_Points>> markers;
    // The redraw objects hang on groups, and the casts sort them by kind. A group without a
    // callback matches neither cast, since casting a null pointer gives null.
    for (const auto& group : nodesOf<VQDrawingGroup>(drawn)) {
        if (auto q = std::dynamic_pointer_cast<KRPlotCommand_HighQuality_Plot>(group->higherQualityCallback()))
            plots.push_back(q);
        if (auto q = std::dynamic_pointer_cast<KRPlotCommand_HighQuality_Points>(group->higherQualityCallback()))
            markers.push_back(q);
    }
    ASSERT_EQ(plots.size(), 1u);
    ASSERT_EQ(markers.size(), 1u) << "the markers are redrawn once";
    const auto& s = plots[0]->settings();
    // The pointers are compared: the redraw shares the row's full geometry, so a magnified view is
    // not limited to the points of a thinned path.
    EXPECT_EQ(s.cachedPlot, row(0).cachedPlot());
    EXPECT_TRUE(s.lineStyle);
    ASSERT_TRUE(s.fillStyle && s.fillStyleBelow) << "two colours fill above and below";
    EXPECT_EQ(s.fillStyle->color(), kGreen);
    EXPECT_EQ(s.fillStyleBelow->color(), kRed);
    // The baseline is handed over in drawing coordinates, already passed through the y axis, and
    // not as the data value 0.
    EXPECT_DOUBLE_EQ(s.fillFromValue, info->transformY(0));
    EXPECT_EQ(markers[0]->type, 3);
    // All four data points are handed over to be drawn as markers.
    EXPECT_EQ(markers[0]->pts->numberOfPoints(), 4);
    // Magnified four times around the middle, the redraw gives the line again.
    const VQRect frame{0, 0, 640, 480};
    const _Point2D middle{320, 240};
    auto magnified = plots[0]->scaleBy(4, middle, middle, frame);
    ASSERT_TRUE(magnified);
    // Either kind of node will do, as the redraw is free to return the line as a path or as
    // curves.
    EXPECT_FALSE(nodesOf<VQDrawingPathFromObj>(magnified).empty() && nodesOf<VQDrawingCubicBezier>(magnified).empty());
    // One fill colour: a fill to the baseline of its split type.
    p->fill().setTagRecordUndo(3, false);
    for (const auto& group : nodesOf<VQDrawingGroup>(p->drawingFor(*info)))
        if (auto q = std::dynamic_pointer_cast<KRPlotCommand_HighQuality_Plot>(group->higherQualityCallback())) {
            // The redraw numbers its fills differently from the menu: fill tag 3 arrives as type
            // 2.
            EXPECT_EQ(q->settings().whichFillType, 2);
            EXPECT_EQ(q->settings().fillStyle->color(), kGreen);
        }
}

// ---- hover ----

TEST_F(PlotsDrawing, HoverFindsTheNearestPointEarlierRowsFirst) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2, 3, 4, 5});
    // Both rows hold the same values, so each point of one ties with a point of the other and the
    // order of the rows has to decide.
    const int64_t a = doc.addNumbers(std::vector<double>{5, 5, 5, 5, 5});
    const int64_t b = doc.addNumbers(std::vector<double>{5, 5, 5, 5, 5});
    auto p = plotsOf(x, {a, b});
    auto info = linearInfo(0, 10, 0, 10);  // 40 units per x, 30 per y
    // The pointer is 3 units above the fifth point. The next point of the row is 40 units away
    // along x, so it cannot compete.
    const _Point2D at{info->transformX(5), info->transformY(5) + 3};
    const platform::PropertyList answer = p->hoverInfoForPoint(at, 10, *info);
    ASSERT_TRUE(answer.isDictionary());
    EXPECT_DOUBLE_EQ(answer.get("Distance")->asReal(), 3);
    // The serial joins the plot's serial number, its change count, the point index and the row
    // index. The last two count from 0, so the fifth point of the first row ends in 4 and 0, while
    // the text shown to the user counts rows from 1.
    const std::string serial = "X : " + std::to_string(p->serialNumber()) + " - " + std::to_string(p->changeCount()) +
                               " - 4 - 0";
    EXPECT_EQ(answer.get("Serial")->asString(), serial);
    EXPECT_NE(answer.get("Info")->asString().find("row = 5"), std::string::npos);
    // A point exactly at the maximum distance is not found; just inside it is.
    EXPECT_TRUE(p->hoverInfoForPoint(at, 3, *info).isNone());
    // The limit itself is excluded: at a distance of 3 a maximum of 3 finds nothing and 3.001
    // does.
    EXPECT_FALSE(p->hoverInfoForPoint(at, 3.001, *info).isNone());
}

TEST_F(PlotsDrawing, HoverWithOffsetsFindsShiftedPointsAndShowsTheData) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2, 3, 4, 5});
    const int64_t a = doc.addNumbers(std::vector<double>{1, 1, 1, 1, 1});
    auto p = plotsOf(x, {a, a});
    p->yOffset().setNumberStringRecordUndo("5", false);
    auto info = linearInfo(0, 10, 0, 10);
    // The second row is drawn at y = 1 + 5 = 6, and the pointer is 1 unit above its fifth point.
    // The first row is about 150 units below, far out of reach.
    const _Point2D near{info->transformX(5), info->transformY(6) + 1};
    const platform::PropertyList answer = p->hoverInfoForPoint(near, 5, *info);
    ASSERT_TRUE(answer.isDictionary());
    // The last eight characters hold the point and row indices. What comes before depends on the
    // plot's serial number and change count.
    EXPECT_EQ(answer.get("Serial")->asString().substr(answer.get("Serial")->asString().size() - 8), " - 4 - 1");
    const std::string text = answer.get("Info")->asString();
    // The read-out gives the value in the table, 1, and not the shifted height 6.
    EXPECT_NE(text.find("\ny = 1"), std::string::npos) << text;
    // Plot type 3 ignores the offsets: nothing lies near the shifted place.
    p->plotType().setTagRecordUndo(3, false);
    EXPECT_TRUE(p->hoverInfoForPoint(near, 5, *info).isNone());
}

TEST_F(PlotsDrawing, HoverNumbersAreWrittenAsTheGraphWritesNumbers) {
    const int64_t x = doc.addNumbers(std::vector<double>{-2.5, 1});
    const int64_t a = doc.addNumbers(std::vector<double>{-1.25, 1});
    auto p = plotsOf(x, {a});
    // The axes include negative numbers so that the first point can be hovered directly.
    auto info = linearInfo(-5, 5, -5, 5);
    const platform::PropertyList answer =
        p->hoverInfoForPoint({info->transformX(-2.5), info->transformY(-1.25)}, 3, *info);
    ASSERT_TRUE(answer.isDictionary());
    const std::string text = answer.get("Info")->asString();
    // The Unicode minus sign, not the hyphen.
    EXPECT_NE(text.find("\nx = \u22122.5"), std::string::npos) << text;
    EXPECT_NE(text.find("\ny = \u22121.25"), std::string::npos) << text;
}

TEST_F(PlotsDrawing, TransposedAndMaskedHoverSearches) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2, 3, 4, 5});
    const int64_t a = doc.addNumbers(std::vector<double>{5, 5, 5, 5, 5});
    // The flag of 0 in the fifth row takes out exactly the point that the pointers below aim at.
    const int64_t keep = doc.addNumbers(std::vector<double>{1, 1, 1, 1, 0});
    auto info = linearInfo(0, 10, 0, 10);  // 40 units per x, 30 per y
    // Transposed types run the shared column along y: the rows' values give x.
    const _Point2D beside{info->transformX(5) + 3, info->transformY(5)};
    // Row 1 with an offset of 2 is drawn at x = 5 + 2 = 7, and this pointer is 1 unit to its
    // right. Without the shift the nearest point would be 81 units away, which is why type 4
    // answers nothing.
    const _Point2D besideShifted{info->transformX(7) + 1, info->transformY(5)};
    struct Case {
        const char* name;
        int32_t plotType;
        const char* xOffset;
        bool masked;
        _Point2D pointer;
        const char* serialEnd;  // "" for no answer
        double distance;
    } cases[] = {
        {"type 2", 2, "0", false, beside, " - 4 - 0", 3},
        {"type 2, second row shifted by 2 along x", 2, "2", false, besideShifted, " - 4 - 1", 1},
        {"type 4 takes no offsets", 4, "2", false, besideShifted, "", 0},
        {"a masked data row without offsets", 2, "0", true, beside, "", 0},
        {"a masked data row with offsets", 2, "2", true, besideShifted, "", 0},
    };
    for (const Case& c : cases) {
        // The plot of the last case is dropped first, so that its mask and offsets cannot carry
        // over into this one.
        command.reset();
        auto p = plotsOf(x, {a, a});
        p->plotType().setTagRecordUndo(c.plotType, false);
        p->xOffset().setNumberStringRecordUndo(c.xOffset, false);
        if (c.masked) {
            p->mask().maskColumn().setStartingSelection(keep);
            p->mask().firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
        }
        // The reach of 5 units is less than the 30 between neighbouring points along y, so a
        // masked fifth point cannot be replaced by the fourth.
        const platform::PropertyList answer = p->hoverInfoForPoint(c.pointer, 5, *info);
        if (!*c.serialEnd) {
            EXPECT_TRUE(answer.isNone()) << c.name;
            // No answer means there is no serial, distance or text to look at.
            continue;
        }
        ASSERT_TRUE(answer.isDictionary()) << c.name;
        const std::string serial = answer.get("Serial")->asString();
        // Transposed plots start the serial with Y, where the others start it with X. The change
        // count is read after the settings above were made, as they may have altered it.
        EXPECT_EQ(serial, "Y : " + std::to_string(p->serialNumber()) + " - " + std::to_string(p->changeCount()) +
                              c.serialEnd)
            << c.name;
        EXPECT_DOUBLE_EQ(answer.get("Distance")->asReal(), c.distance) << c.name;
        // The values shown are the data, unshifted: the row's along x, the shared column's along y.
        const std::string text = answer.get("Info")->asString();
        // Both values are 5 in the fifth table row, even in the case where the point is drawn at x
        // = 7.
        EXPECT_NE(text.find("row = 5\nx = 5"), std::string::npos) << c.name << ": " << text;
        EXPECT_NE(text.find("\ny = 5"), std::string::npos) << c.name << ": " << text;
    }
}

TEST_F(PlotsDrawing, HoverWithoutLocationsAnswersNothing) {
    auto p = plots();
    // No shared column has been chosen, so even a wide reach of 50 units has no points to search.
    EXPECT_TRUE(p->hoverInfoForPoint({10, 10}, 50, *linearInfo(0, 10, 0, 10)).isNone());
}

}  // namespace kr_plots_command_drawing_test_file
