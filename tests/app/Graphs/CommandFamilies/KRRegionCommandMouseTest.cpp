// A region under the mouse: which edges a press on each shape grabs, the
// 4-point minimum, moving on a logarithmic axis, date snapping, the axes
// held still while dragging, and one undo step per drag.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "app/Graphs/Commands/Range/KRRangeCommand.h"
#include "app/Graphs/Commands/Region/KRRegionCommand.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace {

using PL = platform::PropertyList;

// Data [0, 10] on both axes onto (0, 0, 100, 100), for the screen.
std::shared_ptr<VQ1DAdezDrawingInfo> screenInfo(bool xLogarithmic = false) {
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    if (xLogarithmic)
        info->setXLogarithmicShiftScale(0, 100 / std::log(100.0));  // [1, 100] onto [0, 100]
    else
        info->setXLinearShiftScale(0, 10);
    info->setYLinearShiftScale(0, 10);
    info->setBoundingBox(Box2D{0, 10, 0, 10, 0});
    info->setGraphRegion(VQRect{0, 0, 100, 100});
    info->setDrawRegion(VQRect{0, 0, 100, 100});
    info->setAxisRegion(VQRect{-20, -20, 120, 120});
    info->setDrawingToScreen(true);
    info->setPrepareForScale(1);
    return info;
}

std::string text(const PL& record, const char* key) {
    const PL* v = record.get(key);
    return v && v->isString() ? v->asString() : std::string("<none>");
}

struct RegionMouse : ::testing::Test {
    RegionMouse() {
        app_test::clearMessages();
        region = DataDrawingCommand::createNewFor<KRRegionCommand>(graph.get());
        graph->appendCommand(region);
        ranges("2,8", "2,8");  // the box (20, 20) to (80, 80)
    }
    void ranges(const std::string& x, const std::string& y) {
        region->xRange().setRangeStringRecordUndo(x, false);
        region->yRange().setRangeStringRecordUndo(y, false);
    }
    void type(int32_t tag) { region->regionType().setTagRecordUndo(tag, false); }
    void draw() {
        KRClickRegions regions;
        region->clearCachedDrawing();
        region->drawingObjectForScale(info, 1, regions);
    }
    bool press(_Point2D at) {
        record = PL::dictionary();
        record.set("Scale", PL::real(1));
        draw();
        return region->respondToMouseDownAt(at, record);
    }
    // The rest of a drag after a press, as the graph view runs it.
    void dragThrough(std::initializer_list<_Point2D> points) {
        region->startingADrag();
        bool first = true;
        for (const _Point2D& p : points) {
            doc.inStream([&] { region->mouseMovedFirstEvent(p, first, record); });
            first = false;
        }
        region->mouseUpWithData(record);
    }
    std::string xText() { return region->xRange().currentString(); }
    std::string yText() { return region->yRange().currentString(); }

    graph_test::GraphDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    std::shared_ptr<KRRegionCommand> region;
    std::shared_ptr<VQ1DAdezDrawingInfo> info = screenInfo();
    PL record;
};

}  // namespace

