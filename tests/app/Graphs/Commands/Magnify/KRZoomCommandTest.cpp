#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Magnify/KRZoomCommand.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/app/Graphs/Commands/Support/DrawingCommandTestSupport.h"

namespace {

using graph_test::CountingCommand;

// Unit mapping (drawing = data) over a graph region of 400 × 300 points.
std::shared_ptr<VQ1DAdezDrawingInfo> unitInfo(VQRect region = VQRect{0, 0, 400, 300}) {
    auto info = std::make_shared<VQ1DAdezDrawingInfo>();
    info->setXLinearShiftScale(0, 1);
    info->setYLinearShiftScale(0, 1);
    info->setGraphRegion(region);
    info->setDrawRegion(region);
    info->setBoundingBox(Box2D{region.x, region.x + region.width, region.y, region.y + region.height, 0});
    info->setDrawingToScreen(true);
    info->setPrepareForScale(1);
    return info;
}

struct ZoomFixture : graph_test::CommandFixture, ::testing::Test {
    ZoomFixture() {
        zoom = KRZoomCommand::createNewFor(graph.get());
        graph->appendCommand(zoom);
    }
    void number(KRNumberInputController& input, const std::string& text) { input.setNumberStringRecordUndo(text, false); }
    void ranges(const std::string& x, const std::string& y) {
        zoom->xRange().setRangeStringRecordUndo(x, false);
        zoom->yRange().setRangeStringRecordUndo(y, false);
    }
    // The destination box at the bottom left corner of the region, offset (ox, oy).
    void destination(int ox, int oy, int w, int h) {
        zoom->anchorType().setTagRecordUndo(3, false);
        zoom->offset().setPointStringRecordUndo(std::to_string(ox) + "," + std::to_string(oy), false);
        number(zoom->zoomWidth(), std::to_string(w));
        number(zoom->zoomHeight(), std::to_string(h));
    }
    std::shared_ptr<VQDrawingGroup> draw(const std::shared_ptr<VQ1DAdezDrawingInfo>& info, KRCallerCache* cache = nullptr) {
        KRClickRegions regions;
        return zoom->drawingObjectForScale(info, 1, regions, cache);
    }
    std::shared_ptr<KRZoomCommand> zoom;
};

// The first group with the label, searched depth first.
std::shared_ptr<VQDrawingGroup> child(const std::shared_ptr<VQDrawingGroup>& g, const std::string& label) {
    if (!g) return nullptr;
    for (const auto& c : g->children()) {
        auto sub = std::dynamic_pointer_cast<VQDrawingGroup>(c);
        if (!sub) continue;
        if (sub->descriptionString().value_or("") == label) return sub;
        if (auto found = child(sub, label)) return found;
    }
    return nullptr;
}

std::vector<std::string> texts(const VQDrawingGroup& g) {
    std::vector<std::string> out;
    for (const auto& c : g.children())
        if (auto t = std::dynamic_pointer_cast<VQDrawingExpressionText>(c)) out.push_back(t->stringToCreate());
    return out;
}

}  // namespace

TEST_F(ZoomFixture, DefaultsRegistryAndDestinationBox) {
    EXPECT_TRUE(KRCommandRegistry::shared().knows("Zoom"));
    EXPECT_EQ(zoom->type(), "Zoom");
    EXPECT_TRUE(zoom->isMagnifyCommand());
    EXPECT_TRUE(zoom->drawInTopLayer());
    EXPECT_TRUE(zoom->connectBoxes().selected());
    EXPECT_FALSE(zoom->fillType().fillSpecified());
    EXPECT_FALSE(zoom->domainRangeXLinearYLinear(true, true).couldBeFound);
    EXPECT_TRUE(KRZoomCommand::whichDrawingTypesAreAccepted().count("Analysis"));
    EXPECT_FALSE(KRZoomCommand::whichDrawingTypesAreAccepted().count("Zoom"));

    // A new command: 100 × 100 points, 10 points in from the top right corner.
    auto info = unitInfo();
    EXPECT_EQ(zoom->positionOfResultFor(info.get()), (VQRect{290, 190, 100, 100}));
    EXPECT_EQ(zoom->positionOfStartFor(info.get()), (VQRect{0, 0, 1, 1}));

    struct Case {
        int32_t anchor;
        VQRect box;
    } cases[] = {{1, {290, 190, 100, 100}}, {2, {10, 190, 100, 100}}, {3, {10, 10, 100, 100}},
                 {4, {290, 10, 100, 100}},  {7, {0, 0, 100, 100}}};
    for (const Case& c : cases) {
        zoom->anchorType().setTagRecordUndo(c.anchor, false);
        EXPECT_EQ(zoom->positionOfResultFor(info.get()), c.box) << "anchor " << c.anchor;
    }
    number(zoom->zoomWidth(), "-150");
    EXPECT_EQ(zoom->boxWidth(), 150);
    number(zoom->zoomWidth(), "1/0");
    EXPECT_EQ(zoom->boxWidth(), 100);
}

