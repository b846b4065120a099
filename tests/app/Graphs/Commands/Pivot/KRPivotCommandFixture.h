/*
 * Gives a test a document with a data table, one graph and one pivot command made by the registry,
 * with short helpers to drive them. Columns go to the end of the table, and the position that
 * comes back is what choose hands to a selector. Choosing a column or a menu entry does not itself
 * rebuild the results, so a test calls update before it reads cells. The table and document
 * subclasses let a test show new columns in a view and count the openings of the definitions
 * panel.
 */
#pragma once
// A pivot command in a graph of a document with a data table, and the
// columns its tests place there.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"
#include "app/Graphs/Commands/Pivot/KRPivotOrder.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/View.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "tests/app/Graphs/Commands/Support/DataTableFixture.h"
#include "tests/app/Graphs/Commands/Pivot/KRPivotTestSupport.h"

namespace pivot_test {

using Strings = std::vector<std::string>;
using Doubles = std::vector<double>;

// A table that shows each column the command adds at once in a view, as
// the definitions panel shows it, when it is given one.
class ShownTable : public DataDocumentTable {
public:
    using DataDocumentTable::DataDocumentTable;
    AmbrelColumn* appendColumnFromCommand(KRCommandLink& command, const std::string& name) override {
        AmbrelColumn* column = DataDocumentTable::appendColumnFromCommand(command, name);
        // Without a column or a content view nothing is shown, and the base class's result is
        // passed on as it came.
        if (column && content) content->addSubview(column->containingListView());
        return column;
    }
    std::shared_ptr<platform::View> content;
};

// A document whose definitions list holds the variables a test puts there,
// and that counts the openings of its definitions panel.
class PivotDocument : public graph_test::GraphDocument {
public:
    PivotDocument() : dataTable(this) {}
    // The graphs go first, while the table still exists: dataTable is a member of this class and
    // is destroyed before the members of the base class, so graphs left to the base destructor
    // would outlive it.
    ~PivotDocument() override {
        graphs.clear();
        dataTable.setDocument(nullptr);
    }
    KRDataTableLink* table() override { return &dataTable; }
    void sendNotice(KRDocumentNotice notice, const std::function<void(KRDocumentListener&)>& send) override {
        // A copy of the list, so a listener that joins or leaves during the notice does not
        // disturb the loop.
        auto list = listeners[notice];
        for (auto* l : list) send(*l);
    }
    std::vector<KRVariableLink*> definedObjects() override { return variables; }
    void openParameterDrawer() override { ++drawerOpened; }
    ShownTable dataTable;
    // Plain pointers, not owned: a test keeps its variables alive for as long as the document may
    // hand them out.
    std::vector<KRVariableLink*> variables;
    int drawerOpened = 0;
};

struct PivotFixture : ::testing::Test {
    // State shared between tests is reset before the graph and the command exist. The connections
    // come last, when the command is already in its graph.
    PivotFixture() {
        app_test::clearMessages();
        KRDependencyBase::resetForTesting();
        KRDependencyBase::setShouldExpectChanges(true);
        platform::RunLoop::main().drain();
        graph = doc.addGraph();
        command = std::dynamic_pointer_cast<KRPivotCommand>(KRCommandRegistry::shared().create("Pivot", graph.get()));
        graph->appendCommand(command);
        command->establishDependencyConnections();
    }
    // Drains before the members are destroyed, so work still queued finds the document, the graph
    // and the command alive.
    ~PivotFixture() override { platform::RunLoop::main().drain(); }

    int64_t place(const std::shared_ptr<AmbrelColumn>& c, const std::string& name) {
        c->setName(name);
        // Read before the insertion, so it is the index of the new last column: with two columns
        // in the table the third gets 2.
        const int64_t position = doc.dataTable.numberOfColumns();
        doc.dataTable.addDataColumnAtLocation(c, position);
        return position;
    }
    int64_t texts(const std::string& name, const Strings& cells) {
        return place(KRDataColumnString::createFromListForDocument(cells, &doc), name);
    }
    int64_t numbers(const std::string& name, const Doubles& cells) {
        Strings list;
        // NaN becomes an empty text, which is how a test writes an empty number cell.
        for (double v : cells) list.push_back(std::isnan(v) ? std::string() : command_test::exact(v));
        return place(KRDataColumnSpecified::createFromListForDocument(list, &doc), name);
    }
    void choose(KRColumnSelectorController& selector, int64_t position) { selector.setSelectionRecordUndo(position, false); }
    void menu(const std::string& key, int32_t tag) {
        // The key must name a setting of this kind, because the result of the cast is used
        // unchecked.
        dynamic_cast<KRMenuInputController*>(command->setting(key))->setTagRecordUndo(tag, false);
    }
    void order(const std::string& key, const std::string& entry) {
        dynamic_cast<KRDynamicMenuInputController*>(command->setting(key))->setWhichEntryIsSelectedForUndo(entry);
    }
    void update() { command->updateCacheXLinearYLinear(true, true); }
    // One number per cell, the row groups of the first column group first: row r of column c is at
    // r + c * (number of row groups).
    Doubles cells() { return values(command->valueCache()); }

    // Declared first and so destroyed last, after the command and the graph that belong to it.
    PivotDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph;
    std::shared_ptr<KRPivotCommand> command;
};

}  // namespace pivot_test
