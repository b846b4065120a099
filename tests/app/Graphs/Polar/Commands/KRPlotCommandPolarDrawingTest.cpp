// The drawing side of the polar plot: the mapping of its loops and markers
// into the plane, the labels beside the points, and the legend tokens.
#include <cmath>

#include "app/Graphs/Commands/Shared/KRPlotCommand_HighQuality_Labels.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "tests/app/Graphs/Polar/PolarTestSupport.h"

using namespace polar_test;

namespace {
// Flattens the loops into a 2 by n array of pairs: each loop opens with a header pair (0, number
// of points), followed by its (theta, r) points. The single loop {(0, 1), (90, 1)} becomes 0, 2,
// 0, 1, 90, 1, which is three pairs. The count in the header must match the points that follow,
// since it tells where the next header lies.
KRPlotCommandPolar::PlotPtr plotOfLoops(const std::vector<std::vector<std::pair<double, double>>>& loops) {
    std::vector<double> v;
    for (const auto& loop : loops) {
        v.push_back(0);
        v.push_back(static_cast<double>(loop.size()));
        for (auto [t, r] : loop) {
            v.push_back(t);
            v.push_back(r);
        }
    }
    // Values are pushed two at a time, so the division is exact and the copy below fills the array
    // completely.
    auto array = VQDoubleArrayContainer::createArrayOfSizeMN(2, v.size() / 2);
    std::copy(v.begin(), v.end(), array->mutableDoublePointer());
    return VQContainerPlot1D::createWithArray(array);
}

// Copies the points of all loops into one list, so the division into loops is lost; use
// numberOfLoops() for that.
std::vector<_Point2D> pointsOf(const KRPlotCommandPolar::PathPtr& path) {
    std::vector<_Point2D> out;
    for (long i = 0; i < path->numberOfPoints(); ++i) out.push_back(path->points()[i]);
    return out;
}
}  // namespace

// Covers what convertPlotWithInfo leaves out: points that repeat the one before them, points that
// do not map to finite numbers, and loops with a single point left.
TEST(PolarPlotDrawing, LoopsAreMappedWithoutRepeatsOrLonePoints) {
    auto info = degrees(100, 100, 10);
    // (0, 1) and (90, 1) lie R = 10 right of and above the centre.
    auto path = KRPlotCommandPolar::convertPlotWithInfo(plotOfLoops({{{0, 1}, {90, 1}}}), *info);
    // Stops the test on a wrong count, because the lines below index the points directly.
    ASSERT_EQ(path->numberOfPoints(), 2);
    EXPECT_DOUBLE_EQ(path->points()[0].x, 110);
    EXPECT_DOUBLE_EQ(path->points()[0].y, 100);
    // Compared with a tolerance because the cosine of a right angle comes out as about 6e-17 in
    // doubles, not as zero.
    EXPECT_NEAR(path->points()[1].x, 100, 1e-12);
    EXPECT_DOUBLE_EQ(path->points()[1].y, 110);

    // A middle point equal to the first once mapped (a full turn) is dropped.
    path = KRPlotCommandPolar::convertPlotWithInfo(plotOfLoops({{{0, 1}, {0, 1}, {90, 1}}}), *info);
    // The repeat here is the same pair (0, 1) twice, so three points go in and two come out, still
    // as one loop.
    EXPECT_EQ(path->numberOfPoints(), 2);
    EXPECT_EQ(path->numberOfLoops(), 1);

    // A finite point between points that do not map is no loop.
    path = KRPlotCommandPolar::convertPlotWithInfo(
        plotOfLoops({{{NAN, 1}, {45, 1}, {NAN, 1}, {0, 1}, {90, 2}, {180, 2}}}), *info);
    // (45, 1) stands alone between two NaN points and goes with them. The run (0, 1), (90, 2),
    // (180, 2) after the second NaN is the one loop, with three points.
    EXPECT_EQ(path->numberOfLoops(), 1);
    EXPECT_EQ(pointsOf(path).size(), 3u);
}

