// The edges of a range's min/max interval under the mouse: which presses
// grab which edge, the other direction's bands, the document's refusal,
// collapsing onto the fixed edge, date snapping and one undo step per drag.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Range/KRRangeCommand.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "platform/UI/Event.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace {

using PL = platform::PropertyList;

// A document whose embedding client may refuse one kind of change.
class RefusingDocument : public graph_test::GraphDocument {
public:
    bool allowInteractiveChangeFor(const KRDependencyBase*, const PL& info) override {
        const PL* change = info.get("Change Interval");
        const std::string asked = change && change->isString() ? change->asString() : "";
        return asked.empty() || asked != refuse;
    }
    std::string refuse;
};

struct RangeMouse : ::testing::Test {
    RangeMouse() {
        app_test::clearMessages();
        range = DataDrawingCommand::createNewFor<KRRangeCommand>(graph.get());
        graph->appendCommand(range);
        // Data [0, 10] on both axes onto (0, 0, 100, 100); the axis region reaches 20 further.
        info->setXLinearShiftScale(0, 10);
        info->setYLinearShiftScale(0, 10);
        info->setBoundingBox(Box2D{0, 10, 0, 10, 0});
        info->setGraphRegion(VQRect{0, 0, 100, 100});
        info->setDrawRegion(VQRect{0, 0, 100, 100});
        info->setAxisRegion(VQRect{-20, -20, 140, 140});
        info->setDrawingToScreen(true);
        info->setPrepareForScale(1);
    }
    void kinds(int32_t x, int32_t y) {
        range->xType().setTagRecordUndo(x, false);
        range->yType().setTagRecordUndo(y, false);
    }
    void intervals(const std::string& x, const std::string& y) {
        range->xminmax().setRangeStringRecordUndo(x, false);
        range->yminmax().setRangeStringRecordUndo(y, false);
    }
    // The edge flags of a press after drawing on screen; empty when refused.
    std::vector<std::string> press(_Point2D at) {
        KRClickRegions regions;
        range->clearCachedDrawing();
        range->drawingObjectForScale(info, 1, regions);
        record = PL::dictionary();
        std::vector<std::string> grabbed;
        if (!range->respondToMouseDownAt(at, record)) return grabbed;
        for (const char* flag : {"Drag Left", "Drag Right", "Drag Bottom", "Drag Top"})
            if (record.get(flag)) grabbed.emplace_back(flag);
        return grabbed;
    }
    void dragThrough(std::initializer_list<_Point2D> points) {
        range->startingADrag();
        bool first = true;
        for (const _Point2D& p : points) {
            doc.inStream([&] { range->mouseMovedFirstEvent(p, first, record); });
            first = false;
        }
        range->mouseUpWithData(record);
    }
    std::string xText() { return range->xminmax().currentString(); }
    std::string yText() { return range->yminmax().currentString(); }

    RefusingDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    std::shared_ptr<KRRangeCommand> range;
    std::shared_ptr<VQ1DAdezDrawingInfo> info = std::make_shared<VQ1DAdezDrawingInfo>();
    PL record;
};

using Flags = std::vector<std::string>;

}  // namespace

TEST_F(RangeMouse, PressesGrabTheNearEdge) {
    const struct {
        int32_t xKind, yKind;
        const char *x, *y;
        _Point2D at;
        Flags grabbed;
    } cases[] = {
        // y everything: any height inside the axis region.
        {2, 1, "2,8", "0,1", {25, 50}, {"Drag Left"}},
        {2, 1, "2,8", "0,1", {25, -10}, {"Drag Left"}},
        {2, 1, "2,8", "0,1", {27, 50}, {}},
        {2, 1, "2,8", "0,1", {75, 50}, {"Drag Right"}},
        {2, 1, "2,8", "0,1", {25, -30}, {}},  // outside the axis region
        // A band narrower than 12 points: its middle decides.
        {2, 1, "2,2.5", "0,1", {23, 50}, {"Drag Right"}},
        {2, 1, "2,2.5", "0,1", {21, 50}, {"Drag Left"}},
        {1, 2, "0,1", "2,2.5", {50, 23}, {"Drag Top"}},
        {1, 2, "0,1", "2,2.5", {50, 21}, {"Drag Bottom"}},
        // y kind 2 as well: inside the graph region and over the y band.
        {2, 2, "2,8", "2,8", {20, 50}, {"Drag Left"}},
        {2, 2, "2,8", "2,8", {20, 83}, {"Drag Left", "Drag Top"}},
        {2, 2, "2,8", "2,8", {20, 90}, {}},
        {2, 2, "2,8", "2,8", {20, -10}, {}},
        {2, 2, "2,8", "2,8", {80, 80}, {"Drag Right", "Drag Top"}},
        // Strides in y: only over an "on" band (0-1, 2-3, …), with 4 points of tolerance.
        {2, 3, "2,8", "0,1", {20, 5}, {"Drag Left"}},
        {2, 3, "2,8", "0,1", {20, 13}, {"Drag Left"}},
        {2, 3, "2,8", "0,1", {20, 15}, {}},
        // Other kinds cannot be dragged.
        {3, 3, "0,1", "0,1", {0, 5}, {}},
    };
    for (const auto& c : cases) {
        kinds(c.xKind, c.yKind);
        intervals(c.x, c.y);
        EXPECT_EQ(press(c.at), c.grabbed) << c.xKind << "/" << c.yKind << " " << c.x << " " << c.y << " at " << c.at.x
                                          << "," << c.at.y;
    }
    EXPECT_FALSE(range->handleDoubleClickAtScale({20, 50}, 1));
}

