// A selection started in one place of the document clears the others: the
// table's columns, the definitions list, the graphs' commands and the lists
// inside commands and variables that follow the document's selection.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Graphs/Commands/Region/KRRegionCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Model/CommandBase/KRStyleSettingsSingleLine.h"
#include "app/Settings/InputControllers/KRLineListOwner.h"
#include "app/Graphs/DerivedVariables/KRDerivedVariableKinds.h"
#include "app/Graphs/DerivedVariables/KRTextSet.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;

namespace {

// Builds one document with a column, a plot command and a number variable, then offers a yes-or-no
// question for each of the three places a selection can live. The tests change the selection
// through the document or graph and read the result back through column(), definition() and
// plot().
struct Relays : Fixture {
    Relays() : doc(AmbrelDocument::makeEmpty(false)) {
        numbers(*doc, "x", {"1", "2"});
        graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
        EXPECT_NE(graph, nullptr);
        command = graph->addCommandWithType("plot");
        variable = doc->createNumberVariable("v", nullptr);
    }
    // Everything selected: the plot (a selection in the graph clears the
    // others, so it comes first), a table column, the variable.
    void selectAll() {
        graph->selectCommandWithEvent(command.get());
        doc->dataTable().selectColumnNumbers({1});
        // Selecting the entry directly on its controller leaves the column and the plot selected,
        // which the first test asserts before it runs a relay.
        doc->definedObjectsController().selectEntry(std::dynamic_pointer_cast<VQDraggableEntry>(variable->shared_from_this()));
    }
    bool column() const { return !doc->dataTable().selectedColumnIndexes().empty(); }
    bool definition() const { return doc->definedObjectsController().howManySelected() > 0; }
    bool plot() const { return graph->selectedCommand() != nullptr; }

    // Declared first, so it is destroyed last: the shared command below is released while the
    // document still exists.
    std::unique_ptr<AmbrelDocument> doc;
    // A plain pointer to the document's current graph, usable only as long as doc lives; the same
    // goes for variable.
    DataDocumentDrawingGraph* graph = nullptr;
    std::shared_ptr<DataDrawingCommand> command;
    KRVariable* variable = nullptr;
};

}  // namespace

// Runs five relays against the same starting state and compares what is left with a table. The
// relays differ: startingASelect with the definitions controller leaves only the definition, while
// selectionInside(graph) drops the column but leaves both the definition and the plot.
TEST_F(Relays, EachRelayKeepsOnlyTheSelectionWhereItStarted) {
    ASSERT_NE(command, nullptr);
    ASSERT_NE(variable, nullptr);
    // The three flags say what must still be selected after the relay, not what it clears.
    struct Case {
        const char* relay;
        bool column, definition, plot;
    };
    const Case cases[] = {
        {"definitions list starts a selection", false, true, false},
        {"column list starts a selection", true, false, false},
        {"everything except the graph", false, false, true},
        {"a selection inside the graph", false, true, true},
        {"outside the data table", true, false, false},
    };
    for (const Case& c : cases) {
        // Each relay clears something, so every round selects all three again. The assertion after
        // it makes a false flag mean "was cleared" and not "was never selected".
        selectAll();
        ASSERT_TRUE(column() && definition() && plot()) << c.relay;
        // Copied into a std::string so that == compares the characters and not the addresses. The
        // last branch takes whatever name the earlier ones don't match, so a new case needs a
        // branch of its own.
        const std::string relay = c.relay;
        if (relay == "definitions list starts a selection")
            doc->startingASelect(&doc->definedObjectsController());
        else if (relay == "column list starts a selection")
            doc->startingASelect(&doc->dataTable().columnController());
        else if (relay == "everything except the graph")
            doc->deselectEverythingExcept(graph);
        else if (relay == "a selection inside the graph")
            doc->selectionInside(graph);
        else
            doc->deselectEntriesOutsideDataTable();
        EXPECT_EQ(definition(), c.definition) << c.relay;
        EXPECT_EQ(plot(), c.plot) << c.relay;
        EXPECT_EQ(column(), c.column) << c.relay;
    }
}