TEST_F(ZoomFixture, LineWidthAndSliders) {
    struct Case {
        const char* text;
        double width;
    } cases[] = {{"500", 300}, {"-1", 0}, {"0/0", 0.5}, {"2", 2}};
    for (const Case& c : cases) {
        number(zoom->lineWidth(), c.text);
        EXPECT_EQ(zoom->theLineWidth(), c.width) << c.text;
    }
    number(zoom->zoomWidth(), "80");
    VQBoundingRange r = zoom->rangeOfSliderFor(zoom->zoomWidth());
    EXPECT_EQ(r.minR, 20);
    EXPECT_EQ(r.maxR, 160);
    number(zoom->zoomWidth(), "30");
    EXPECT_EQ(zoom->rangeOfSliderFor(zoom->zoomWidth()).maxR, 100);
    EXPECT_EQ(zoom->rangeOfSliderFor(zoom->lineWidth()).maxR, 10);
    const VQBoundingRange any{};
    EXPECT_EQ(zoom->valueForSliderForRangeProposedValue(zoom->lineWidth(), any, 0.3), 0.25);
    EXPECT_EQ(zoom->valueForSliderForRangeProposedValue(zoom->lineWidth(), any, 0.6), 0.5);
    EXPECT_EQ(zoom->valueForSliderForRangeProposedValue(zoom->lineWidth(), any, 3.4), 3);
    EXPECT_EQ(zoom->valueForSliderForRangeProposedValue(zoom->zoomWidth(), any, 2.5), 0);
    EXPECT_EQ(zoom->valueForSliderForRangeProposedValue(zoom->zoomWidth(), any, 41.6), 42);
}

TEST_F(ZoomFixture, InfiniteEndStaysWithoutAGraphRange) {
    ranges("-inf,5", "0,1");
    const VQBoundingRange x = zoom->currentXRange();
    EXPECT_EQ(x.minR, -INFINITY);
    EXPECT_EQ(x.maxR, 5);
}

TEST_F(ZoomFixture, ErrorDrawings) {
    // No visible axis pair: the box says so.
    auto empty = unitInfo();
    empty->setIsEmpty(true);
    auto drawing = draw(empty);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(texts(*drawing), (std::vector<std::string>{"Nothing is drawn", "There is nothing visible in this axis."}));

    // A range that cannot be evaluated: title and two detail lines.
    ranges("a,b", "0,1");
    drawing = draw(unitInfo());
    const auto lines = texts(*drawing);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Invalid range");
    EXPECT_EQ(lines[2], "The x range is \"a,b\", and could not be computed");

    // Gaps: 20 and 30 in a 100 point box with one detail line; 12 and 15 in a 50 point box.
    for (auto [height, lineGap, titleGap] : {std::tuple{100, 20.0, 30.0}, std::tuple{50, 12.0, 15.0}}) {
        number(zoom->zoomHeight(), std::to_string(height));
        auto error = zoom->errorContent("T", "one", unitInfo().get());
        const VQRect R = zoom->positionOfResultFor(unitInfo().get());
        std::vector<double> ys;
        for (const auto& c : error->children())
            if (auto t = std::dynamic_pointer_cast<VQDrawingExpressionText>(c)) ys.push_back(t->whereToDraw().y);
        ASSERT_EQ(ys.size(), 2u);
        EXPECT_DOUBLE_EQ(ys[0], R.y + R.height - lineGap) << height;
        EXPECT_DOUBLE_EQ(ys[1], R.y + R.height - lineGap - titleGap) << height;
    }
}