TEST(PolarPlotDrawing, LogarithmicMarkersDropPointsWithoutPositiveR) {
    // Centre (0, 0), scale 10 and no shift on a logarithmic r, so the radius is 10 * ln r: r = 1
    // lands on the centre, r = e lands at x = 10, and r = -1 has no logarithm.
    auto info = VQPolarDrawingInfo::createWithX(0, 0, 10, 0, 1, 0, false);
    ArrayOf<_Point2D> p(4);
    p.Pointer()[0] = {0, 1};
    p.Pointer()[1] = {0, -1};
    p.Pointer()[2] = {0, std::exp(1.0)};
    p.Pointer()[3] = {0, std::exp(1.0)};
    auto mapped = KRPlotCommandPolar::mapPointsWithMapping(
        VQContainerPointCollection2D::createWithObject(PointCollection2D(p)), *info);
    ASSERT_TRUE(mapped);
    const PointCollection2D c = mapped->pointCollection();
    ASSERT_EQ(c.Length(), 2) << "the non-positive r and the repeated point go";
    EXPECT_DOUBLE_EQ(c.Points().Pointer()[1].x, 10);
    // The second point kept comes from index 2 of the input, counted from zero. Its number is that
    // index and not its place among the points that are left, so a marker can still be matched to
    // its data row.
    EXPECT_EQ(c.PointNumbers()(1), 2) << "each point keeps its row";
}

// Labels three points on the upper half circle. With the mapping used here they lie at (110, 100),
// (100, 110) and (90, 100), and the tests measure offsets from these places.
struct PolarPlotLabels : PolarFixture {
    struct Placed {
        _Point2D at;
        int64_t alignment;
        int32_t vAlignment;
    };
    // Builds a new plot with its own columns on each call, so a test can call it repeatedly with
    // different offsets. The offsets are text as a user would type them: "x,y" for a fixed shift,
    // or one number for a distance away from the curve.
    std::vector<std::shared_ptr<VQDrawingExpressionText>> labels(const char* offsets) {
        const int64_t theta = doc.addNumbers(std::vector<double>{0, 90, 180});
        const int64_t r = doc.addNumbers(std::vector<double>{1, 1, 1});
        const int64_t text = doc.addTexts({"a", "b", "c"});
        auto p = plotOf(theta, r);
        p->labels().setStartingSelection(text);
        p->labelsOffset().setStringValueRecordUndo(offsets, false);
        p->valueRangeLinear(true);
        auto group = p->labelsForScale(*degrees(100, 100, 10));
        // Without a group the list is empty, and the callers' check for three labels fails before
        // they index it.
        if (!group) return {};
        // The magnifier places the same labels again from their points and rows.
        auto redraw = std::dynamic_pointer_cast<KRPlotCommand_HighQuality_Labels>(group->higherQualityCallback());
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and this function
        // has to return a list. The test of redraw comes first so that a failed cast is not
        // dereferenced.
        EXPECT_TRUE(redraw && redraw->settings().pts->numberOfPoints() == 3);
        return command_test::nodesOf<VQDrawingExpressionText>(group);
    }
};

TEST_F(PolarPlotLabels, FixedOffsetsPlaceEveryLabelAlike) {
    auto right = labels("5,0");
    ASSERT_EQ(right.size(), 3u);
    // The first point maps to x = 110 and the offset adds 5.
    EXPECT_NEAR(right[0]->whereToDraw().x, 115, 1e-9);
    EXPECT_EQ(right[0]->alignment(), 0) << "starts at the position";
    EXPECT_EQ(right[0]->vAlignment(), 1) << "vertically centred";
    // A negative x offset puts the label left of its point, so the text has to end there to stay
    // clear of the marker.
    auto left = labels("-5,0");
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0]->alignment(), 1) << "ends at the position";
}

