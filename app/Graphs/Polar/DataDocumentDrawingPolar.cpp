// The polar graph's list: its head commands, the registry that rebuilds a
// stored list, and the action that adds a plot.
#include "app/Graphs/Polar/DataDocumentDrawingPolar.h"

#include "app/Graphs/Polar/Commands/KRAxisSettingsPolar.h"
#include "app/Graphs/Polar/Commands/KRCanvasSettingsPolar.h"
#include "app/Graphs/Polar/Commands/KRPlotCommandPolar.h"
#include "app/Graphs/Polar/Commands/KRStyleSettingsPolar.h"
#include "app/Graphs/Polar/KRPolarCommandRegistry.h"
#include "app/Graphs/Commands/KRUnknownCommand.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// Manages a polar graph's command list, whose first three places belong to style sheet, canvas
// settings and axis settings. A new graph gets these through createWithDocument, while
// createForReading leaves the list empty for fillFromPropertyList. That method turns each stored
// entry into a command through controllerForPropertyList, then updates the commands and connects
// them. Deleting respects the head commands, and addPlot appends a plot and assigns columns from
// the table's selection.
DataDocumentDrawingPolar::DataDocumentDrawingPolar() = default;
DataDocumentDrawingPolar::~DataDocumentDrawingPolar() = default;

std::shared_ptr<DataDocumentDrawingPolar> DataDocumentDrawingPolar::createWithDocument(KRDocumentLink* document) {
    auto graph = createForReading(document);
    graph->setTopCommands();
    return graph;
}

std::shared_ptr<DataDocumentDrawingPolar> DataDocumentDrawingPolar::createForReading(KRDocumentLink* document) {
    auto graph = std::make_shared<DataDocumentDrawingPolar>();
    graph->setDocument(document);
    return graph;
}

// Checks the first entry alone, because the style sheet that writes the mark stands at the head of
// the list. An empty list, or a first entry that is not a dictionary, is not polar.
bool DataDocumentDrawingPolar::isStoredPolarGraph(const platform::PropertyList& stored) {
    const platform::PropertyList commands = storedCommands(stored);
    if (!commands.isArray() || commands.size() == 0) return false;
    const platform::PropertyList& first = commands.asArray()[0];
    const platform::PropertyList* mark = first.isDictionary() ? first.get("Graph Type") : nullptr;
    return mark && mark->isString() && mark->asString() == "Polar";
}

void DataDocumentDrawingPolar::setTopCommands() {
    // The order matters: axisController expects the axis settings at index 2, and
    // isStoredPolarGraph expects the style sheet's mark in the first entry.
    appendCommand(DataDrawingCommand::createNewFor<KRStyleSettingsPolar>(this));
    appendCommand(DataDrawingCommand::createNewFor<KRCanvasSettingsPolar>(this));
    appendCommand(DataDrawingCommand::createNewFor<KRAxisSettingsPolar>(this));
    // Connections wait until all three are in the list, so that each command can find the others.
    for (const auto& c : commandList()) c->establishDependencyConnections();
}

KRAxisSettingsPolar* DataDocumentDrawingPolar::axisController() const {
    const auto& list = commandList();
    // Reports a list that is too short and returns null, so callers have to test the result. The
    // same holds when index 2 contains another type.
    if (list.size() <= 2) {
        VQMessageCenter::seriousErrorMessage("Out of bounds");
        return nullptr;
    }
    auto* axis = dynamic_cast<KRAxisSettingsPolar*>(list[2].get());
    if (!axis) VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
    return axis;
}

KRStyleSettingsPolar* DataDocumentDrawingPolar::styleSettingsCommandForPolar() const {
    // Null when the command found is not a polar style sheet; drawing then goes on without grid,
    // axis and labels.
    return dynamic_cast<KRStyleSettingsPolar*>(styleSettingsCommand());
}

KRCanvasSettingsPolar* DataDocumentDrawingPolar::canvasSettingsCommandForPolar() const {
    return dynamic_cast<KRCanvasSettingsPolar*>(canvasSettingsCommand());
}