TEST_F(RangeMouse, NothingIsTakenBeforeADrawing) {
    intervals("2,8", "0,1");
    EXPECT_FALSE(range->respondToMouseDownAt({20, 50}, record));
    EXPECT_EQ(record.get("Drag"), nullptr);
}

TEST_F(RangeMouse, TheDocumentMayRefuseOneEdge) {
    intervals("2,8", "0,1");
    doc.refuse = "Drag X End";
    EXPECT_EQ(press({80, 50}), Flags{});
    EXPECT_EQ(record.get("Drag"), nullptr);
    EXPECT_EQ(press({20, 50}), Flags{"Drag Left"});
}

TEST_F(RangeMouse, DraggingAnEdgeIsOneUndoStep) {
    intervals("2,8", "0,1");
    ASSERT_EQ(press({20, 50}), Flags{"Drag Left"});
    range->startingADrag();
    doc.inStream([&] { range->mouseMovedFirstEvent({30, 50}, true, record); });
    doc.inStream([&] { range->mouseMovedFirstEvent({41, 50}, false, record); });
    EXPECT_EQ(xText(), "4.1,8");
    // The axes keep the interval of the start of the drag until the release.
    EXPECT_DOUBLE_EQ(range->domainRangeXLinearYLinear(true, true).minR, 2);
    range->mouseUpWithData(record);
    EXPECT_DOUBLE_EQ(range->domainRangeXLinearYLinear(true, true).minR, 4.1);
    doc.undo.undo();
    EXPECT_EQ(xText(), "2,8");

    // Past the fixed edge the interval collapses onto it, keeping its text.
    intervals("2,8", "0,1");
    ASSERT_EQ(press({20, 50}), Flags{"Drag Left"});
    dragThrough({{95, 50}});
    EXPECT_EQ(xText(), "8,8");
    intervals("2,8", "0,1");
    ASSERT_EQ(press({80, 50}), Flags{"Drag Right"});
    dragThrough({{5, 50}});
    EXPECT_EQ(xText(), "2,2");

    // In y the top edge.
    kinds(1, 2);
    intervals("0,1", "2,8");
    ASSERT_EQ(press({50, 80}), Flags{"Drag Top"});
    dragThrough({{50, 95}});
    EXPECT_EQ(yText(), "2,9.5");
}

TEST_F(RangeMouse, OnADateAxisTheEdgeLandsOnAWholeDateUnit) {
    const double start = 1577836800;  // 2020-01-01
    const double day = 86400;
    const std::string end = VQNumberFormatter::convertFromDate(start + 10 * day);
    intervals(VQNumberFormatter::convertFromDate(start) + "," + end, "0,1");
    ASSERT_TRUE(range->xminmax().rangeIsDates());
    info->setXLinearShiftScale(-start, 10 / day);  // ten days onto 100 points
    info->setBoundingBox(Box2D{start, start + 10 * day, 0, 10, 0});
    ASSERT_EQ(press({2, 50}), Flags{"Drag Left"});
    ASSERT_TRUE(record.get("X is a date") && record.get("X is a date")->asBool());
    dragThrough({{35.7, 50}});  // 3.37 days from the start
    const double moved = range->xminmax().range().minR;
    EXPECT_EQ(std::fmod(moved - start, 3600), 0) << "a whole hour at least";
    EXPECT_LT(std::fabs(moved - (start + 3.37 * day)), day / 10) << "within a point of the pointer";
    EXPECT_EQ(range->xminmax().secondComponent(), end);
}

TEST_F(RangeMouse, AnEdgeDraggedThroughTheGraphLeavesTheAxesAsTheyWere) {
    // The view hands the press to the graph, which names the drag's target:
    // the command must hear of the drag's start as it does when pressed
    // alone, or the axes follow the edge and every step moves it further.
    intervals("2,8", "0,1");
    ASSERT_EQ(press({80, 50}), Flags{"Drag Right"});
    record = PL::dictionary();
    KRDragTarget* target = graph->mouseDownAtEvent(
        {80, 50}, platform::Event::mouse(platform::EventType::LeftMouseDown, {80, 50}), record);
    ASSERT_NE(target, nullptr);
    target->startingADrag();
    doc.inStream([&] { target->mouseMovedFirstEvent({60, 50}, true, record); });
    EXPECT_EQ(xText(), "2,6");
    EXPECT_DOUBLE_EQ(range->domainRangeXLinearYLinear(true, true).maxR, 8) << "the axes moved with the edge";
    target->mouseUpWithData(record);
    EXPECT_DOUBLE_EQ(range->domainRangeXLinearYLinear(true, true).maxR, 6);
}
