// The settings that name graphs and commands of a document with groups of
// graphs: the graph setting's positions, closed groups, blue dot, removal
// and reordering; the menu of a drawing-command setting over all graphs;
// variables made from a variable setting's menu in a real document.
#include <gtest/gtest.h>

#include "app/Document/KRGraphListEntry.h"
#include "app/Graphs/Commands/Bars/KRBarsCommand.h"
#include "app/Graphs/Commands/Lines/KRLinesCommand.h"
#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelectorMenu.h"
#include "app/Settings/InputControllers/KRGraphSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMaskInputControllerSingleEntry.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Settings/InputControllers/KRVariableSelectorMenu.h"
#include "app/Graphs/DerivedVariables/KRDerivedVariableKinds.h"
#include "app/Graphs/DerivedVariables/KRTextSet.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Undo/UndoManager.h"
#include "platform/UI/Application.h"
#include "tests/app/Document/DocumentTestSupport.h"

#include <filesystem>

using document_test::Fixture;

namespace {
// A, G: [B, C], D.
struct GroupedGraphs {
    // An empty document starts with one graph, so three more make A, B, C and D. Grouping
    // positions 1 and 2 puts an opening and a closing entry around B and C. The positions are then
    // A 0, opening 1, B 2, C 3, closing 4, D 5, and the tests below rely on these numbers. The
    // letters are only names for the reader until a test calls setGraphName.
    GroupedGraphs() {
        for (int i = 0; i < 3; ++i) doc->addNewGraph(false, true);
        group = doc->groupGraphs(1, 2, "G");
        owner->setDocument(doc.get());
    }
    // Runs before any member is destroyed, so the inputs and then the owner let go of the document
    // while it still exists.
    ~GroupedGraphs() {
        for (auto& [n, i] : owner->inputs) i->setDocument(nullptr);
        owner->setDocument(nullptr);
    }
    KRGraphLink* graph(int64_t at) { return doc->graphAtLocation(at); }
    // The strip's entries as document positions, in the order shown. Group markers count as
    // entries, so a gap in the numbers means hidden graphs.
    std::vector<int64_t> shown(KRGraphSelectorController& s) {
        std::vector<int64_t> out;
        for (const auto& e : s.stripEntries()) out.push_back(e.position);
        return out;
    }
    // The member initialisers run before the constructor's body, which already uses both the
    // document and the owner.
    std::unique_ptr<AmbrelDocument> doc = AmbrelDocument::makeEmpty(false);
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
    // Choosing a graph also enters it among the setting's suppliers, so the choice is a dependency
    // and not just a stored number.
    EXPECT_TRUE(sel->suppliers() && sel->suppliers()->contains(c));
    // The group is open at first, so this toggle closes it. Groups are addressed by serial number
    // here, while the saved 1 below equals the position of the opening entry.
    sel->toggleGroup(g.group->serialNumber());
    const platform::PropertyList saved = sel->propertyList(platform::PropertyList());
    EXPECT_EQ(saved.get("Selected")->asInteger(), 3);
    ASSERT_EQ(saved.get("Closed")->size(), 1u);
    EXPECT_EQ(saved.get("Closed")->at(0)->asInteger(), 1);
    // Closing hides B, C and the closing entry, positions 2 to 4. The opening entry at 1 stays, so
    // the group can still be seen and opened.
    EXPECT_EQ(g.shown(*sel), (std::vector<int64_t>{0, 1, 5}));
    // The closed group around the choice shows the blue dot; pressing it opens the group.
    EXPECT_EQ(sel->groupsAroundSelection(), std::set<int64_t>{g.group->serialNumber()});
    sel->pressedTheBlueButton();
    EXPECT_EQ(g.shown(*sel), (std::vector<int64_t>{0, 1, 2, 3, 4, 5}));

    auto again = std::make_shared<KRGraphSelectorController>();
    g.owner->connectWithName(again, "Again");
    // Reading takes two steps: the list is set first, then establishDependencyConnections turns
    // the stored position into a graph.
    again->setFromPropertyList(saved);
    again->establishDependencyConnections();
    EXPECT_EQ(again->selectedGraph(), c);
    // The list was saved while the group was closed, and the blue button has since opened it only
    // in the first setting. Open and closed therefore belong to each setting's own strip, not to
    // the document's group.
    EXPECT_FALSE(again->groupShouldBeOpen(g.group->serialNumber()));