namespace {

// The lists that follow the document's selection, each holding one entry.
struct Lists : Relays {
    // Makes seven list holders and records the address of each one's list. The local shared
    // pointers end with this constructor, so the recorded addresses rely on the document and the
    // graph keeping the holders alive.
    Lists() {
        auto* scheme = dynamic_cast<KRLineListOwner*>(doc->addNewSchemeOfTypeToEnd("Color Scheme"));
        auto region = std::dynamic_pointer_cast<KRRegionCommand>(graph->addCommandWithType("region"));
        auto legend = std::dynamic_pointer_cast<KRCustomLegendCommand>(graph->addCommandWithType("custom legend"));
        auto fit = std::dynamic_pointer_cast<KRMultidimensionalFitCommand>(graph->addCommandWithType("multivariate fit"));
        auto bars = std::dynamic_pointer_cast<KRSimpleBarsCommand>(graph->addCommandWithType("bars"));
        auto* text = dynamic_cast<KRLineListOwner*>(graph->addCommandWithType("text").get());
        auto* plots = dynamic_cast<KRLineListOwner*>(graph->addCommandWithType("plots").get());
        // A constructor can't use the ASSERT macros, so the failure is added by hand. Returning
        // early leaves lists empty, which the tests that assert a size of seven then stop on.
        if (!scheme || !region || !legend || !fit || !bars || !text || !plots) {
            ADD_FAILURE() << "a list holder could not be made";
            return;
        }
        // selectEveryList picks the entry at index 0, so each list needs at least one. An entry is
        // added here only where the new command starts without any.
        if (region->masks().empty()) region->addLineAfter(nullptr);
        if (legend->entryList().numberOfControllers() == 0) legend->addColorEntry();
        if (fit->rowsController().numberOfControllers() == 0) fit->addLineAfter(nullptr);
        if (bars->numberOfLines() == 0) bars->addNewBar();
        lists = {{"colour scheme", &scheme->lineList()},
                 {"region", &region->lineList()},
                 {"custom legend", &legend->entryList()},
                 {"multivariate fit", &fit->rowsController()},
                 {"simple bars", &bars->lineList()},
                 {"text", &text->lineList()},
                 {"plots", &plots->lineList()}};
    }
    // selectAll has to come first: it selects a command in the graph, and that clears these lists.
    void selectEveryList() {
        selectAll();
        for (auto& [name, list] : lists) {
            ASSERT_GT(list->numberOfControllers(), 0) << name;
            list->selectEntry(list->controllerAtIndex(0));
        }
    }
    // Names for the failure messages, paired with pointers that own nothing.
    std::vector<std::pair<std::string, VQDraggableViewsController*>> lists;
};

}  // namespace

// Each of the seven lists takes a turn as sender; after its selection the other six, the column,
// the definition and the plot must all be empty.
TEST_F(Lists, ASelectionInOneListClearsEveryOtherSelectionButItsOwn) {
    ASSERT_EQ(lists.size(), 7u);
    for (auto& [sender, senderList] : lists) {
        selectEveryList();
        // The user selects the first entry of the sender's list anew.
        senderList->deselectAll();
        // The sender was emptied just before, so the count of 1 expected next can only come from
        // this call and not from selectEveryList.
        senderList->selectionInside(senderList->controllerAtIndex(0));
        EXPECT_EQ(senderList->howManySelected(), 1) << sender << " lost its own selection";
        for (auto& [name, list] : lists) {
            if (list != senderList) {
                EXPECT_EQ(list->howManySelected(), 0) << name << " kept its selection beside " << sender;
            }
        }
        EXPECT_FALSE(column()) << sender;
        EXPECT_FALSE(definition()) << sender;
        EXPECT_FALSE(plot()) << sender;
    }
}

TEST_F(Lists, TheDocumentsRelaysAndAGraphsSelectionClearTheLists) {
    ASSERT_EQ(lists.size(), 7u);
    // The closures only store the calls; each runs later, after selectEveryList has built a fresh
    // selection for it to clear.
    const std::vector<std::pair<std::string, std::function<void()>>> relays = {
        {"deselect all", [&] { doc->deselectAll(); }},
        {"outside the data table", [&] { doc->deselectEntriesOutsideDataTable(); }},
        {"the column list starts a selection", [&] { doc->startingASelect(&doc->dataTable().columnController()); }},
        {"the definitions list starts a selection", [&] { doc->startingASelect(&doc->definedObjectsController()); }},
        {"a command selected in the graph", [&] { graph->selectCommandWithEvent(command.get()); }},
    };
    for (const auto& [relay, run] : relays) {
        selectEveryList();
        run();
        for (auto& [name, list] : lists) EXPECT_EQ(list->howManySelected(), 0) << name << " after " << relay;
    }
    // The graph keeps the command it selected; the table and the definitions let theirs go.
    selectEveryList();
    // selectAll has already selected this same command, so this also covers selecting it a second
    // time: the column and the definition must still be cleared.
    graph->selectCommandWithEvent(command.get());
    EXPECT_TRUE(plot());
    EXPECT_FALSE(column());
    EXPECT_FALSE(definition());
}

// Counts the document's listeners while a region command is added, detached and attached again.
// The region made by the fixture is already part of the starting count.
TEST_F(Lists, AListThatLeavesTheDocumentNoLongerListens) {
    const size_t before = doc->listenerCount(KRDocumentNotice::DeselectEverythingExcept);
    // A lower bound only, one listener for each of the seven lists, since other parts of the
    // document may listen for the same notice.
    EXPECT_GE(before, lists.size());
    {
        auto region = std::dynamic_pointer_cast<KRRegionCommand>(graph->addCommandWithType("region"));
        ASSERT_NE(region, nullptr);
        region->addLineAfter(nullptr);
        // Exactly one more: the new command's list listens once, and the line just added brings no
        // listener of its own.
        EXPECT_EQ(doc->listenerCount(KRDocumentNotice::DeselectEverythingExcept), before + 1);
        region->setDocument(nullptr);
        EXPECT_EQ(doc->listenerCount(KRDocumentNotice::DeselectEverythingExcept), before);
        // Attached again because the graph still holds the command after this pointer goes out of
        // scope, so the deselectAll below runs with it listening.
        region->setDocument(doc.get());
    }
    doc->deselectAll();  // a listener of a command the graph still holds
}