TEST_F(RegionMouse, PressesGrabTheEdgesOfEachShape) {
    const double d45 = 30 * std::sqrt(0.5);  // 45 degrees on the circle of radius 30 round (50, 50)
    const struct {
        int32_t type;
        _Point2D at;
        const char* drag;  // nullptr: the press is not taken
    } cases[] = {
        // Rectangle: the edges within 5 points, both at a corner; inside moves; off the shape nothing.
        {kRegionRectangle, {20, 50}, "Left "},
        {kRegionRectangle, {81, 79}, "Right Top "},
        {kRegionRectangle, {50, 50}, "Top Left Bottom Right"},
        {kRegionRectangle, {50, 90}, nullptr},
        {kRegionRounded, {50, 20}, "Bottom "},
        // Ellipse: by the direction from the centre.
        {kRegionEllipse, {50, 80}, "Top"},
        {kRegionEllipse, {20, 50}, "Left"},
        {kRegionEllipse, {50 + d45, 50 + d45}, "Top Right"},
        {kRegionEllipse, {50 - d45, 50 - d45}, "Bottom Left"},
        {kRegionEllipse, {50, 50}, "Top Left Bottom Right"},
        {kRegionEllipse, {21, 21}, nullptr},  // inside the box, outside the ellipse
        // Tilted ellipse (f = 0, the circle): bands 10 points inside the box.
        {kRegionTilted, {50, 80}, "Top "},
        {kRegionTilted, {50 + d45, 50 + d45}, "Right Top "},
        {kRegionTilted, {50 + 30 * 0.5, 50 + 30 * std::sqrt(0.75)}, "Top "},
        {kRegionTilted, {50, 50}, "Top Left Bottom Right"},
    };
    region->ellipseRotation().setNumberStringRecordUndo("0", false);
    for (const auto& c : cases) {
        type(c.type);
        const bool taken = press(c.at);
        EXPECT_EQ(taken, c.drag != nullptr) << c.type << " at " << c.at.x << "," << c.at.y;
        if (taken && c.drag) {
            EXPECT_EQ(text(record, "Drag"), c.drag) << c.type << " at " << c.at.x << "," << c.at.y;
        }
    }
    // The press keeps what the moves need.
    type(kRegionRectangle);
    ASSERT_TRUE(press({20, 50}));
    EXPECT_EQ(text(record, "MaxXString"), "8");
    EXPECT_DOUBLE_EQ(record.get("xmax pt")->asReal(), 80);
    EXPECT_DOUBLE_EQ(record.get("Width")->asReal(), 6);
    EXPECT_DOUBLE_EQ(record.get("WidthRatio")->asReal(), 4);
}

// Before any press the pointer names what a press would grab, and asking holds no axis still.
TEST_F(RegionMouse, ThePointerBeforeAPressShowsTheGrabbedEdgesWay) {
    using platform::Cursor;
    const struct {
        int32_t type;
        _Point2D at;
        std::optional<Cursor> shape;
    } cases[] = {
        {kRegionRectangle, {20, 50}, Cursor::ResizeLeftRight},
        {kRegionRectangle, {50, 79}, Cursor::ResizeUpDown},
        {kRegionRectangle, {81, 79}, Cursor::OpenHand},  // a corner
        {kRegionRectangle, {50, 50}, Cursor::OpenHand},  // inside: the whole shape moves
        {kRegionRectangle, {50, 90}, std::nullopt},
        {kRegionEllipse, {50, 80}, Cursor::ResizeUpDown},
        {kRegionEllipse, {21, 21}, std::nullopt},
    };
    for (const auto& c : cases) {
        type(c.type);
        draw();
        EXPECT_EQ(region->cursorForPressAt(c.at, 1), c.shape) << c.type << " at " << c.at.x << "," << c.at.y;
    }
    EXPECT_FALSE(doc.undo.canUndo());
    ranges("3,9", "2,8");
    EXPECT_DOUBLE_EQ(region->domainRangeXLinearYLinear(true, true).minR, 3) << "the axes follow the ranges";
}

TEST_F(RegionMouse, PressesThatAreRefused) {
    EXPECT_FALSE(region->respondToMouseDownAt({20, 50}, record)) << "never drawn on screen";
    type(7);
    app_test::clearMessages();
    EXPECT_FALSE(press({20, 50})) << "an unknown type";
    ranges("2,8", "");
    EXPECT_FALSE(press({20, 50})) << "no y range";
    // A refused press does not hold the axes at the ranges of that moment.
    type(kRegionRectangle);
    ranges("2,8", "2,8");
    EXPECT_FALSE(press({50, 95}));
    ranges("3,9", "2,8");
    EXPECT_DOUBLE_EQ(region->domainRangeXLinearYLinear(true, true).minR, 3);
}