TEST_F(ZoomFixture, BoxesFrameAndConnectorLines) {
    // S from (10, 50) to (30, 70), R from (100, 10) to (140, 50).
    ranges("10,30", "50,70");
    destination(100, 10, 40, 40);
    auto drawing = draw(unitInfo());
    ASSERT_TRUE(drawing);
    ASSERT_EQ(drawing->count(), 3u);
    EXPECT_EQ(drawing->objectAtIndex(0)->descriptionString().value_or(""), "Connection");
    EXPECT_EQ(drawing->objectAtIndex(1)->descriptionString().value_or(""), "Source");
    // The bottom left and the top right corners are joined.
    auto connection = child(drawing, "Connection");
    ASSERT_EQ(connection->count(), 2u);
    auto middle = [&](size_t i) {
        const VQRect r = connection->children()[i]->computeBoundingRectangle();
        return _Point2D{r.x + r.width / 2, r.y + r.height / 2};
    };
    EXPECT_NEAR(middle(0).x, 55, 1);  // (10, 50) to (100, 10)
    EXPECT_NEAR(middle(0).y, 30, 1);
    EXPECT_NEAR(middle(1).x, 85, 1);  // (30, 70) to (140, 50)
    EXPECT_NEAR(middle(1).y, 60, 1);
    // The box's y axis goes to the right edge, its x axis to the bottom.
    EXPECT_EQ(zoom->lastDrawInfo()->xCoordinateForYAxis(), zoom->positionOfResultFor(unitInfo().get()).width);
    EXPECT_EQ(zoom->lastDrawInfo()->yCoordinateForXAxis(), 0);
    // The magnified mapping puts the source range onto the box (box coordinates).
    EXPECT_DOUBLE_EQ(zoom->lastDrawInfo()->transformX(10), 0);
    EXPECT_DOUBLE_EQ(zoom->lastDrawInfo()->transformX(30), 40);
    EXPECT_DOUBLE_EQ(zoom->lastDrawInfo()->transformY(70), 40);
    EXPECT_EQ(zoom->drawingOffset().x, 100);

    // A transparent line colour leaves out frames and lines, the source group stays.
    zoom->lineColor().setColorRecordUndo(VQColor::grey(0, 0), false);
    drawing = draw(unitInfo());
    EXPECT_TRUE(child(drawing, "Connection")->isEmpty());
    EXPECT_TRUE(child(drawing, "Source")->isEmpty());
    EXPECT_EQ(child(drawing, "Destination")->count(), 1u);  // the content only
}

TEST_F(ZoomFixture, OverviewShowsTheDataBox) {
    ranges("-10,500", "-10,400");
    destination(10, 10, 100, 100);
    auto info = unitInfo();
    info->setBoundingBox(Box2D{0, 200, 0, 150, 0});
    auto drawing = draw(info);
    EXPECT_FALSE(drawing->objectAtIndex(1)->descriptionString().has_value());
    EXPECT_TRUE(child(drawing, "Connection")->isEmpty());
    auto crop = child(drawing, "Cropping Rect");
    ASSERT_TRUE(crop);
    ASSERT_EQ(crop->count(), 1u);
    auto rect = std::dynamic_pointer_cast<VQDrawingPathRectangle>(crop->objectAtIndex(0));
    ASSERT_TRUE(rect);
    // 510 data units over 100 points: x from 10/510·100 to 210/510·100.
    EXPECT_NEAR(rect->rectangle().x, 1000.0 / 510, 1e-9);
    EXPECT_NEAR(rect->rectangle().width, 20000.0 / 510, 1e-9);
}

TEST_F(ZoomFixture, RedrawnCommandsAreCachedPerCommand) {
    auto plot = add();
    ranges("0,10", "0,10");
    auto commandsOf = [&](const std::shared_ptr<VQDrawingGroup>& d) { return child(d, "Commands"); };
    auto first = draw(unitInfo());
    EXPECT_EQ(plot->computations, 1);
    ASSERT_EQ(commandsOf(first)->count(), 1u);
    EXPECT_TRUE(plot->askedFromMagnifyCommand) << "the command learns that it draws inside the box";
    // Unchanged: the commands group is handed out again, the command not asked.
    auto second = draw(unitInfo());
    EXPECT_EQ(plot->computations, 1);
    EXPECT_EQ(commandsOf(second), commandsOf(first));
    // Another setting of the box (fill) leaves the caches alone; the range drops them.
    zoom->fillType().fillStyle().setTagRecordUndo(KRFillStyleInputController::kSolid, false);
    draw(unitInfo());
    EXPECT_EQ(plot->computations, 1);
    ranges("0,5", "0,10");
    draw(unitInfo());
    EXPECT_EQ(plot->computations, 2);

    // Left out by its magnify option, or excluded: gone, and the group built anew.
    auto before = commandsOf(draw(unitInfo()));
    plot->setMagnifyOption(2);
    auto after = commandsOf(draw(unitInfo()));
    EXPECT_TRUE(after->isEmpty());
    EXPECT_NE(after, before);
    // Drawn only in Magnify boxes: drawn here.
    plot->setMagnifyOption(3);
    EXPECT_EQ(commandsOf(draw(unitInfo()))->count(), 1u);

    // A caller's cache keeps its own entries.
    KRCallerCache cache;
    const int before2 = plot->computations;
    draw(unitInfo(), &cache);
    EXPECT_EQ(plot->computations, before2 + 1);
    draw(unitInfo(), &cache);
    EXPECT_EQ(plot->computations, before2 + 1);
}

TEST_F(ZoomFixture, HoverOverTheBox) {
    draw(unitInfo());
    const _Point2D inside{340, 240}, outside{10, 10};
    EXPECT_FALSE(zoom->hoverInfoForPoint(inside, 5, *unitInfo()).isDictionary());
    zoom->fillType().fillStyle().setTagRecordUndo(KRFillStyleInputController::kSolid, false);
    platform::PropertyList stop = zoom->hoverInfoForPoint(inside, 5, *unitInfo());
    ASSERT_TRUE(stop.isDictionary());
    EXPECT_EQ(stop.get("Stop searching")->asString(), "Stop");
    EXPECT_FALSE(zoom->hoverInfoForPoint(outside, 5, *unitInfo()).isDictionary());
}

