// A zoom in a graph with regions under it: the grid and axes redrawn inside
// its box, a changed box setting redrawing the graph, side-by-side axes.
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

}  // namespace

// In a graph with its style sheet and main axis: the grid the option asks
// for and tick labels on the box's edges.
TEST(ZoomInAGraph, GridAndAxesInsideTheBox) {
    graph_test::GraphDocument doc;
    auto graph = doc.addGraph();
    using PL = platform::PropertyList;
    // A region gives the axes a range to show.
    graph_test::readGraph(*graph, {PL::dictionary({{"Type", PL::string("Region")}, {"X Range", PL::string("0,10")},
                                                   {"Y Range", PL::string("0,10")}}),
                                   PL::dictionary({{"Type", PL::string("Zoom")}, {"Grid Option", PL::integer(5)}})});
    auto zoom = graph_test::firstOf<KRZoomCommand>(*graph);
    ASSERT_TRUE(zoom);
    ASSERT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
    // The drawing information the graph's layout made for the main axes.
    auto infos = KRCartesianGraphLink::of(graph.get())->lastDrawingInfos();
    ASSERT_TRUE(infos);
    auto info = infos->objectAtIJ(0, 0);
    ASSERT_TRUE(info);
    KRClickRegions regions;
    auto drawing = zoom->drawingObjectForScale(info, 1, regions, nullptr);
    auto content = child(drawing, "Content");
    ASSERT_TRUE(content) << drawing->descriptionWithIndent("");
    ASSERT_GE(content->count(), 3u);
    EXPECT_EQ(content->objectAtIndex(0)->descriptionString().value_or(""), "Grid");
    auto axes = std::dynamic_pointer_cast<VQDrawingGroup>(content->children().back());
    ASSERT_TRUE(axes);
    EXPECT_FALSE(axes->isEmpty());
    // "No grid" leaves the grid out.
    zoom->gridStyle().setTagRecordUndo(2, false);
    drawing = zoom->drawingObjectForScale(info, 1, regions, nullptr);
    EXPECT_FALSE(child(drawing, "Grid"));
}

// A drawn magnifier whose box setting changes asks its graph for a redraw
// at once, and the next pass draws the box where the settings now put it.
TEST(ZoomInAGraph, AChangedBoxSettingRedrawsTheGraph) {
    graph_test::GraphDocument doc;
    auto graph = doc.addGraph();
    using PL = platform::PropertyList;
    graph_test::readGraph(*graph, {PL::dictionary({{"Type", PL::string("Region")}, {"X Range", PL::string("0,10")},
                                                   {"Y Range", PL::string("0,10")}}),
                                   PL::dictionary({{"Type", PL::string("Zoom")}, {"X Range", PL::string("2,4")},
                                                   {"Y Range", PL::string("2,4")}})});
    auto zoom = graph_test::firstOf<KRZoomCommand>(*graph);
    ASSERT_TRUE(zoom);
    struct Case {
        const char* setting;
        std::function<void()> change;
        bool moves;
    };
    const std::vector<Case> cases = {
        {"Zoom Width", [&] { zoom->zoomWidth().setNumberStringRecordUndo("60", true); }, true},
        {"Zoom Height", [&] { zoom->zoomHeight().setNumberStringRecordUndo("150", true); }, true},
        {"Anchor", [&] { zoom->anchorType().setTagRecordUndo(3, true); }, true},
        {"Offset", [&] { zoom->offset().setPointStringRecordUndo("30,20", true); }, true},
        {"Above Everything", [&] { zoom->aboveEverything().setSelectionRecordUndo(false, true); }, false},
        {"X Range", [&] { zoom->xRange().setRangeStringRecordUndo("1,5", true); }, false},
        {"Line Color", [&] { zoom->lineColor().setColorRecordUndo(VQColor::grey(0.5), true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        ASSERT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
        const _Point2D drawnAt = zoom->drawingOffset();
        graph->setWaitingForAnUpdateCall(false);
        const int changes = doc.graphChanges;
        c.change();
        EXPECT_TRUE(graph->waitingForAnUpdateCall()) << "the graph is not redrawn";
        EXPECT_GT(doc.graphChanges, changes);
        ASSERT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
        auto info = KRCartesianGraphLink::of(graph.get())->lastDrawingInfos()->objectAtIJ(0, 0);
        const VQRect box = zoom->positionOfResultFor(info.get());
        // The box sits on the pixel grid, within a point of its place.
        EXPECT_NEAR(zoom->drawingOffset().x, box.x, 1);
        EXPECT_NEAR(zoom->drawingOffset().y, box.y, 1);
        const bool moved = std::fabs(zoom->drawingOffset().x - drawnAt.x) > 1 ||
                           std::fabs(zoom->drawingOffset().y - drawnAt.y) > 1;
        EXPECT_EQ(moved, c.moves);
    }
}

// Split x axes side by side: the source box lies over both, so the commands
// of the other x axis are redrawn too, each with a mapping of its own.
TEST(ZoomInAGraph, SideBySideAxesRedrawTheOtherPairs) {
    graph_test::GraphDocument doc;
    auto graph = doc.addGraph();
    using PL = platform::PropertyList;
    auto region = [](int64_t xAxis, const char* x) {
        return PL::dictionary({{"Type", PL::string("Region")}, {"X Range", PL::string(x)}, {"Y Range", PL::string("0,10")},
                               {"Axis", PL::dictionary({{"Which X", PL::integer(xAxis)}, {"Which Y", PL::integer(0)}})}});
    };
    PL commands = PL::array({PL::dictionary({{"Type", PL::string("Style Settings")}}),
                             PL::dictionary({{"Type", PL::string("Canvas Settings")}, {"Stacking Choice", PL::integer(4)}}),
                             PL::dictionary({{"Type", PL::string("Main Axis")}}), PL::dictionary({{"Type", PL::string("X Axis")}}),
                             region(0, "0,10"), region(1, "100,200"),
                             PL::dictionary({{"Type", PL::string("Zoom")}, {"X Range", PL::string("-inf,inf")},
                                             {"Y Range", PL::string("-inf,inf")}})});
    graph->fillFromPropertyList(PL::dictionary({{"Command", commands}}), std::nullopt);
    std::shared_ptr<KRZoomCommand> zoom;
    std::vector<std::shared_ptr<KRDrawingCommand>> regions;
    for (const auto& c : graph->commandList()) {
        if (auto z = std::dynamic_pointer_cast<KRZoomCommand>(c)) zoom = z;
        if (c->type() == "Region") regions.push_back(std::dynamic_pointer_cast<KRDrawingCommand>(c));
    }
    ASSERT_TRUE(zoom);
    ASSERT_EQ(regions.size(), 2u);
    ASSERT_EQ(regions[1]->whichXAxis(), 1);
    ASSERT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
    auto info = KRCartesianGraphLink::of(graph.get())->lastDrawingInfos()->objectAtIJ(0, 0);
    ASSERT_TRUE(info);
    KRClickRegions none;
    auto drawing = zoom->drawingObjectForScale(info, 1, none, nullptr);
    auto commandsGroup = child(drawing, "Commands");
    ASSERT_TRUE(commandsGroup) << drawing->descriptionWithIndent("");
    EXPECT_EQ(commandsGroup->count(), 2u) << drawing->descriptionWithIndent("");
}


