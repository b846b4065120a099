// A freehand mark over regions: its backdrop redraws only what changed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Freehand/KRFreehandCommand.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "tests/app/Graphs/Commands/Freehand/KRFreehandTestSupport.h"

using freehand_test::PL;

// Draws a graph of three regions and a freehand mark, then asks for the editor's drawing after one
// change at a time. The counter of backdrop computations is cumulative, so each expected value
// builds on the one before: 2 at first, still 2 after a curve edit, 3 after one region changes.
TEST(FreehandInAGraph, BackdropRedrawsOnlyWhatChanged) {
    graph_test::GraphDocument doc;
    auto graph = doc.addGraph();
    auto region = [](const char* x) {
        return PL::dictionary({{"Type", PL::string("Region")}, {"X Range", PL::string(x)}, {"Y Range", PL::string("0,10")}});
    };
    graph_test::readGraph(*graph, {region("0,10"), region("2,4"), region("5,6"),
                                   PL::dictionary({{"Type", PL::string("Freehand")}, {"Background", PL::integer(100)}})});
    auto freehand = graph_test::firstOf<KRFreehandCommand>(*graph);
    ASSERT_TRUE(freehand);
    // Filled in list order, so index 1 is the region "2,4" and index 2 the region "5,6"; the steps
    // below rely on that.
    std::vector<std::shared_ptr<DataDrawingCommand>> regions;
    for (const auto& c : graph->commandList())
        if (c->type() == "Region") regions.push_back(c);
    ASSERT_EQ(regions.size(), 3u);
    regions[2]->setExclude(true);  // left out of the backdrop
    ASSERT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
    freehand->setEditorViewSize(200, 200);

    // Called for its effect on the backdrop; the drawing it returns is not used.
    freehand->editorDrawing();
    ASSERT_TRUE(freehand->backdrop());
    auto commands = std::dynamic_pointer_cast<VQDrawingGroup>(freehand->backdrop()->objectAtIndex(0));
    ASSERT_TRUE(commands);
    // Three regions less the excluded one; the freehand mark itself is not counted among them
    // either.
    EXPECT_EQ(commands->count(), 2u);
    // One computation for each of the two regions drawn.
    EXPECT_EQ(freehand->backdropComputations(), 2);
    // Moving a point of the curve redraws the editor, not the backdrop.
    PL rows = PL::array({PL::dictionary({{"XY", PL::string("0.5,0.5")}})});
    freehand->setMapList(rows);
    freehand->editorDrawing();
    EXPECT_EQ(freehand->backdropComputations(), 2);
    // Changing one region redraws that one only.
    dynamic_cast<KRRangeInputController&>(*regions[1]->objectWithName("X Range")).setRangeStringRecordUndo("3,4", false);
    freehand->editorDrawing();
    // 2 + 1: the region "0,10" is unchanged and adds nothing to the count.
    EXPECT_EQ(freehand->backdropComputations(), 3);
    // "Background" 1: no backdrop.
    freehand->backgroundOption().setTagRecordUndo(1, false);
    // The option takes effect at the next editor drawing, which must drop the backdrop built
    // earlier.
    freehand->editorDrawing();
    EXPECT_FALSE(freehand->backdrop());
}


