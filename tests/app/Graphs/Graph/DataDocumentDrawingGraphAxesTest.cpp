// The command list of a Cartesian graph: its head, the runs of split axes,
// axis commands by number and back, the count broadcast, list edits and the
// registry that reads stored commands.
#include <gtest/gtest.h>

#include <map>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Commands/KRUnknownCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "tests/app/Graphs/Graph/CartesianTestSupport.h"

namespace {
using cartesian_test::GraphFixture;
using cartesian_test::StandInCommand;
using cartesian_test::StandInSplitAxis;

// [style, canvas, main, x split, x split, y split, command]
struct SplitList : GraphFixture {
    // The order of these calls fixes the positions the tests rely on: x axes at 3 and 4, the y
    // axis at 5, the drawing command at 6. The x axes must come before the y axis for both runs to
    // be recognised.
    SplitList() {
        x1 = splitAxis(true);
        x2 = splitAxis(true);
        y1 = splitAxis(false);
        plot = command();
    }
    std::shared_ptr<StandInSplitAxis> x1, x2, y1;
    std::shared_ptr<StandInCommand> plot;
};

TEST(DataDocumentDrawingGraphAxes, PositionsAndCountsOfSplitAxes) {
    SplitList f;
    auto& g = *f.graph;
    // These counts leave out the main axis, which serves as number 0 in both directions.
    EXPECT_EQ(g.numberOfXAxisControllers(), 2);
    EXPECT_EQ(g.numberOfYAxisControllers(), 1);
    // The main axis sits at 2, so the x run starts at 3. Two x axes put the y run at 3 + 2 = 5,
    // and one y axis puts the first drawing command at 5 + 1 = 6.
    EXPECT_EQ(g.whereXAxisCommandsStart(), 3);
    EXPECT_EQ(g.whereYAxisCommandsStart(), 5);
    EXPECT_EQ(g.whereDrawingCommandsStart(), 6);
    EXPECT_EQ(g.xAxisController(0), g.mainAxisCommand());
    EXPECT_EQ(g.xAxisController(2), f.x2.get());
    EXPECT_EQ(g.yAxisController(0), g.mainAxisCommand());
    EXPECT_EQ(g.yAxisController(1), f.y1.get());
    // The reverse lookup uses the same numbering, so the number of an axis can be passed straight
    // back to xAxisController or yAxisController.
    EXPECT_EQ(g.numberOfXAxis(f.x2.get()), 2);
    EXPECT_EQ(g.numberOfYAxis(f.y1.get()), 1);
    EXPECT_EQ(g.numberOfXAxis(g.mainAxisCommand()), 0);
    EXPECT_EQ(g.numberOfYAxis(g.mainAxisCommand()), 0);
    // Unlike the counts above, these lists include the main axis: 1 + 2 for x and 1 + 1 for y.
    EXPECT_EQ(g.xAxisCommands().size(), 3u);
    EXPECT_EQ(g.yAxisCommands().size(), 2u);
    g.selectXAxis(2);
    EXPECT_EQ(g.selectedCommand(), f.x2.get());
    g.selectYAxis(1);
    EXPECT_EQ(g.selectedCommand(), f.y1.get());
}

TEST(DataDocumentDrawingGraphAxes, AxisLookupsThatFailAreReported) {
    SplitList f;
    auto& g = *f.graph;
    struct Case {
        bool x;
        int64_t n;
        const char* message;
    };
    // With seven commands, x axis n belongs at position 2 + n: 3 lands on the y axis at 5, and 4
    // on the drawing command at 6. For y axes the position is 4 + n, so 2 lands on that same
    // command. The remaining cases are negative or run past the end.
    const Case cases[] = {
        {true, 3, "xAxisController: index out of bounds (this is a y axis)"},
        {true, 4, "xAxisController: wrong type (StandInCommand)"},
        {true, -1, "Asking for xAxisController<0."},
        {true, 7, "Asking for xAxisController out of bounds."},
        {true, 5, "xAxisController: index out of bounds (other)"},
        {false, 2, "yAxisController: wrong type (StandInCommand)"},
        {false, -1, "Asking for yAxisController<0."},
        {false, 4, "yAxisController: index out of bounds (other)"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a message left by an earlier lookup can't make a later one
        // pass.
        app_test::clearMessages();
        EXPECT_EQ(c.x ? g.xAxisController(c.n) : g.yAxisController(c.n), nullptr) << c.message;
        EXPECT_TRUE(app_test::received(c.message)) << c.message;
    }
    // A y axis is found behind the x axes; asking beyond it finds the x kind.
    GraphFixture h;
    // The list becomes style, canvas, main, y axis, x axis. The x run is empty because a y axis
    // follows the main axis directly, and y axis 2 would be at position 4, where the late x axis
    // stands.
    h.splitAxis(false);
    h.splitAxis(true);  // in drawing position: not a split axis
    app_test::clearMessages();
    EXPECT_EQ(h.graph->numberOfXAxisControllers(), 0);
    EXPECT_EQ(h.graph->numberOfYAxisControllers(), 1);
    EXPECT_EQ(h.graph->yAxisController(2), nullptr);
    EXPECT_TRUE(app_test::received("yAxisController: index out of bounds (this is a x axis)"));
}

TEST(DataDocumentDrawingGraphAxes, ABrokenHeadIsReportedAndAnsweredWithNone) {
    GraphFixture f;
    auto& g = *f.graph;
    auto commands = g.commandList();
    // The list is a copy, so the swap reaches the graph only through setCommandList.
    std::swap(commands[0], commands[2]);  // main axis first, style sheet third
    g.setCommandList(commands);
    app_test::clearMessages();
    // Both commands are still in the list, but the head is looked up by position, so a misplaced
    // one counts as missing.
    EXPECT_EQ(g.styleSettingsCommandForGraph(), nullptr);
    EXPECT_EQ(g.mainAxisCommand(), nullptr);
    EXPECT_TRUE(app_test::received(
        "Corrupt commands. Can't find the style command.  Don't save this file.  Please file a bug report."));
    EXPECT_TRUE(app_test::received("Corrupt commands. Can't find the axis command."));

    // After the swap, commands[0] is the main axis, so it now stands at position 1. The searches
    // don't accept it there, and each reports the failure and still returns a usable number.
    g.setCommandList({commands[1], commands[0]});  // no main axis from position 2 on
    app_test::clearMessages();
    EXPECT_EQ(g.whereXAxisCommandsStart(), 0);
    EXPECT_EQ(g.whereDrawingCommandsStart(), 2);
    EXPECT_EQ(g.numberOfXAxisControllers(), 0);
    EXPECT_TRUE(app_test::received("whereXAxisCommandsStart: could not find the main axis"));
    EXPECT_TRUE(app_test::received("whereDrawingCommandsStart: could not find the main axis"));
    EXPECT_TRUE(app_test::received("numberOfXAxisControllers: could not find the main axis"));
}

TEST(DataDocumentDrawingGraphAxes, EveryCommandLearnsTheAxisCounts) {
    SplitList f;
    int posted = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    // The observer listens for this graph only. It captures the local counter by reference, so it
    // has to be removed before the test ends.
    auto token = center.addObserver(&posted, DataDocumentDrawingGraph::kAxisCountMightHaveChanged, f.graph.get(),
                                    [&](const platform::Notification&) { ++posted; });
    f.graph->updateAxisSelectors();
    center.removeObserver(token);
    EXPECT_EQ(posted, 1);
    // The pair holds the x count first, then the y count, both without the main axis.
    EXPECT_EQ(f.plot->lastCounts, (std::pair<int64_t, int64_t>{2, 1}));
    EXPECT_TRUE(f.plot->whichAxisVisible());

    // Three commands or fewer: nothing is told.
    GraphFixture g;
    // The counter is shared with the first half and must start again from zero.
    posted = 0;
    token = center.addObserver(&posted, DataDocumentDrawingGraph::kAxisCountMightHaveChanged, g.graph.get(),
                               [&](const platform::Notification&) { ++posted; });
    g.graph->updateAxisSelectors();
    center.removeObserver(token);
    EXPECT_EQ(posted, 0);
}

TEST(DataDocumentDrawingGraphAxes, HeadCannotBeRemovedAndDragsStayAmongTheirKind) {
    SplitList f;
    auto& g = *f.graph;
    // Positions 0 to 2 are style sheet, canvas and main axis.
    for (size_t k = 0; k < 3; ++k) EXPECT_FALSE(g.canRemoveFromGraphList(g.commandList()[k].get()));
    EXPECT_TRUE(g.canRemoveFromGraphList(f.x1.get()));
    EXPECT_TRUE(g.canRemoveFromGraphList(f.plot.get()));
    using Range = std::pair<int64_t, int64_t>;
    // Each pair is the first allowed position and a length. The x run is 3 and 4, the y run just
    // 5, while drawing commands start at 6 with a length far beyond the list's end.
    EXPECT_EQ(g.restrictDragRange({f.x2.get()}), (Range{3, 2}));
    EXPECT_EQ(g.restrictDragRange({f.y1.get()}), (Range{5, 1}));
    EXPECT_EQ(g.restrictDragRange({f.plot.get()}), (Range{6, 20000}));
}

TEST(DataDocumentDrawingGraphAxes, StoredTypesAreReadThroughTheRegistry) {
    cartesian_test::ScopedSplitAxisKinds kinds;
    GraphFixture f;
    auto& g = *f.graph;
    auto typed = [](const std::string& type) {
        return platform::PropertyList::dictionary({{"Type", platform::PropertyList::string(type)}});
    };
    EXPECT_NE(dynamic_cast<KRAxisSettings*>(g.controllerForPropertyList(typed(""), nullptr).get()), nullptr);
    EXPECT_EQ(g.controllerForPropertyList(platform::PropertyList::dictionary(), nullptr), nullptr);
    EXPECT_EQ(g.controllerForPropertyList(platform::PropertyList::string("Plot"), nullptr), nullptr);
    // An unknown type still yields a command, whereas an entry without a type, or one that isn't a
    // dictionary, yields null.
    EXPECT_NE(dynamic_cast<KRUnknownCommand*>(g.controllerForPropertyList(typed("Not A Kind"), nullptr).get()),
              nullptr);
    // "Analysis" is read as a pivot, "Graphic" as an anchored image.
    std::map<std::string, KRCommandRegistry::Factory> saved;
    // The registry is shared by the whole program. replaceKind returns the factory it displaces,
    // which is saved here and put back below.
    for (const char* kind : {"Pivot", "Anchored Image"})
        saved[kind] = KRCommandRegistry::shared().replaceKind(kind, [kind](DataDocumentDrawing* graph) {
            auto c = DataDrawingCommand::createNewFor<StandInCommand>(graph);
            // The name records which factory ran, and so which kind the stored type was mapped to.
            c->setName(kind);
            return c;
        });
    EXPECT_EQ(g.controllerForPropertyList(typed("Analysis"), nullptr)->name(), "Pivot");
    EXPECT_EQ(g.controllerForPropertyList(typed("Graphic"), nullptr)->name(), "Anchored Image");
    for (auto& [kind, factory] : saved) KRCommandRegistry::shared().replaceKind(kind, factory);

    // A stored list with split axes: every drawing command after them gets both counts.
    auto oldStandIn = KRCommandRegistry::shared().replaceKind("StandIn", [](DataDocumentDrawing* graph) {
        return DataDrawingCommand::createNewFor<StandInCommand>(graph);
    });
    platform::PropertyList list = platform::PropertyList::array();
    // Head first, then one x axis and two y axes, then the drawing command: the order the runs are
    // recognised by.
    for (const char* type : {"Style Settings", "Canvas Settings", "Main Axis", "X Axis", "Y Axis", "Y Axis", "StandIn"})
        list.push(typed(type));
    g.fillFromPropertyList(platform::PropertyList::dictionary({{"Commands", list}}), std::nullopt);
    KRCommandRegistry::shared().replaceKind("StandIn", oldStandIn);
    EXPECT_EQ(g.numberOfXAxisControllers(), 1);
    EXPECT_EQ(g.numberOfYAxisControllers(), 2);
    auto* plot = dynamic_cast<StandInCommand*>(g.commandList().back().get());
    ASSERT_NE(plot, nullptr);
    // The test never calls updateAxisSelectors here; reading the list is enough to pass the counts
    // on.
    EXPECT_EQ(plot->lastCounts, (std::pair<int64_t, int64_t>{1, 2}));
}

TEST(DataDocumentDrawingGraphAxes, AnUnreadableGraphKeepsItsHead) {
    GraphFixture f;
    auto& g = *f.graph;
    // The dictionary has no "Commands" entry, only a file name that leads out of the given folder.
    // Nothing is read from it, and the three head commands stay in place.
    g.fillFromPropertyList(platform::PropertyList::dictionary({{"File Name", platform::PropertyList::string("../../etc/passwd")}}),
                           std::filesystem::temp_directory_path());
    ASSERT_EQ(g.commandList().size(), 3u);
    EXPECT_NE(g.styleSettingsCommandForGraph(), nullptr);
    EXPECT_NE(g.canvasSettingsCommandForGraph(), nullptr);
    EXPECT_NE(g.mainAxisCommand(), nullptr);
    // Properties that name no file are answered with false.
    EXPECT_FALSE(g.setFromPropertiesDataFile(platform::PropertyList::dictionary(), nullptr));
}

}  // namespace