TEST_F(PolarPlotLabels, OneOffsetPointsAwayFromTheCurve) {
    auto up = labels("10");
    ASSERT_EQ(up.size(), 3u);
    // The middle point (90, 1) is the highest: 10 straight up, centred, on its baseline.
    EXPECT_NEAR(up[1]->whereToDraw().x, 100, 1e-9);
    // The point maps to (100, 110). Its neighbours lie symmetrically at (110, 100) and (90, 100),
    // so the direction away from the curve is straight up and y becomes 110 + 10.
    EXPECT_NEAR(up[1]->whereToDraw().y, 120, 1e-9);
    EXPECT_EQ(up[1]->alignment(), 2);
    EXPECT_EQ(up[1]->vAlignment(), 2);
}

TEST_F(PolarFixture, TheDefaultLegendNamesTheRAndThetaColumns) {
    const int64_t theta = doc.addNumbers(std::vector<double>{0, 1});
    const int64_t r = doc.addNumbers(std::vector<double>{1, 2});
    // The ids returned by addNumbers serve as the keys into the document's columns.
    doc.columns.columns[theta]->setName("angle");
    doc.columns.columns[r]->setName("radius");
    auto p = plotOf(theta, r);
    EXPECT_EQ(p->legendName(), "radius vs angle");
    EXPECT_TRUE(p->partOfLegend());
    EXPECT_EQ(p->labelForTokenName("Theta Label").asString(), "angle");
    // An unknown token gives empty text, not an error.
    EXPECT_EQ(p->labelForTokenName("Nonsense").asString(), "");
}

TEST_F(PolarFixture, TheLegendEntryShowsFillLineAndOneMarker) {
    auto p = plotOf(-2, -2);
    p->fillType().fillStyle().setTagRecordUndo(2, false);
    p->pointStyle().setTagRecordUndo(3, false);
    // Far larger than the row, which is 10 high, so that the limit on the marker size comes into
    // play.
    p->pointSize().setNumberStringRecordUndo("40", false);
    PL information = PL::dictionary();
    auto entry = p->drawLegendInto(VQRect{10, 20, 30, 10}, nullptr, 1, &information);
    ASSERT_TRUE(entry);
    // The checks below fetch the parts by index, so they rely on this order as well as on the
    // count.
    ASSERT_EQ(entry->count(), 3u) << "fill, line and marker";
    // The fill covers the lower half; the line runs through the middle, on a pixel centre.
    const VQRect fill = entry->objectAtIndex(0)->boundingRectangle();
    // The row runs from y = 20 to 30. Its middle, 25, moves to the pixel centre 25.5, so the fill
    // spans 20 to 25.5 and is centred on 22.75.
    EXPECT_NEAR(fill.y + fill.height / 2, (20 + 25.5) / 2, 1e-9) << "from the bottom to the middle";
    const VQRect line = entry->objectAtIndex(1)->boundingRectangle();
    EXPECT_NEAR(line.y + line.height / 2, 25.5, 1e-9);
    // The marker is no larger than 1.2 times the row height.
    EXPECT_LE(entry->objectAtIndex(2)->boundingRectangle().height, 1.2 * 10 + 2);
    const PL* clicks = information.get("Double Click");
    ASSERT_TRUE(clicks && clicks->size() == 1);
    // drawLegendInto also fills the dictionary it was given: the one double click entry holds the
    // plot's serial number, which leads from the legend row back to the plot.
    EXPECT_EQ(clicks->asArray()[0].get("Controller")->asInteger(), p->serialNumber());
}

TEST_F(PolarFixture, TheMarkerPictureIsCentredInItsFrame) {
    auto p = plotOf(-2, -2);
    p->pointStyle().setTagRecordUndo(7, false);
    p->pointSize().setNumberStringRecordUndo("10", false);
    auto picture = p->markerForCopy();
    // Size 10 gives a frame of 14 by 14, so the marker's centre must lie at 7 both ways.
    EXPECT_EQ(picture->groupFrame(), (VQRect{0, 0, 14, 14}));
    ASSERT_EQ(picture->count(), 1u);
    const VQRect marker = picture->objectAtIndex(0)->boundingRectangle();
    EXPECT_NEAR(marker.x + marker.width / 2, 7, 1e-9);
    EXPECT_NEAR(marker.y + marker.height / 2, 7, 1e-9);
    EXPECT_TRUE(p->copyMarker());
}
