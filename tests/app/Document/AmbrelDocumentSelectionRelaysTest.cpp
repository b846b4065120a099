// A selection started in one place of the document clears the others: the
// table's columns, the definitions list and the graphs' commands.
#include <memory>

#include "app/DataTable/DataDocumentTable.h"
#include "app/DrawCenters/Graph/DataDocumentDrawingGraph.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;

namespace {

// Each case selects one thing in the table, in the definitions list and in the graph, then calls
// one of the document's relays and checks which of the three selections are left. The fixture
// builds a document with a two-row column x, a plot command and a variable v, and its three
// predicates read the selection back from the document and the graph instead of remembering it.
// The cases share one document, so selectAll has to restore the full selection before each relay.
struct Relays : Fixture {
    Relays() : doc(AmbrelDocument::makeEmpty(false)) {
        numbers(*doc, "x", {"1", "2"});
        graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
        EXPECT_NE(graph, nullptr);
        command = graph->addCommandWithType("plot");
        variable = doc->createNumberVariable("v", nullptr);
    }
    // Everything selected: a table column, the variable, the plot.
    void selectAll() {
        doc->dataTable().selectColumnNumbers({1});
        doc->definedObjectsController().selectEntry(std::dynamic_pointer_cast<VQDraggableEntry>(variable->shared_from_this()));
        graph->selectCommandWithEvent(command.get());
    }
    bool column() const { return !doc->dataTable().selectedColumnIndexes().empty(); }
    bool definition() const { return doc->definedObjectsController().howManySelected() > 0; }
    bool plot() const { return graph->selectedCommand() != nullptr; }

    std::unique_ptr<AmbrelDocument> doc;
    DataDocumentDrawingGraph* graph = nullptr;
    std::shared_ptr<DataDrawingCommand> command;
    KRVariable* variable = nullptr;
};

}  // namespace

TEST_F(Relays, EachRelayKeepsOnlyTheSelectionWhereItStarted) {
    ASSERT_NE(command, nullptr);
    ASSERT_NE(variable, nullptr);
    struct Case {
        const char* relay;
        bool column, definition, plot;
    };
    // The flags say what must still be selected afterwards: a selection inside the graph clears
    // the column but leaves the definition and the plot.
    const Case cases[] = {
        {"definitions list starts a selection", false, true, false},
        {"column list starts a selection", true, false, false},
        {"everything except the graph", false, false, true},
        {"a selection inside the graph", false, true, true},
        {"outside the data table", true, false, false},
    };
    for (const Case& c : cases) {
        selectAll();
        // Without this check a flag expected to be false would pass even if nothing had been
        // selected beforehand.
        ASSERT_TRUE(column() && definition() && plot()) << c.relay;
        // Copied into a std::string so that == compares the characters and not the addresses of
        // two literals.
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