    // Reordering keeps the graph and changes the saved position.
    g.doc->moveGraph(0, 5);
    // Moving A from position 0 to the end shifts C from 3 to 2. The setting holds on to the graph
    // itself and works out its position when saving.
    EXPECT_EQ(sel->selectedGraph(), c);
    EXPECT_EQ(sel->propertyList(platform::PropertyList()).get("Selected")->asInteger(), 2);
}

TEST_F(Fixture, TheGraphSettingRefusesCyclesMarkersAndForgetsARemovedGraph) {
    GroupedGraphs g;
    auto sel = std::make_shared<KRGraphSelectorController>();
    g.owner->connectWithName(sel, "Which Graph");
    // Graph A shows what the owner draws: choosing it would show itself.
    g.graph(0)->connectAsSupplier(g.owner.get());
    // Clears the beep count, so that the one beep expected below can only come from this refusal.
    platform::Application::resetForTesting();
    EXPECT_FALSE(sel->clickedOnGraph(g.graph(0)));
    EXPECT_EQ(platform::Application::beepCount(), 1);
    EXPECT_EQ(sel->selectedGraph(), nullptr);
    // Takes the artificial dependency away again, so the cases below are judged on their positions
    // and not on a cycle.
    g.graph(0)->disconnectAsSupplier(g.owner.get());

    // Positions 1 and 4 are the opening and closing entries of the group. Position 40 lies beyond
    // the document's six entries, so nothing is found there at all.
    struct Case {
        int64_t stored;
        const char* report;
    } cases[] = {{1, "Not a drawing - KRGraphGroupOpen"}, {4, "Not a drawing - KRGraphGroupClose"},
                 {40, "Can't connect to graph"}};
    for (const Case& k : cases) {
        // Emptied for each case, so a report left by the case before cannot satisfy this one.
        app_test::clearMessages();
        // A bare integer is read as a position as well, besides the dictionary with "Selected"
        // used above.
        sel->setFromPropertyList(platform::PropertyList::integer(k.stored));
        sel->establishDependencyConnections();
        EXPECT_EQ(sel->selectedGraph(), nullptr) << k.stored;
        // Without a chosen graph the position reads -1, as 0 is the valid position of A.
        EXPECT_EQ(sel->whichGraphSelected(), -1) << k.stored;
        EXPECT_TRUE(app_test::received(k.report)) << k.stored;
    }

    EXPECT_TRUE(sel->clickedOnGraph(g.graph(5)));
    // Removing D clears the choice, and undoing the removal brings back both the graph and the
    // choice of it. The test does not choose D again.
    g.doc->closeGraph(g.doc->graphNumber(5));
    EXPECT_EQ(sel->selectedGraph(), nullptr);
    g.doc->undo();
    EXPECT_EQ(sel->whichGraphSelected(), 5);
    EXPECT_EQ(sel->selectedGraph(), g.graph(5));
}

// In a strip of 100, a graph of 10 by 300 would be about 3 wide in proportion but gets 60, and one
// of 4000 by 300 would be about 1333 but gets 400: very narrow and very wide graphs are bounded. A
// height of 0 still has to give a usable width. The same 400 by 300 graph shrinks from 132 at
// depth 0 to 76 at depth 9.
TEST(KRGraphSelectorController, ThumbnailWidths) {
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
    // The group takes one entry, G, at index 3, and its graphs appear only in the submenu. D was
    // given no name and reads "untitled".
    EXPECT_EQ(titles(*popUp->menu()), (std::vector<std::string>{"Nothing", "-", "A", "G", "untitled"}));
    std::shared_ptr<platform::Menu> groupMenu = popUp->menu()->itemAtIndex(3)->submenu();
    ASSERT_TRUE(groupMenu);
    // The submenu titles carry positions: 1 is the group's opening entry, and the 3 of "Graph3"
    // further down is C.
    EXPECT_EQ(groupMenu->title(), "Group1");
    // Opened before its entries are read; the same is done for the graph's own submenu below.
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
    // Selecting does not by itself bring the menu checked here up to date, so updatePopUpMenu
    // follows before the titles are read again.
    sel->selectThisCommandRecordUndo(axis, false);
    sel->updatePopUpMenu();
    const std::vector<std::string> menu = titles(*popUp->menu());
    // Guards the range of nine titles copied next, which would run past the end of a shorter menu.
    ASSERT_GE(menu.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(menu.begin(), menu.begin() + 9),
              (std::vector<std::string>{"Nothing", "-", "A", "-", "G", "untitled", "-", "C", axis->commandName()}));
    // Index 8 is the command itself, right after its graph C at 7. The "untitled" at 5 is B, the
    // other graph of the group.
    EXPECT_EQ(popUp->indexOfSelectedItem(), 8);
    EXPECT_EQ(menu.back(), "untitled");  // D, after a separator
    // The reference names the graph and the head entry by its place.
    const platform::PropertyList copy = platform::PropertyList::dictionary({{"For a Dictionary", platform::PropertyList::boolean(true)}});
    // The 3 is the position of C in the document, and the 2 is the index the command was fetched
    // with from that graph.
    EXPECT_EQ(sel->propertyList(copy).get("Graph")->asInteger(), 3);
    EXPECT_EQ(sel->propertyList(copy).get("Location")->asInteger(), 2);
}

// ---- variables made from a variable setting's menu ----

namespace {
// Types in the order of the document's variables. Comparing two such lists notices an added, a
// removed and a reordered variable alike.
std::vector<std::string> typesOf(AmbrelDocument& doc) {
    std::vector<std::string> out;
    for (KRVariableLink* v : doc.definedObjects()) out.push_back(v->type());
    return out;
}
}  // namespace

TEST_F(Fixture, ABarsSchemeMadeFromItsMenuTakesTheColumnAndIsChosenInOneStep) {
    std::unique_ptr<AmbrelDocument> doc = AmbrelDocument::makeEmpty(false);
    // The 3 occurs twice, so a scheme with a line per row would have 4 lines and one with a line
    // per distinct value has 3.
    numbers(*doc, "c", {"3", "1", "3", "2"});
    auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    ASSERT_NE(graph, nullptr);
    auto bars = DataDrawingCommand::createNewFor<KRBarsCommand>(graph);
    graph->appendCommand(bars);
    // Location 1 is the column c, the first one added to the new document.
    bars->colorFrom().setSelectionRecordUndo(1, false);
    KRVariableSelectorController& scheme = bars->colorScheme();
    auto popUp = std::make_shared<KRVariableSelectorMenu>();
    ASSERT_TRUE(scheme.connectSelectionMenu(popUp));
    const std::vector<std::string> before = typesOf(*doc);

    // The click comes first, and the entry is then found by its title, so the test does not depend
    // on its place in the menu.
    popUp->click(platform::Event());
    const int create = popUp->menu()->indexOfItemWithTitle("Create Color Scheme");
    ASSERT_GT(create, 0);
    popUp->userSelects(create);
    auto* made = dynamic_cast<KRColorScheme*>(scheme.variable());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->numberOfLines(), 3);  // one line per distinct value of the column
    EXPECT_EQ(typesOf(*doc).size(), before.size() + 1);
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Variable Change");