// The style sheet's sets, a text set's table and the graph's own command
// list take part in the one selection of the document like the other lists.
TEST_F(Lists, TheStyleSetsATextSetAndTheCommandListKeepOnlyTheirOwnSelection) {
    KRStyleSettings* style = graph->styleSettingsCommand();
    ASSERT_NE(style, nullptr);
    style->addLineAfter(nullptr);
    // Two lines after adding one, so the style settings began with a single set.
    ASSERT_EQ(style->styleLines().size(), 2u);
    // The first set: the new one is the active set, which cannot be removed.
    const KRStyleSettingsSingleLine* styleRow = style->styleLines()[0].get();
    KRDerivedVariableKinds::registerBuiltIn();
    auto* textSet = dynamic_cast<KRTextSetFromColumn*>(doc->performDefinitionAction("addTextSetFromCommand:"));
    ASSERT_NE(textSet, nullptr);
    textSet->overwriteContentFromColumn(texts(*doc, "kind", {"b", "a", "b"}).get());
    // Three cells give two entries, because the repeated "b" is counted once.
    ASSERT_EQ(textSet->entries().size(), 2u);
    graph->refreshCommandList();
    VQDraggableViewsController& commandList = graph->commandController();
    // The row is looked up after the list is refreshed and is empty if the command has no row, so
    // it is checked before the lambdas below dereference it.
    const std::optional<int64_t> plotRow = graph->numberOfCommand(command.get());
    ASSERT_TRUE(plotRow.has_value());

    // Adds the three further places to selectEveryList. The command list is emptied first and its
    // plot row selected last, so it holds just that row whatever the previous case left.
    const auto selectEverything = [&] {
        selectEveryList();
        commandList.deselectAll();
        style->selectStyleLineRows({styleRow}, false);
        textSet->selectRowsInTable({1});
        commandList.selectEntry(commandList.controllerAtIndex(*plotRow));
    };
    // The flags tell which of the three added places may keep a selection after select runs; the
    // seven lists and the column must be empty in every case.
    struct Case {
        const char* sender;
        std::function<void()> select;
        bool style, textSet, commandList;
    };
    const std::vector<Case> cases = {
        {"style sets", [&] { style->selectStyleLineRows({styleRow}, false); }, true, false, false},
        {"text set", [&] { textSet->selectRowsInTable({0, 7, 0}); }, false, true, false},
        {"command list",
         [&] {
             // The user selects the plot's row anew.
             commandList.deselectAll();
             // As with the other lists, the row is announced through selectionInside after a
             // deselectAll, so a selection found afterwards was made by this call.
             commandList.selectionInside(commandList.controllerAtIndex(*plotRow));
         },
         false, false, true},
        {"definitions list", [&] { doc->startingASelect(&doc->definedObjectsController()); }, false, false, false},
    };
    for (const Case& c : cases) {
        selectEverything();
        c.select();
        EXPECT_EQ(!style->selectedStyleLines().empty(), c.style) << c.sender;
        EXPECT_EQ(!textSet->selectedRows().empty(), c.textSet) << c.sender;
        EXPECT_EQ(commandList.howManySelected() > 0, c.commandList) << c.sender;
        for (auto& [name, list] : lists) EXPECT_EQ(list->howManySelected(), 0) << name << " beside " << c.sender;
        // The definitions are not checked here, since the last case starts from their own list and
        // the first test shows that such a start keeps them selected.
        EXPECT_FALSE(column()) << c.sender;
    }
    // Rows outside the entries are passed over; the kept rows are what the buttons act on.
    textSet->selectRowsInTable({0, 7, 0});
    // With two entries the valid rows are 0 and 1: 7 is dropped and the second 0 adds nothing,
    // which leaves {0}.
    EXPECT_EQ(textSet->selectedRows(), std::vector<int64_t>{0});
    ASSERT_EQ(textSet->checked(), (std::set<std::string>{"a", "b"}));
    textSet->removeChecks();
    // Only the selected row loses its check. Row 0 is "a", although "b" comes first in the column,
    // so "b" stays checked.
    EXPECT_EQ(textSet->checked(), std::set<std::string>{"b"});
    // A set that goes leaves the selection.
    style->selectStyleLineRows({styleRow}, false);
    // The row is held as a pointer to const, which is enough for selecting it; removeLine needs a
    // mutable one, hence the cast.
    style->removeLine(const_cast<KRStyleSettingsSingleLine*>(styleRow));
    EXPECT_TRUE(style->selectedStyleLines().empty());
}
