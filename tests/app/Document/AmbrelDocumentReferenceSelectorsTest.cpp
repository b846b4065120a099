// The settings that name graphs and commands of a document with groups of
// graphs: the graph setting's positions, closed groups, blue dot, removal
// and reordering; the menu of a drawing-command setting over all graphs.
#include <gtest/gtest.h>

#include "app/Document/KRGraphListEntry.h"
#include "app/DrawCenters/Graph/DataDocumentDrawingGraph.h"
#include "app/InputControllers/KRCommandLink.h"
#include "app/InputControllers/KRDrawingCommandSelector.h"
#include "app/InputControllers/KRDrawingCommandSelectorMenu.h"
#include "app/InputControllers/KRGraphSelectorController.h"
#include "platform/UI/Application.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;

namespace {
// A, G: [B, C], D.
struct GroupedGraphs {
    GroupedGraphs() {
        // The empty document already holds one graph, so three more make four. Grouping then puts
        // an opening and a closing marker around the middle two, and markers take positions of
        // their own: A 0, opening marker 1, B 2, C 3, closing marker 4, D 5.
        for (int i = 0; i < 3; ++i) doc->addNewGraph(false, true);
        group = doc->groupGraphs(1, 2, "G");
        owner->setDocument(doc.get());
    }
    ~GroupedGraphs() {
        // The destructor body runs before any member is destroyed, so the inputs and the owner let
        // go of the document while it still exists.
        for (auto& [n, i] : owner->inputs) i->setDocument(nullptr);
        owner->setDocument(nullptr);
    }
    // Positions count the group markers too, so graph(3) is C and graph(5) is D.
    KRGraphLink* graph(int64_t at) { return doc->graphAtLocation(at); }
    // The positions of the entries the strip lists now, in strip order; what a closed group hides
    // is missing from them.
    std::vector<int64_t> shown(KRGraphSelectorController& s) {
        std::vector<int64_t> out;
        for (const auto& e : s.stripEntries()) out.push_back(e.position);
        return out;
    }
    std::unique_ptr<AmbrelDocument> doc = AmbrelDocument::makeEmpty(false);
    // A plain pointer to the opening marker inside doc, valid only as long as the document keeps
    // that group.
    KRGraphGroupOpen* group = nullptr;
    std::shared_ptr<app_test::TestOwner> owner = std::make_shared<app_test::TestOwner>();
};
}  // namespace

TEST_F(Fixture, TheGraphSettingSavesPositionsAndClosedGroupsOfItsStrip) {
    GroupedGraphs g;
    ASSERT_EQ(g.doc->numberOfGraphs(), 6);
    auto sel = std::make_shared<KRGraphSelectorController>();
    g.owner->connectWithName(sel, "Which Graph");
    KRGraphLink* c = g.graph(3);
    EXPECT_TRUE(sel->clickedOnGraph(c));
    EXPECT_TRUE(sel->suppliers() && sel->suppliers()->contains(c));
    // Groups are opened and closed by serial number, whereas the saved list below names them by
    // position.
    sel->toggleGroup(g.group->serialNumber());
    const platform::PropertyList saved = sel->propertyList(platform::PropertyList());
    EXPECT_EQ(saved.get("Selected")->asInteger(), 3);
    ASSERT_EQ(saved.get("Closed")->size(), 1u);
    // 1 is the position of G's opening marker.
    EXPECT_EQ(saved.get("Closed")->at(0)->asInteger(), 1);
    // Closing G hides B, C and also the closing marker at 4; the opening marker at 1 stays so that
    // the group can be opened again.
    EXPECT_EQ(g.shown(*sel), (std::vector<int64_t>{0, 1, 5}));
    // The closed group around the choice shows the blue dot; pressing it opens the group.
    EXPECT_EQ(sel->groupsAroundSelection(), std::set<int64_t>{g.group->serialNumber()});
    sel->pressedTheBlueButton();
    EXPECT_EQ(g.shown(*sel), (std::vector<int64_t>{0, 1, 2, 3, 4, 5}));

    auto again = std::make_shared<KRGraphSelectorController>();
    g.owner->connectWithName(again, "Again");
    again->setFromPropertyList(saved);
    // The saved list holds only a position; the graph is looked up from it by the time this call
    // returns.
    again->establishDependencyConnections();
    EXPECT_EQ(again->selectedGraph(), c);
    // The list was saved before the blue button opened G in the first setting, so this one still
    // has it closed: each setting keeps its own closed groups.
    EXPECT_FALSE(again->groupShouldBeOpen(g.group->serialNumber()));

    // Reordering keeps the graph and changes the saved position.
    g.doc->moveGraph(0, 5);
    EXPECT_EQ(sel->selectedGraph(), c);
    // A moves from the front to the end, so everything behind it shifts down by one and C goes
    // from 3 to 2.
    EXPECT_EQ(sel->propertyList(platform::PropertyList()).get("Selected")->asInteger(), 2);
}