    doc->undoManager()->undo();  // the scheme and the choice go together
    EXPECT_FALSE(scheme.somethingSelected());
    // The whole list of types is compared, not just its length, so the undo has to leave the other
    // variables as they were.
    EXPECT_EQ(typesOf(*doc), before);
    scheme.disconnectUI();
}

TEST_F(Fixture, EveryKindASettingOffersIsMadeAfterTheSelection) {
    KRDerivedVariableKinds::registerBuiltIn();
    std::unique_ptr<AmbrelDocument> doc = AmbrelDocument::makeEmpty(false);
    const struct {
        const char* kind;
        const char* type;
    } cases[] = {{"Color Scheme", "Color Scheme"}, {"Color Ramp", "Color Ramp"}, {"Text", "String"},
                 {"Text Menu", "String from Menu"}, {"Text Set from Column", "Text Set from Column"}};
    // The name of a kind and the type of the variable made can differ: "Text" makes a "String" and
    // "Text Menu" a "String from Menu". Each new variable also has to be the last of the document.
    for (const auto& c : cases) {
        KRVariableLink* made = doc->addNewSchemeOfTypeToEnd(c.kind);
        ASSERT_NE(made, nullptr) << c.kind;
        EXPECT_EQ(made->type(), c.type);
        EXPECT_EQ(doc->definedObjects().back(), made);
    }
    // A kind that cannot be made gives null, so callers have to check the result.
    EXPECT_EQ(doc->addNewSchemeOfTypeToEnd("Marker Table"), nullptr);
}

