// What the Cartesian graph's drawing pass adds for the commands it draws: the
// selection shadow of a command being dragged (for a Magnify box only the
// box being dragged), and the crop of a group by the command its opener
// names in "Crop With", in the graph and inside a Magnify box.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Magnify/KRZoomCommand.h"
#include "app/Graphs/Collapser/KRCollapserCommand.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/app/Graphs/Commands/Support/DrawingCommandTestSupport.h"
#include "tests/app/Graphs/Graph/DrawingNodesTestSupport.h"

namespace {

using PL = platform::PropertyList;

// The groups below the drawing described by the label.
std::vector<VQDrawingGroup::Ptr> described(const VQDrawingBasic::Ptr& drawing, const std::string& label) {
    std::vector<VQDrawingGroup::Ptr> out;
    for (const auto& g : drawing_test::all<VQDrawingGroup>(drawing))
        if (g->descriptionString().value_or("") == label) out.push_back(g);
    return out;
}

// The shadowed groups and what their first child is described as.
std::vector<std::string> shadowed(const VQDrawingBasic::Ptr& drawing) {
    std::vector<std::string> out;
    for (const auto& g : drawing_test::all<VQDrawingGroup>(drawing))
        if (g->useShadow() && g->count() > 0) out.push_back(g->objectAtIndex(0)->descriptionString().value_or(""));
    return out;
}

struct GraphPass : graph_test::CommandFixture, ::testing::Test {
    VQDrawingGroup::Ptr draw() { return graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr); }
};

}  // namespace

TEST_F(GraphPass, ADraggedMagnifyBoxAloneCarriesTheShadow) {
    graph_test::readGraph(*graph, {PL::dictionary({{"Type", PL::string("Region")}, {"X Range", PL::string("0,10")},
                                                   {"Y Range", PL::string("0,10")}}),
                                   PL::dictionary({{"Type", PL::string("Zoom")}})});
    auto zoom = graph_test::firstOf<KRZoomCommand>(*graph);
    ASSERT_TRUE(zoom);
    ASSERT_TRUE(draw());
    EXPECT_TRUE(shadowed(draw()).empty()) << "nothing is dragged";

    auto info = KRCartesianGraphLink::of(graph.get())->lastDrawingInfos()->objectAtIJ(0, 0);
    const VQRect box = zoom->positionOfResultFor(info.get());
    PL data = PL::dictionary();
    ASSERT_TRUE(zoom->respondToMouseDownAt({box.x + box.width / 2, box.y + box.height / 2}, data));
    ASSERT_TRUE(zoom->draggingDestination());
    zoom->startingADrag();
    EXPECT_EQ(shadowed(draw()), std::vector<std::string>{"Destination"});

    zoom->mouseUpWithData(data);
    EXPECT_TRUE(shadowed(draw()).empty()) << "the release ends the shadow";
}

TEST_F(GraphPass, AGroupIsCroppedByTheCommandItNamesInTheGraphAndInAMagnifyBox) {
    // A region gives the axes a range, so that the box shows what lies under it.
    graph_test::readGraph(*graph, {PL::dictionary({{"Type", PL::string("Region")}, {"X Range", PL::string("0,10")},
                                                   {"Y Range", PL::string("0,10")}})});
    auto cropper = add();
    cropper->cropRect = VQRect{5, 6, 70, 80};
    auto open = DataDrawingCommand::createNewFor<KRCollapserCommandOpen>(graph.get());
    graph->appendCommand(open);
    add();
    graph->appendCommand(DataDrawingCommand::createNewFor<KRCollapserCommandClose>(graph.get()));
    auto zoom = KRZoomCommand::createNewFor(graph.get());
    graph->appendCommand(zoom);
    zoom->xRange().setRangeStringRecordUndo("0,5", false);
    zoom->yRange().setRangeStringRecordUndo("0,5", false);

    auto groups = described(draw(), "Untitled Group");
    ASSERT_FALSE(groups.empty());
    for (const auto& g : groups) EXPECT_FALSE(g->croppingPath()) << "no command named";

    open->cropWithSelector()->selectThisCommandRecordUndo(cropper.get(), false);
    auto drawing = draw();
    groups = described(drawing, "Untitled Group");
    auto magnified = described(drawing, "Commands");
    size_t insideTheBox = 0;
    for (const auto& commands : magnified) insideTheBox += described(commands, "Untitled Group").size();
    EXPECT_GE(groups.size(), 3u) << "both layers of the graph and the box";
    EXPECT_GE(insideTheBox, 1u);
    for (const auto& g : groups) {
        ASSERT_TRUE(g->croppingPath()) << drawing->descriptionWithIndent("");
        EXPECT_EQ(g->croppingPath()->boundingRectangle(), (VQRect{5, 6, 70, 80}));
    }
}