TEST_F(Fixture, TheGraphSettingRefusesCyclesMarkersAndForgetsARemovedGraph) {
    GroupedGraphs g;
    auto sel = std::make_shared<KRGraphSelectorController>();
    g.owner->connectWithName(sel, "Which Graph");
    // Graph A shows what the owner draws: choosing it would show itself.
    g.graph(0)->connectAsSupplier(g.owner.get());
    // Clears the count so that the single beep expected below can only come from the refused
    // click.
    platform::Application::resetForTesting();
    EXPECT_FALSE(sel->clickedOnGraph(g.graph(0)));
    EXPECT_EQ(platform::Application::beepCount(), 1);
    EXPECT_EQ(sel->selectedGraph(), nullptr);
    // Takes the cycle away again, so the cases below fail only for the stored position itself.
    g.graph(0)->disconnectAsSupplier(g.owner.get());

    // 1 and 4 are G's two markers, which hold a position but are no drawings; 40 lies beyond the
    // six entries.
    struct Case {
        int64_t stored;
        const char* report;
    } cases[] = {{1, "Not a drawing - KRGraphGroupOpen"}, {4, "Not a drawing - KRGraphGroupClose"},
                 {40, "Can't connect to graph"}};
    for (const Case& k : cases) {
        app_test::clearMessages();
        // A bare integer is taken as a stored position here, besides the dictionary with Selected
        // and Closed.
        sel->setFromPropertyList(platform::PropertyList::integer(k.stored));
        sel->establishDependencyConnections();
        EXPECT_EQ(sel->selectedGraph(), nullptr) << k.stored;
        // -1 stands for no choice, as 0 is a valid position.
        EXPECT_EQ(sel->whichGraphSelected(), -1) << k.stored;
        EXPECT_TRUE(app_test::received(k.report)) << k.stored;
    }

    EXPECT_TRUE(sel->clickedOnGraph(g.graph(5)));
    g.doc->closeGraph(g.doc->graphNumber(5));
    EXPECT_EQ(sel->selectedGraph(), nullptr);
    g.doc->undo();
    // The undo brings back the choice as well as the graph, without another click.
    EXPECT_EQ(sel->whichGraphSelected(), 5);
    EXPECT_EQ(sel->selectedGraph(), g.graph(5));
}

TEST(KRGraphSelectorController, ThumbnailWidths) {
    // With a strip of 100, proportion alone would give 10 by 300 a width of about 3 and 4000 by
    // 300 about 1333, but the results are 60 and 400. A height of zero still gives a finite width,
    // and depth 9 makes the 400 by 300 graph narrower, 76 instead of 132.
    struct Case {
        double w, h, strip;
        int depth;
        double width;
    } cases[] = {{400, 300, 100, 0, 132}, {10, 300, 100, 0, 60}, {4000, 300, 100, 0, 400},
                 {100, 0, 100, 0, 112}, {400, 300, 100, 9, 76}};
    for (const Case& k : cases)
        EXPECT_EQ(KRGraphSelectorController::thumbnailWidth(k.w, k.h, k.strip, k.depth), k.width) << k.w << "x" << k.h;
}

TEST_F(Fixture, AllGraphsCommandMenusShowGroupsOfGraphsAndThePathToTheChoice) {
    GroupedGraphs g;
    g.owner->extraAnswers.insert(KROwnerQuestion::CommandSelectorShouldAllow);
    auto sel = std::make_shared<KRDrawingCommandSelector>();
    sel->shouldAllowAllCommands();
    g.owner->connectWithName(sel, "Command");
    auto popUp = std::make_shared<KRDrawingCommandSelectorMenu>();
    sel->setSelectionMenu(popUp);
    g.doc->setGraphName(0, "A");
    g.doc->setGraphName(3, "C");
    auto titles = app_test::menuTitles;
    sel->updatePopUpMenu();
    // The top level lists A, the group and D, which has no name; B and C appear only in G's
    // submenu.
    EXPECT_EQ(titles(*popUp->menu()), (std::vector<std::string>{"Nothing", "-", "A", "G", "untitled"}));
    // Index 3 is G, after "Nothing", the separator and A.
    std::shared_ptr<platform::Menu> groupMenu = popUp->menu()->itemAtIndex(3)->submenu();
    ASSERT_TRUE(groupMenu);
    // The number in a submenu's title is a position: 1 for G's opening marker here, 3 for C below.
    EXPECT_EQ(groupMenu->title(), "Group1");
    groupMenu->open();
    EXPECT_EQ(titles(*groupMenu), (std::vector<std::string>{"untitled", "C"}));
    EXPECT_EQ(groupMenu->itemAtIndex(1)->submenu()->title(), "Graph3");
    // The owner accepts nothing: a graph's submenu shows the disabled "Nothing".
    std::shared_ptr<platform::Menu> graphMenu = groupMenu->itemAtIndex(1)->submenu();
    graphMenu->open();
    ASSERT_EQ(titles(*graphMenu), (std::vector<std::string>{"Nothing"}));
    EXPECT_FALSE(graphMenu->itemAtIndex(0)->isEnabled());

    // A chosen head entry of C: the path G, C is shown inline, the rest around it.
    KRCommandLink* axis = g.graph(3)->commandLinkAtIndex(2);
    sel->selectThisCommandRecordUndo(axis, false);
    sel->updatePopUpMenu();
    const std::vector<std::string> menu = titles(*popUp->menu());
    // Guards the nine-entry range copied next.
    ASSERT_GE(menu.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(menu.begin(), menu.begin() + 9),
              (std::vector<std::string>{"Nothing", "-", "A", "-", "G", "untitled", "-", "C", axis->commandName()}));
    // Counting from 0, the chosen command comes right after C, which is at 7; the "untitled" at 5
    // is B, C's neighbour in the group.
    EXPECT_EQ(popUp->indexOfSelectedItem(), 8);
    EXPECT_EQ(menu.back(), "untitled");  // D, after a separator
    // The reference names the graph and the head entry by its place.
    const platform::PropertyList copy = platform::PropertyList::dictionary({{"For a Dictionary", platform::PropertyList::boolean(true)}});
    EXPECT_EQ(sel->propertyList(copy).get("Graph")->asInteger(), 3);
    EXPECT_EQ(sel->propertyList(copy).get("Location")->asInteger(), 2);
}