TEST_F(Fixture, AMaskLinesTextSetIsNamedMatchAndFilledOnlyFromATextColumn) {
    KRDerivedVariableKinds::registerBuiltIn();
    // The alert's state is static and would otherwise carry over from another test, spoiling the
    // check that none is shown.
    KRFloatingAlert::resetForTesting();
    std::unique_ptr<AmbrelDocument> doc = AmbrelDocument::makeEmpty(false);
    numbers(*doc, "n", {"1", "2"});
    texts(*doc, "t", {"b", "a", "b"});
    auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
    auto points = std::dynamic_pointer_cast<KRPointsCommand>(graph->addCommandWithType("points"));
    ASSERT_NE(points, nullptr);
    // Relies on a new points command having a mask line already; front() of an empty list would be
    // undefined.
    auto* line = dynamic_cast<KRMaskInputControllerSingleEntry*>(points->mask()->maskEntries().front());
    ASSERT_NE(line, nullptr);
    auto popUp = std::make_shared<KRVariableSelectorMenu>();
    line->setVariable().connectSelectionMenu(popUp);
    // Each call goes through the menu anew and returns the variable then chosen in the mask line,
    // or null if it is of another type.
    auto create = [&] {
        popUp->click(platform::Event());
        popUp->userSelects(popUp->menu()->indexOfItemWithTitle("Create Text Set from Column"));
        return dynamic_cast<KRTextSetFromColumn*>(line->setVariable().variable());
    };

    // Text columns are allowed before the text column is selected.
    line->maskColumn().shouldAllowStringColumns();
    line->maskColumn().setSelectionRecordUndo(2, false);  // the text column
    KRTextSetFromColumn* set = create();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->name(), "match");
    // The column holds b, a, b. The result is a set, so the repeated b counts once.
    EXPECT_EQ(set->checked(), (std::set<std::string>{"a", "b"}));  // every text of the column
    EXPECT_FALSE(KRFloatingAlert::isShown());

    line->maskColumn().setSelectionRecordUndo(1, false);  // a number column
    // The second call makes a new variable instead of refilling the first. Both are called
    // "match", so the name alone does not tell them apart.
    KRTextSetFromColumn* empty = create();
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(empty, set);
    // A number column does not prevent the variable: it is made and chosen, but stays empty, and
    // the alert tells the reason.
    EXPECT_EQ(KRFloatingAlert::text(), "The Text Set variable only works for a Text Column");
    EXPECT_EQ(empty->name(), "match");
    EXPECT_TRUE(empty->checked().empty());
    line->setVariable().disconnectUI();
}

// A command that crops with another of its graph keeps pointing at its own
// graph's command through a duplication of the graph (the copy points at the
// copy), its undo, and a save and read of the document.
TEST_F(Fixture, ACommandReferenceFollowsItsGraphThroughCloningUndoAndSaving) {
    auto doc = AmbrelDocument::makeEmpty(false);
    auto* entry = dynamic_cast<KRGraphEntry*>(doc->graphNumber(0));
    ASSERT_TRUE(entry);
    DataDocumentDrawing* graph = entry->drawing();
    auto target = DataDrawingCommand::createNewFor<KRPointsCommand>(graph);
    auto cropped = DataDrawingCommand::createNewFor<KRLinesCommand>(graph);
    graph->appendCommand(target);
    graph->appendCommand(cropped);
    ASSERT_TRUE(cropped->cropWithSelector());
    // This way of selecting takes no flag to leave undo out, so the choice is made inside an undo
    // stream of its own, separate from the cloning below.
    doc->startingAnUndoStream();
    cropped->cropWithSelector()->selectThisCommand(target.get());
    doc->endingAnUndoStream();
    ASSERT_EQ(cropped->croppingCommand(), target.get());

    // The graph's command of a kind (one of each here).
    auto named = [](DataDocumentDrawing& g, const std::string& type) -> KRDrawingCommand* {
        // Goes by the stored type name, which need not resemble the class: the points command is
        // found as "Scatter".
        for (const auto& c : g.commandList())
            if (c->type() == type) return dynamic_cast<KRDrawingCommand*>(c.get());
        return nullptr;
    };
    KRGraphEntry* copy = doc->cloneThisGraph(entry);
    // The copy must have a drawing of its own, otherwise the checks below would compare the first
    // graph with itself.
    ASSERT_TRUE(copy && copy->drawing() && copy->drawing() != graph);
    KRDrawingCommand* copiedCropped = named(*copy->drawing(), "Lines");
    KRDrawingCommand* copiedTarget = named(*copy->drawing(), "Scatter");
    ASSERT_TRUE(copiedCropped && copiedTarget);
    // The copied reference leads to the copied points command, while the original keeps its own
    // target. A reference copied unchanged would tie the two graphs together.
    EXPECT_EQ(copiedCropped->croppingCommand(), copiedTarget);
    EXPECT_EQ(cropped->croppingCommand(), target.get());
    // One undo removes the copy only. The cropping choice, recorded earlier, has to remain.
    doc->undo();
    EXPECT_EQ(doc->numberOfGraphs(), 1);
    EXPECT_EQ(cropped->croppingCommand(), target.get());

    const std::filesystem::path path = folder / "references.ambrl";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
    auto back = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(back) << error;
    auto* readEntry = dynamic_cast<KRGraphEntry*>(back->graphNumber(0));
    ASSERT_TRUE(readEntry && readEntry->drawing());
    KRDrawingCommand* readCropped = named(*readEntry->drawing(), "Lines");
    ASSERT_TRUE(readCropped);
    // The reopened document has commands of its own, so the reference is compared with the points
    // command found in the graph just read and not with the first document's target.
    EXPECT_EQ(readCropped->croppingCommand(), named(*readEntry->drawing(), "Scatter"));
}