// A null result makes fillFromPropertyList skip the entry. That happens for an entry that is not a
// dictionary, which is reported, and for one without a string under "Type", which is not.
std::shared_ptr<DataDrawingCommand> DataDocumentDrawingPolar::controllerForPropertyList(const platform::PropertyList& list,
                                                                                       VQDataStorage* file) {
    if (!list.isDictionary()) {
        VQMessageCenter::addMessage(std::nullopt);
        return nullptr;
    }
    const platform::PropertyList* type = list.get("Type");
    if (!type || !type->isString()) return nullptr;
    std::shared_ptr<DataDrawingCommand> command = KRPolarCommandRegistry::create(type->asString(), this);
    // A kind a polar graph cannot draw is kept as it was stored (its row says
    // so), lest saving the document lose it; it draws nothing.
    if (!command) command = DataDrawingCommand::createNewFor<KRUnknownCommand>(this);
    command->fillFromPropertyListDataFile(list, file);
    return command;
}

void DataDocumentDrawingPolar::fillFromPropertyList(const std::optional<platform::PropertyList>& stored,
                                                    VQDataStorage* file) {
    // Filling replaces the list, so commands from before do not mix with the stored ones.
    removeAllDrawingCommands();
    if (!stored) {
        appendCommand(DataDrawingCommand::createNewFor<KRStyleSettingsPolar>(this));
        appendCommand(DataDrawingCommand::createNewFor<KRCanvasSettingsPolar>(this));
        appendCommand(DataDrawingCommand::createNewFor<KRAxisSettingsPolar>(this));
        return;
    }
    const platform::PropertyList commands = storedCommands(*stored);
    if (commands.isArray())
        for (const auto& entry : commands.asArray())
            if (auto command = controllerForPropertyList(entry, file)) appendCommand(command);
    if (stored->isDictionary()) setAdditionalProperties(*stored);
    // A command may add a companion to the list while it brings itself up to date.
    const CommandList list = commandList();
    // The loop runs over a copy because a growing list could invalidate its iterators. A companion
    // added on the way is not visited by this loop.
    for (const auto& c : list) c->updateIfNeeded();
    // Comes after the updates so that added companions are connected too.
    establishDependencyConnections();
    setNeedToResetMask(true);
}

void DataDocumentDrawingPolar::deleteCommandNumber(int64_t index) {
    const int64_t count = static_cast<int64_t>(commandList().size());
    if (index < 0 || index >= count) return;
    // Tested by type before the position check, so an attempt on the axis settings is reported,
    // while the other head commands are refused silently below.
    if (dynamic_cast<KRAxisSettingsPolar*>(commandList()[static_cast<size_t>(index)].get())) {
        VQMessageCenter::seriousErrorMessage("Can not delete the axis settings.  Please report");
        return;
    }
    if (index < *whereDrawingCommandsStart()) return;
    // The removal can be undone, and the redraw follows once the list has changed.
    removeCommandAtIndexRecordUndo(index);
    updateGraphicWhenPossible();
}

std::shared_ptr<DataDrawingCommand> DataDocumentDrawingPolar::addPlot() {
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return nullptr;
    // Opens the undo stream that is closed at the end; a return added in between would leave it
    // open.
    if (doc) doc->startingAnUndoStream();
    auto plot = DataDrawingCommand::createNewFor<KRPlotCommandPolar>(this);
    KRDataTableLink* table = doc ? doc->table() : nullptr;
    // Read before the new command is placed: placing selects it, which ends
    // the selection in the table.
    const std::vector<int64_t> selected = table ? table->selectedColumnNumbers() : std::vector<int64_t>();
    // The plot joins the list before its columns are set.
    finishCommand(plot);
    if (table) {
        constexpr int64_t kNone = -2;
        if (!selected.empty()) {
            // The first selected column becomes theta and the second r; further ones are ignored.
            // A selection of 3, 5, 6 gives theta 3 and r 5, and column 5 is deselected. With one
            // column selected, r stays unassigned.
            const int64_t r = selected.size() > 1 ? selected[1] : kNone;
            if (r != kNone) table->deselectColumn(r);
            plot->setThetaColumnRColumn(selected[0], r);
        } else if (table->numberOfColumns() >= 2) {
            // Without a selection, column 1 is offered as theta if it holds numbers, and r is left
            // for the user to choose.
            const KRColumnLink* first = table->columnNumber(1);
            plot->setThetaColumnRColumn(first && first->isNumberColumn() ? 1 : kNone, kNone);
        }
    }
    if (doc) {
        if (platform::UndoManager* undo = doc->undoManager()) undo->setActionName("Add Plot");
        doc->endingAnUndoStream();
    }
    return plot;
}