TEST_F(RegionMouse, MovingIsOneUndoStepAndTheAxesStayStill) {
    type(kRegionRectangle);
    ASSERT_TRUE(press({50, 50}));
    region->startingADrag();
    doc.inStream([&] { region->mouseMovedFirstEvent({55, 48}, true, record); });
    doc.inStream([&] { region->mouseMovedFirstEvent({60, 45}, false, record); });
    EXPECT_EQ(xText(), "3,9");
    EXPECT_EQ(yText(), "1.5,7.5");
    // While dragging the axes are offered the ranges of the press.
    EXPECT_DOUBLE_EQ(region->domainRangeXLinearYLinear(true, true).minR, 2);
    EXPECT_DOUBLE_EQ(region->valueRangeXLinearYLinear(true, true).minR, 2);
    region->mouseUpWithData(record);
    EXPECT_DOUBLE_EQ(region->domainRangeXLinearYLinear(true, true).minR, 3);

    doc.undo.undo();
    EXPECT_EQ(xText(), "2,8");
    EXPECT_EQ(yText(), "2,8");
}

TEST_F(RegionMouse, ResizedEdgesStopFourPointsShortOfTheOtherEdge) {
    type(kRegionRectangle);
    ASSERT_TRUE(press({80, 50}));
    dragThrough({{0, 50}});
    // The right edge at 24 points: 2.4 in data, the left text untouched.
    EXPECT_EQ(xText(), "2,2.4");
    EXPECT_EQ(yText(), "2,8");

    ranges("2,8", "2,8");
    ASSERT_TRUE(press({50, 20}));
    dragThrough({{50, 100}});
    EXPECT_EQ(yText(), "7.6,8");

    // A reversed x axis: the minimum is drawn on the right, and held 4 points to the right of the maximum.
    info->setXLinearShiftScale(-10, -10);  // data 2 at 80, data 8 at 20
    ranges("2,8", "2,8");
    ASSERT_TRUE(press({80, 50}));
    EXPECT_EQ(text(record, "Drag"), "Left ");
    dragThrough({{0, 50}});
    EXPECT_EQ(xText(), "7.6,8");
}

TEST_F(RegionMouse, MovingOnALogarithmicAxisKeepsTheRatio) {
    info = screenInfo(true);
    type(kRegionRectangle);
    ranges("2,8", "2,8");
    ASSERT_TRUE(press({30, 50}));  // the box runs from 15 to 45 points
    dragThrough({{43, 50}});
    const VQBoundingRange x = region->xRange().range();
    EXPECT_GT(x.minR, 2);
    EXPECT_NEAR(x.maxR / x.minR, 4, 1e-12);
}

TEST_F(RegionMouse, OnADateAxisEdgesLandOnWholeDateUnits) {
    // A range command with a date interval makes the graph's x axis a date axis.
    auto dates = DataDrawingCommand::createNewFor<KRRangeCommand>(graph.get());
    graph->appendCommand(dates);
    const double start = 1577836800;  // 2020-01-01
    const double day = 86400;
    dates->xminmax().setRangeStringRecordUndo(
        VQNumberFormatter::convertFromDate(start) + "," + VQNumberFormatter::convertFromDate(start + 10 * day), false);
    info->setXLinearShiftScale(-start, 10 / day);  // ten days onto 100 points
    type(kRegionRectangle);
    ranges(VQNumberFormatter::convertFromDate(start + 2 * day) + "," + VQNumberFormatter::convertFromDate(start + 8 * day),
           "2,8");
    ASSERT_TRUE(region->xRange().rangeIsDates());
    ASSERT_TRUE(press({20, 50}));
    dragThrough({{33.7, 50}});  // 3.37 days
    const double moved = region->xRange().range().minR;
    EXPECT_EQ(std::fmod(moved - start, 3600), 0) << "a whole hour at least";
    EXPECT_LT(std::fabs(moved - (start + 3.37 * day)), day / 10) << "within a point of the pointer";
    EXPECT_EQ(region->xRange().secondComponent(), VQNumberFormatter::convertFromDate(start + 8 * day));
}
