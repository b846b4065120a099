/*
 * Draws a points command and checks the resulting tree of drawing objects: marker places, error
 * bars, labels, legend samples and whether a later request gets a new drawing. Each fixture test
 * chooses columns and settings first, then asks for a drawing, and only then reads what the
 * command remembers of it, such as the last labels or bars. The first child of a drawing holds the
 * bars and markers, and labels come as a second child. With the usual drawing information one data
 * unit is 10 drawing units, so (2, 3) is expected at (20, 30).
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

using points_test::loopCentres;
using points_test::PointsFixture;
using points_test::tenByTen;

namespace {
using Centres = std::set<std::pair<double, double>>;

const VQDrawingGroup& child(const VQDrawingGroup::Ptr& group, size_t i) {
    // The cast is to a reference, so a child that is not a group throws and fails the test instead
    // of giving a null to follow.
    return dynamic_cast<const VQDrawingGroup&>(*group->objectAtIndex(i));
}
}  // namespace

TEST_F(PointsFixture, MarkersSitAtTheMappedPoints) {
    choose("X", numbers("x", {"2", "5", "8", "20"}));
    choose("Y", numbers("y", {"3", "5", "7", "1"}));
    setTag("Point Style", 6);
    setNumber("Point Size", "4");
    setNumber("Point Line Width", "1");
    auto drawing = command->drawingForInformation(*tenByTen());
    ASSERT_TRUE(drawing);
    // The frame is the whole drawing region, not the smaller box around the three visible markers.
    EXPECT_EQ(drawing->groupFrame(), (VQRect{0, 0, 100, 100}));
    ASSERT_EQ(drawing->count(), 1u);  // no labels
    const auto& points = child(drawing, 0);
    EXPECT_TRUE(points.useLayerHint());
    // The point at x = 20 lies outside the data window.
    EXPECT_EQ(loopCentres(drawing->objectAtIndex(0)), (Centres{{20, 30}, {50, 50}, {80, 70}}));
    // An empty drawing information draws nothing.
    auto empty = tenByTen();
    empty->setIsEmpty(true);
    EXPECT_EQ(command->drawingForInformation(*empty), nullptr);
}

TEST_F(PointsFixture, NoPointStyleKeepsTheErrorBars) {
    choose("X", numbers("x", {"2", "5"}));
    choose("Y", numbers("y", {"3", "5"}));
    choose("Positive Y Error", numbers("e", {"1", "1"}));
    setTag("Error Style", 2);
    setTag("Point Style", 1);
    auto drawing = command->drawingForInformation(*tenByTen());
    ASSERT_TRUE(drawing && drawing->count() == 1);
    const auto& points = child(drawing, 0);
    ASSERT_EQ(points.count(), 1u);
    // The same object is expected, not an equal one, so the remembered bars must be those of the
    // drawing just made.
    EXPECT_EQ(points.objectAtIndex(0), command->lastErrorBars());
    setTag("Point Style", 6);
    drawing = command->drawingForInformation(*tenByTen());
    EXPECT_EQ(child(drawing, 0).count(), 2u);  // bars first, then markers
}

TEST_F(PointsFixture, NoStyleNoMarkers) {
    choose("X", numbers("x", {"2", "5"}));
    choose("Y", numbers("y", {"3", "5"}));
    setTag("Point Style", 6);
    auto& line = dynamic_cast<KRColorSelectorController&>(setting("Point Color"));
    // Both parts of a marker are switched off: the line by an alpha of 0, the fill by colour type
    // -1. The drawing itself must still exist, just without marker loops.
    line.setColorTypeRecordUndo(0, false);
    line.setColorRecordUndo(VQColor::rgb(0, 0, 0, 0), false);
    dynamic_cast<KRColorSelectorController&>(setting("Point Fill Color")).setColorTypeRecordUndo(-1, false);
    auto drawing = command->drawingForInformation(*tenByTen());
    ASSERT_TRUE(drawing);
    EXPECT_TRUE(loopCentres(drawing).empty());
}

// Each case gives tag, offset, rotation and the two expected alignment codes. The offset counts
// relative to the turned text: (0, 10) gives 2, 2 in rotation 1, but in rotation 2 it gives 0, 1,
// as an offset to positive x does unrotated, and in rotation 3 it gives 1, 1, as one to negative x
// does.
TEST(KRPointsCommandLabels, AlignmentFollowsTheOffset) {
    struct Case {
        int32_t tag;
        double ox, oy;
        int32_t rotation;
        int h, v;
    } cases[] = {
        {1, 0, 0, 3, 0, 1},   {1, 5, 5, 1, 0, 1},    {1, -5, 5, 1, 1, 1},  {1, 0, 10, 1, 2, 2},
        {1, 0, -10, 1, 2, 0}, {1, 0, 10, 2, 0, 1},   {13, 10, 0, 4, 2, 0}, {1, 0, 10, 3, 1, 1},
        {1, -10, 0, 5, 2, 0}, {2, -3, 0, 1, 1, 1},   {2, 3, 0, 1, 0, 1},   {3, 0, -3, 1, 2, 0},
        {3, 0, 3, 1, 2, 2},   {6, 0, 0, 1, 1, 0},    {12, 0, 0, 1, 0, 0},  {99, 3, 3, 1, 0, 1},
    };
    for (const auto& c : cases) {
        const auto [h, v] = KRPointsCommand::labelAlignment(c.tag, c.ox, c.oy, c.rotation);
        // The inputs are printed with a failure because all cases share this one line.
        EXPECT_EQ(h, c.h) << c.tag << " (" << c.ox << "," << c.oy << ") rot " << c.rotation;
        EXPECT_EQ(v, c.v) << c.tag << " (" << c.ox << "," << c.oy << ") rot " << c.rotation;
    }
}

TEST_F(PointsFixture, DenseLabelsAreThinnedSixToACell) {
    std::vector<std::string> xs, ys;
    for (int i = 0; i < 2000; ++i) {
        xs.push_back(std::to_string(i % 10) + ".5");
        // x repeats every 10 rows and y every 100, so rows 0, 100, 200 and so on share (0.5, 0.5).
        // The 2000 rows make 100 places with 20 labels each, of which 6 may stay: 100 * 6 = 600.
        ys.push_back(std::to_string((i / 10) % 10) + ".5");
    }
    choose("X", numbers("x", xs));
    choose("Y", numbers("y", ys));
    dynamic_cast<KRTokenInputController&>(setting("Constant Label")).setStringValueRecordUndo("a", false);
    auto drawing = command->drawingForInformation(*tenByTen());
    ASSERT_TRUE(drawing && drawing->count() == 2);
    ASSERT_TRUE(command->lastLabels());
    // 100 places, each in a cell of its own: 6 labels each.
    EXPECT_EQ(command->lastLabels()->count(), 600u);
}

TEST_F(PointsFixture, LabelOutlinesAndArrows) {
    choose("X", numbers("x", {"5"}));
    choose("Y", numbers("y", {"5"}));
    setNumber("Point Size", "5");
    dynamic_cast<KRTokenInputController&>(setting("Constant Label")).setStringValueRecordUndo("a", false);
    // Draws again on each call, since the remembered labels belong to the latest drawing and would
    // not show a setting changed after it.
    auto labelCount = [&] {
        command->drawingForInformation(*tenByTen());
        return command->lastLabels() ? command->lastLabels()->count() : 0u;
    };
    EXPECT_EQ(labelCount(), 1u);
    // An outline in an opaque colour adds an outlined copy; a transparent colour does not.
    setTag("Label Background Type", 2);
    auto& border = dynamic_cast<KRColorSelectorController&>(setting("Label Border Color"));
    border.setColorTypeRecordUndo(0, false);
    border.setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    EXPECT_EQ(labelCount(), 2u);
    border.setColorRecordUndo(VQColor::rgb(0, 0, 1, 0), false);
    EXPECT_EQ(labelCount(), 1u);
    // Alignment 13 draws an arrow once the offset reaches the marker size plus 3.
    setTag("Label Background Type", 1);
    // The background type went back to 1 just before, so a second object can now only come from
    // the arrow. With marker size 5 the limit is 5 + 3 = 8: an offset of 20 passes it and 7 does
    // not.
    setTag("Label Alignment", 13);
    auto& offset = dynamic_cast<KRPointInputController&>(setting("Labels Offset"));
    offset.setPointStringRecordUndo("0,20", false);
    EXPECT_EQ(labelCount(), 2u);
    offset.setPointStringRecordUndo("0,7", false);
    EXPECT_EQ(labelCount(), 1u);
}

TEST_F(PointsFixture, LegendSampleAndStructure) {
    const int64_t y = numbers("height", {"1", "2"});
    EXPECT_TRUE(command->partOfLegend());
    EXPECT_EQ(command->legendName(), "");
    EXPECT_EQ(command->legendNameWithStructure(), std::nullopt);
    choose("Y", y);
    EXPECT_EQ(command->legendName(), "height");
    choose("X", numbers("x", {"1", "2"}));
    auto other = DataDrawingCommand::createNewFor<KRPointsCommand>(graph.get());
    // A second command on the same two columns must give the same structure name; the comparison
    // only means something because the assertion below first rules out two empty results.
    other->setXColumnYColumn(command->xColumnNumber(), y);
    other->establishDependencyConnections();
    ASSERT_TRUE(command->legendNameWithStructure());
    EXPECT_EQ(command->legendNameWithStructure(), other->legendNameWithStructure());

    // A 10-high sample with marker size 12 draws at 9, centred on the pixel grid of scale 2.
    setTag("Point Style", 6);
    setNumber("Point Size", "12");
    auto sample = command->drawLegendInto(VQRect{0, 0, 15, 10}, nullptr, 2, platform::PropertyList());
    const Centres centres = loopCentres(sample);
    ASSERT_EQ(centres.size(), 1u);
    // The middle of a width of 15 is 7.5, which at scale 2 is an edge between pixels 0.5 wide. The
    // centre moves to the middle of the next pixel, 7.5 + 0.25 = 7.75.
    EXPECT_DOUBLE_EQ(centres.begin()->first, 7.75);
    setTag("Point Style", 1);
    // A style without markers gives an empty group, not a null pointer, so the count can be read
    // directly.
    EXPECT_EQ(command->drawLegendInto(VQRect{0, 0, 15, 10}, nullptr, 2, platform::PropertyList())->count(), 0u);
}

TEST_F(PointsFixture, TheGraphsDrawingCacheAsksTheCommand) {
    choose("X", numbers("x", {"2", "5"}));
    choose("Y", numbers("y", {"3", "5"}));
    setTag("Point Style", 6);
    KRClickRegions regions;
    auto info = tenByTen();
    auto first = command->drawingObjectForScale(info, 1, regions);
    ASSERT_TRUE(first);
    EXPECT_EQ(loopCentres(first), (Centres{{20, 30}, {50, 50}}));
    // Unchanged: the cached drawing; a changed setting: a new one.
    EXPECT_EQ(command->drawingObjectForScale(info, 1, regions), first);
    setTag("Point Style", 8);
    EXPECT_NE(command->drawingObjectForScale(info, 1, regions), first);
}

// A column edited after the drawing: the points are read from it anew, a
// changed number moving its marker and an emptied cell leaving its row out.
TEST_F(PointsFixture, AColumnEditedAfterTheDrawingIsDrawnAnew) {
    const int64_t x = numbers("x", {"2", "5", "7"});
    choose("X", x);
    choose("Y", numbers("y", {"3", "5", "1"}));
    setTag("Point Style", 6);
    KRClickRegions regions;
    auto info = tenByTen();
    auto first = command->drawingObjectForScale(info, 1, regions);
    ASSERT_TRUE(first);
    EXPECT_EQ(loopCentres(first), (Centres{{20, 30}, {50, 50}, {70, 10}}));
    auto* column = dynamic_cast<KRDataColumnSpecified*>(doc.dataTable.columnNumber(x));
    ASSERT_TRUE(column);
    // Row 0 moves from x = 2 to 4, row 1 loses its x and row 2 stays, so the markers expected
    // below are (40, 30) and (70, 10).
    const std::vector<std::string> edited{"4", "", "7"};
    column->replaceData(&edited);
    // Announced after the replacement, so that whatever reacts to it finds the new cells.
    column->announceEditedCells();
    auto second = command->drawingObjectForScale(info, 1, regions);
    ASSERT_TRUE(second);
    EXPECT_EQ(loopCentres(second), (Centres{{40, 30}, {70, 10}}));
}

// Many points in order of x, drawn panned to a narrow range (the mapping
// looks only at the rows whose x lies in it): a row edited out of order
// into the range is drawn there, and an emptied cell of the range leaves its
// row out once the rows are in order again.
TEST_F(PointsFixture, APannedViewOfPointsInOrderDrawsTheEditedColumn) {
    std::vector<std::string> xs, ys;
    for (int i = 0; i < 70'000; ++i) xs.push_back(std::to_string(i)), ys.push_back(std::to_string(i % 100));
    const int64_t x = numbers("x", xs);
    choose("X", x);
    choose("Y", numbers("y", ys));
    setTag("Point Style", 6);
    auto info = tenByTen();
    // Row 25,000 lands at (25,000 - 20,000) * 0.01 = 50, and its y is 25,000 % 100 = 0. Both ends
    // of the window count, which makes 10,001 rows.
    info->setXLinearShiftScale(-20'000, 0.01);  // x from 20,000 to 30,000 across the 100 units
    info->setYLinearShiftScale(0, 1);
    info->setBoundingBox(Box2D{20'000, 30'000, 0, 100, 0});
    // Neighbouring rows are 0.01 apart in x, so a tolerance of 0.001 absorbs rounding without
    // taking one row for the next.
    auto near = [](const Centres& c, double cx, double cy) {
        return std::any_of(c.begin(), c.end(), [&](const auto& p) { return std::fabs(p.first - cx) < 1e-3 && std::fabs(p.second - cy) < 1e-3; });
    };
    KRClickRegions regions;
    const Centres first = loopCentres(command->drawingObjectForScale(info, 1, regions));
    EXPECT_EQ(first.size(), 10'001u);
    EXPECT_TRUE(near(first, 50, 0));  // row 25,000
    auto* column = dynamic_cast<KRDataColumnSpecified*>(doc.dataTable.columnNumber(x));
    ASSERT_TRUE(column);
    auto edit = [&](const std::vector<std::string>& values) {
        column->replaceData(&values);
        column->announceEditedCells();
        return loopCentres(command->drawingObjectForScale(info, 1, regions));
    };
    // Row 5 was outside the window at x = 5. It now maps to 50.005 and keeps its y of 5, adding
    // one marker to the 10,001 while x is no longer ascending.
    xs[5] = "25000.5";
    const Centres outOfOrder = edit(xs);
    EXPECT_EQ(outOfOrder.size(), 10'002u);
    EXPECT_TRUE(near(outOfOrder, 50.005, 5));
    // Putting row 5 back restores the order before row 25,000 is emptied, so the count falls to
    // 10,001 - 1 = 10,000 and both places checked before must be vacant.
    xs[5] = "5";
    xs[25'000] = "";
    const Centres emptied = edit(xs);
    EXPECT_EQ(emptied.size(), 10'000u);
    EXPECT_FALSE(near(emptied, 50, 0));
    EXPECT_FALSE(near(emptied, 50.005, 5));
}