// ---- dragging with the mouse ----

namespace {
struct ZoomMouse : ZoomFixture {
    ZoomMouse() { draw(unitInfo()); }  // the boxes are read against the last drawing
    // One gesture: press, moves, release; whether the press was taken.
    bool drag(_Point2D from, std::initializer_list<_Point2D> to, platform::PropertyList* pressed = nullptr) {
        platform::PropertyList data = platform::PropertyList::dictionary();
        if (!zoom->respondToMouseDownAt(from, data)) return false;
        if (pressed) *pressed = data;
        bool first = true;
        for (_Point2D p : to) {
            doc.inStream([&] { zoom->mouseMovedFirstEvent(p, first, data); });
            first = false;
        }
        zoom->mouseUpWithData(data);
        return true;
    }
    std::string offsetText() { return zoom->offset().currentString(); }
};
}  // namespace

TEST_F(ZoomMouse, PressesGrabEdgesCornersAndInsides) {
    // R runs from (290, 190) to (390, 290).
    struct Case {
        _Point2D at;
        std::vector<const char*> keys;
    } cases[] = {{{287, 240}, {"Drag Left"}},
                 {{285, 185}, {"Drag Left", "Drag Bottom"}},
                 {{340, 240}, {"Drag"}},
                 {{392, 288}, {"Drag Right", "Drag Top"}}};
    for (const Case& c : cases) {
        platform::PropertyList data = platform::PropertyList::dictionary();
        ASSERT_TRUE(zoom->respondToMouseDownAt(c.at, data));
        EXPECT_TRUE(zoom->draggingDestination());
        for (const char* key : {"Drag", "Drag Left", "Drag Right", "Drag Bottom", "Drag Top"}) {
            const bool wanted = std::find(c.keys.begin(), c.keys.end(), std::string(key)) != c.keys.end();
            EXPECT_EQ(data.get(key) != nullptr, wanted) << key << " at " << c.at.x << "," << c.at.y;
        }
    }
    // Far from both boxes: nothing.
    platform::PropertyList data = platform::PropertyList::dictionary();
    EXPECT_FALSE(zoom->respondToMouseDownAt({200, 100}, data));
}

TEST_F(ZoomMouse, MovingAndResizingTheDestinationIsOneUndoStep) {
    graph->setWaitingForAnUpdateCall(false);
    EXPECT_TRUE(drag({340, 240}, {{345, 240}, {350, 240}}));
    EXPECT_TRUE(graph->waitingForAnUpdateCall()) << "the moved box is not redrawn";
    EXPECT_EQ(offsetText(), "0,10");
    doc.undo.undo();
    EXPECT_EQ(offsetText(), "10,10");

    // Anchor 1: the right edge 10 to the right widens the box and keeps its left edge.
    EXPECT_TRUE(drag({390, 240}, {{400, 240}}));
    EXPECT_EQ(zoom->zoomWidth().currentString(), "110");
    EXPECT_EQ(offsetText(), "0,10");
    EXPECT_EQ(zoom->positionOfResultFor(unitInfo().get()).x, 290);
    doc.undo.undo();
    // The left edge dragged past the right edge: a negative width, drawn with its size.
    draw(unitInfo());
    EXPECT_TRUE(drag({290, 240}, {{420, 240}}));
    EXPECT_EQ(zoom->zoomWidth().currentString(), "-30");
    EXPECT_EQ(zoom->boxWidth(), 30);
    EXPECT_FALSE(zoom->draggingDestination());
}

TEST_F(ZoomMouse, DraggingSourceEnds) {
    // A source box 6 points wide: a press on its left edge moves it sideways.
    ranges("100,106", "100,150");
    draw(unitInfo());
    platform::PropertyList pressed;
    EXPECT_TRUE(drag({101, 120}, {{111, 120}}, &pressed));
    EXPECT_TRUE(pressed.get("X Min") && pressed.get("X Max"));
    EXPECT_FALSE(pressed.get("Y Min"));
    EXPECT_EQ(zoom->xRange().currentString(), "110,116");
    // Only the minimum dragged past the maximum: both texts are the maximum's.
    ranges("100,150", "100,150");
    draw(unitInfo());
    EXPECT_TRUE(drag({100, 120}, {{200, 120}}));
    EXPECT_EQ(zoom->xRange().currentString(), "150,150");
    // The untouched end keeps its text.
    ranges("100,inf", "100,150");
    EXPECT_EQ(zoom->xRange().secondComponent(), "inf");
}

