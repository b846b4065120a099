// How commands enter and leave a Cartesian graph's list: by the lower-case
// names of the command language, as companions of other commands, split
// axes after their own kind, deleting by position, and copying and pasting
// the pasteboard forms of a selection.
#include <algorithm>
#include <map>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Utilities/Dependency/KRUndoStreamScope.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRCommandInputNeeds.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/KRLayoutAxis.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Commands/KRUnknownCommand.h"
#include "app/Graphs/Commands/Shared/KRPlotsCommandLink.h"
#include "app/Graphs/Commands/Shared/KRSimpleBarsLink.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Graphs/Graph/KRGraphColumnRules.h"
#include "app/Graphs/Graph/KRSeriesStyle.h"
#include "app/Model/CommandBase/KRCommandKindNames.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Opens one undo step of the document for its lifetime.
using UndoStream = KRUndoStreamScope;

const std::map<std::string, std::string>& commandNames() {
    static const std::map<std::string, std::string> names = {
        {"plot", "Plot"},
        {"plots", "Plots"},
        {"magnification", "Zoom"},
        {"fit", "Fit"},
        {"multivariate fit", "ND Fit"},
        {"multivariable fit", "ND Fit"},
        {"function", "Function"},
        {"points", "Scatter"},
        {"histogram", "Histogram"},
        {"pie", "Pie"},
        {"pivot", "Pivot"},
        {"analysis", "Pivot"},
        {"label", "Label"},
        {"bracket", "Bracket"},
        {"range", "Range"},
        {"region", "Region"},
        {"graphic", "Anchored Image"},
        {"legend", "Legend"},
        {"color ramp", "Color Ramp Legend"},
        {"custom legend", "Custom Legend"},
        {"text", "Multiple Lines"},
        {"lines", "Lines"},
        {"connection", "Connection"},
        {"bar", "Bars"},
        {"bars", "Simple Bars"},
        {"box", "Box"},
        {"stock", "Stock"},
        {"scalar field", "Scalar Field"},
        {"freehand", "Freehand"},
        {"extra axis", "Extra Axis"},
    };
    return names;
}
}  // namespace

std::optional<std::string> DataDocumentDrawingGraph::typeForCommandName(const std::string& name) {
    const auto& names = commandNames();
    auto it = names.find(name);  // exact, case included
    if (it == names.end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<DataDrawingCommand> DataDocumentDrawingGraph::addCommandWithType(const std::string& name) {
    const std::optional<std::string> type = typeForCommandName(name);
    if (!type) return nullptr;
    UndoStream stream(document());
    std::shared_ptr<DataDrawingCommand> command = KRCommandRegistry::shared().create(*type, this);
    if (!command) return nullptr;
    finishCommand(command);
    giveAxisCounts(*command);
    command->updateIfNeeded();
    return command;
}

bool DataDocumentDrawingGraph::knowsCommandType(const std::string& type) const {
    return KRCommandRegistry::shared().knows(type);
}

std::shared_ptr<DataDrawingCommand> DataDocumentDrawingGraph::newCommandOfType(const std::string& type) {
    return KRCommandRegistry::shared().create(type, this);
}

// ---- the add actions ----

namespace {

enum class Placement { AfterSelection, AfterAnchor };
enum class SetUp {
    None,
    ColumnsRuleA,
    ColumnsRuleB,
    EverySelectedColumn,
    BoxColumns,
    FitColumns,
    PivotColumns,
    RampLegend,
    PieColumns,
    FirstColumnAsData,
    FirstColumnAsValues,
    LegendOffTheData
};

struct AddAction {
    const char* type;
    Placement placement;
    SetUp setUp;
};

// The actions that add one command; the kinds a build does not have are
// left out of its menus (canAddCommandForAction).
const std::map<std::string, AddAction>& addActions() {
    using P = Placement;
    using S = SetUp;
    static const std::map<std::string, AddAction> actions = {
        {"addPlot:", {"Plot", P::AfterSelection, S::ColumnsRuleA}},
        {"addScatter:", {"Scatter", P::AfterSelection, S::ColumnsRuleA}},
        {"addPlots:", {"Plots", P::AfterSelection, S::EverySelectedColumn}},
        {"addSimpleBars:", {"Simple Bars", P::AfterSelection, S::EverySelectedColumn}},
        {"addBars:", {"Bars", P::AfterSelection, S::ColumnsRuleB}},
        {"addHistogram:", {"Histogram", P::AfterSelection, S::FirstColumnAsData}},
        {"addLines:", {"Lines", P::AfterSelection, S::FirstColumnAsValues}},
        {"addPie:", {"Pie", P::AfterSelection, S::PieColumns}},
        {"addBox:", {"Box", P::AfterSelection, S::BoxColumns}},
        {"addAnalysis:", {"Pivot", P::AfterSelection, S::PivotColumns}},
        {"addFit:", {"Fit", P::AfterSelection, S::FitColumns}},
        {"addFunction:", {"Function", P::AfterSelection, S::None}},
        {"addRange:", {"Range", P::AfterSelection, S::None}},
        {"addRegion:", {"Region", P::AfterSelection, S::None}},
        {"addZoom:", {"Zoom", P::AfterSelection, S::None}},
        {"addFreehand:", {"Freehand", P::AfterSelection, S::None}},
        {"addLabel:", {"Label", P::AfterSelection, S::None}},
        {"addBracket:", {"Bracket", P::AfterSelection, S::None}},
        {"addMultipleLines:", {"Multiple Lines", P::AfterSelection, S::None}},
        {"addConnection:", {"Connection", P::AfterSelection, S::None}},
        {"addNDFitBars:", {"ND Fit", P::AfterSelection, S::None}},
        {"addScalarField:", {"Scalar Field", P::AfterSelection, S::None}},
        {"addStock:", {"Stock", P::AfterSelection, S::None}},
        {"addAnchoredImage:", {"Anchored Image", P::AfterSelection, S::None}},
        {"addExtraAxis:", {"Extra Axis", P::AfterSelection, S::None}},
        {"addLegend:", {"Legend", P::AfterAnchor, S::LegendOffTheData}},
        {"addCustomLegend:", {"Custom Legend", P::AfterAnchor, S::LegendOffTheData}},
        {"addColorRampLegend:", {"Color Ramp Legend", P::AfterAnchor, S::RampLegend}},
        {"addTextBlock:", {"Text Block", P::AfterAnchor, S::None}},
    };
    return actions;
}

std::vector<KRSelectedColumn> selectedColumns(KRDataTableLink& table) {
    std::vector<KRSelectedColumn> selection;
    for (int64_t at : table.selectedColumnNumbers()) {
        const KRColumnLink* c = table.columnNumber(at);
        selection.push_back({at, c && c->isStringColumn(), c && c->isNumberColumn(), c && c->isRowNumberColumn()});
    }
    return selection;
}

// The pivot rule over the table's selected columns: rows, columns and values
// chosen, the columns it names deselected.
void setUpPivotColumns(DataDrawingCommand& command, KRDataTableLink& table) {
    const KRColumnChoice choice = KRGraphColumnRules::pivot(selectedColumns(table));
    command.takeStartingColumns(choice.first, choice.second, choice.third);
    for (int64_t at : choice.deselect) table.deselectColumn(at);
}

// Without a selection, the table's first two number columns (after the row
// numbers), as if they were selected.
std::vector<KRSelectedColumn> selectedOrFirstNumberColumns(KRDataTableLink& table) {
    std::vector<KRSelectedColumn> columns = selectedColumns(table);
    if (!columns.empty()) return columns;
    for (int64_t at = 0; at < table.numberOfColumns() && columns.size() < 2; ++at)
        if (const KRColumnLink* c = table.columnNumber(at); c && c->isNumberColumn() && !c->isRowNumberColumn())
            columns.push_back({at, false, true, false});
    return columns;
}

// The plot and points rule (KRGraphColumnRules::plot) over the table's
// selected columns (or its first number columns): x and y chosen, the
// columns it names deselected.
void setUpColumnsRuleA(DataDrawingCommand& command, KRDataTableLink& table) {
    const KRColumnChoice choice = KRGraphColumnRules::plot(selectedOrFirstNumberColumns(table));
    if (auto* xs = dynamic_cast<KRColumnSelectorController*>(command.objectWithName("X")))
        xs->setSelectionRecordUndo(choice.first, false);
    if (auto* ys = dynamic_cast<KRColumnSelectorController*>(command.objectWithName("Y")))
        ys->setSelectionRecordUndo(choice.second, false);
    for (int64_t at : choice.deselect) table.deselectColumn(at);
}

// The choice's two columns go to the command's two settings (none chosen
// leaves a setting as it is), and the columns it names are deselected.
void setUpTwoColumns(DataDrawingCommand& command, KRDataTableLink& table, const KRColumnChoice& choice,
                     const char* first, const char* second) {
    for (auto [setting, at] : {std::pair{first, choice.first}, std::pair{second, choice.second}}) {
        if (at == KRColumnChoice::kNone) continue;
        if (auto* selector = dynamic_cast<KRColumnSelectorController*>(command.objectWithName(setting)))
            selector->setSelectionRecordUndo(at, false);
    }
    for (int64_t at : choice.deselect) table.deselectColumn(at);
}

// Plots and bars side by side take every selected column (each kind sorts
// out which one is shared and which are rows); the table deselects them all.
void setUpEverySelectedColumn(DataDrawingCommand& command, KRDataTableLink& table) {
    const std::vector<int64_t> selected = table.selectedColumnNumbers();
    if (selected.empty()) return;
    if (auto* plots = dynamic_cast<KRPlotsCommandLink*>(&command)) {
        plots->setColumnSelection(selected);
    } else if (auto* bars = dynamic_cast<KRSimpleBarsLink*>(&command)) {
        std::vector<KRColumnLink*> columns;
        for (int64_t at : selected) columns.push_back(table.columnNumber(at));
        bars->setColumnSelection(columns);
    } else {
        return;
    }
    for (int64_t at : selected) table.deselectColumn(at);
}

// The (x, y) column numbers of a plot or points command; none for other kinds
// or a missing column.
std::optional<std::pair<int64_t, int64_t>> plottedPair(const DataDrawingCommand& command, KRDataTableLink& table) {
    if (command.type() != "Plot" && command.type() != "Scatter" && command.type() != "Fit") return std::nullopt;
    auto* xs = dynamic_cast<KRColumnSelectorController*>(command.objectWithName("X"));
    auto* ys = dynamic_cast<KRColumnSelectorController*>(command.objectWithName("Y"));
    const KRColumnLink* x = xs ? xs->selectedColumn() : nullptr;
    const KRColumnLink* y = ys ? ys->selectedColumn() : nullptr;
    const std::optional<int64_t> xAt = x ? table.locationOfColumn(x) : std::nullopt;
    const std::optional<int64_t> yAt = y ? table.locationOfColumn(y) : std::nullopt;
    if (!xAt || !yAt) return std::nullopt;
    return std::pair{*xAt, *yAt};
}

// A fit takes two selected columns as x and y. Without them it fits the
// points the user selected in the list (a plot or points command); else the
// first plotted pair of the graph no fit covers yet.
void setUpFitColumns(DataDrawingCommand& command, KRDataTableLink& table, const DataDocumentDrawing& graph,
                     const DataDrawingCommand* selectedPoints) {
    const std::vector<KRSelectedColumn> selection = selectedColumns(table);
    if (selection.size() >= 2) {
        setUpTwoColumns(command, table, KRGraphColumnRules::plot(selection), "X", "Y");
        return;
    }
    std::optional<std::pair<int64_t, int64_t>> pair;
    if (selectedPoints && selectedPoints->type() != "Fit") pair = plottedPair(*selectedPoints, table);
    if (!pair) {
        std::vector<std::pair<int64_t, int64_t>> plotted, fitted;
        for (const auto& c : graph.commandList()) {
            if (c.get() == &command) continue;
            if (std::optional<std::pair<int64_t, int64_t>> p = plottedPair(*c, table))
                (c->type() == "Fit" ? fitted : plotted).push_back(*p);
        }
        pair = KRGraphColumnRules::firstUnfittedPair(plotted, fitted, table.numberOfColumns());
    }
    if (!pair) return;
    KRColumnChoice choice;
    choice.first = pair->first;
    choice.second = pair->second;
    setUpTwoColumns(command, table, choice, "X", "Y");
}

// The first selected column the setting takes (a text column is passed
// over by a setting of numbers) becomes its column, and is deselected;
// without one the setting stays empty and the selection as it was.
void setUpFirstColumn(DataDrawingCommand& command, KRDataTableLink& table, const char* setting) {
    auto* column = dynamic_cast<KRColumnSelectorController*>(command.objectWithName(setting));
    if (!column) return;
    for (int64_t at : table.selectedColumnNumbers()) {
        const KRColumnLink* wanted = table.columnNumber(at);
        column->setSelectionRecordUndo(at, false);
        if (wanted && column->selectedColumn() == wanted) {
            table.deselectColumn(at);
            return;
        }
    }
    column->setSelectionRecordUndo(KRColumnSelectorController::kNothing, false);
}

// The selected number column gives the slices, the selected text column their names.
void setUpPieColumns(DataDrawingCommand& command, KRDataTableLink& table) {
    const KRColumnChoice choice = KRGraphColumnRules::pie(selectedColumns(table));
    if (auto* values = dynamic_cast<KRColumnSelectorController*>(command.objectWithName("Values")))
        values->setStartingSelection(choice.first);
    if (auto* names = dynamic_cast<KRColumnSelectorController*>(command.objectWithName("Name")))
        names->setStartingSelection(choice.second);
    for (int64_t at : choice.deselect) table.deselectColumn(at);
}

// A new ramp legend shows the ramp of the graph's first scalar field.
void setUpRampLegend(DataDrawingCommand& command, const DataDocumentDrawing& graph) {
    auto* selector = dynamic_cast<KRDrawingCommandSelector*>(command.objectWithName("Drawing Command"));
    if (!selector) return;
    for (const auto& c : graph.commandList())
        if (c->type() == "Scalar Field") {
            selector->selectThisCommandRecordUndo(c.get(), false);
            return;
        }
}

}  // namespace

std::vector<std::string> DataDocumentDrawingGraph::addCommandActions() {
    std::vector<std::string> names;
    for (const auto& entry : addActions()) names.push_back(entry.first);
    return names;
}

std::string DataDocumentDrawingGraph::nameOfKindAddedBy(const std::string& action) {
    auto it = addActions().find(action);
    return it == addActions().end() ? std::string() : KRNameOfCommandKind(it->second.type);
}

bool DataDocumentDrawingGraph::canAddCommandForAction(const std::string& action) const {
    if (action == kAddGroupAction) return KRCommandRegistry::shared().knows("Open");
    auto it = addActions().find(action);
    return it != addActions().end() && KRCommandRegistry::shared().knows(it->second.type);
}

std::shared_ptr<DataDrawingCommand> DataDocumentDrawingGraph::addCommandForAction(const std::string& action) {
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return nullptr;
    // A group goes around the selected commands (or, with none, at the end).
    if (action == kAddGroupAction) return addCollapserAround(selectedCommandsInListOrder());
    auto it = addActions().find(action);
    if (it == addActions().end()) return nullptr;
    const AddAction& a = it->second;
    if (!KRCommandRegistry::shared().knows(a.type)) return nullptr;
    const DataDrawingCommand* anchor = selectedCommand();
    KRDataTableLink* table = doc ? doc->table() : nullptr;
    // The columns the user selected are read first: placing the command
    // clears the document's selections. Without a selection in the table,
    // those chosen in the column list are taken by the same rules.
    std::vector<int64_t> selection = table ? table->selectedColumnNumbers() : std::vector<int64_t>{};
    const bool fromColumnList = table && selection.empty();
    if (fromColumnList) selection = table->columnNumbersSelectedInList();
    UndoStream stream(doc);
    std::shared_ptr<DataDrawingCommand> command = KRCommandRegistry::shared().create(a.type, this);
    if (!command) return nullptr;
    if (a.placement == Placement::AfterSelection)
        finishCommandAndPlaceAfterSelection(command, anchor);
    else
        finishCommandAndPutAfterCommand(command, anchor);
    giveAxisCounts(*command);
    const bool takesColumns = a.setUp != SetUp::None && a.setUp != SetUp::RampLegend &&
                              a.setUp != SetUp::LegendOffTheData;
    // The set-up takes its columns and deselects those it names; the others stay selected.
    if (table && takesColumns) table->selectColumnNumbers(selection);
    if (a.setUp == SetUp::ColumnsRuleA && table) setUpColumnsRuleA(*command, *table);
    if (a.setUp == SetUp::ColumnsRuleB && table)
        setUpTwoColumns(*command, *table, KRGraphColumnRules::bars(selectedColumns(*table)), "Position", "Values");
    if (a.setUp == SetUp::EverySelectedColumn && table) setUpEverySelectedColumn(*command, *table);
    if (a.setUp == SetUp::BoxColumns && table)
        setUpTwoColumns(*command, *table, KRGraphColumnRules::box(selectedColumns(*table)), "Values", "Locations");
    if (a.setUp == SetUp::FitColumns && table) setUpFitColumns(*command, *table, *this, anchor);
    if (a.setUp == SetUp::PivotColumns && table) setUpPivotColumns(*command, *table);
    if (a.setUp == SetUp::PieColumns && table) setUpPieColumns(*command, *table);
    if (a.setUp == SetUp::FirstColumnAsData && table) setUpFirstColumn(*command, *table, "Data");
    if (a.setUp == SetUp::FirstColumnAsValues && table) setUpFirstColumn(*command, *table, "Values");
    // The rules work on the table's selection: what they left of the
    // column list's stays chosen there, and not in the table.
    if (fromColumnList && takesColumns) {
        table->selectColumnNumbersInList(table->selectedColumnNumbers());
        table->selectColumnNumbers({});
    }
    command->adaptToGraph(*this);
    KRSeriesStyle::styleNewSeries(*command, *this);
    if (a.setUp == SetUp::RampLegend) setUpRampLegend(*command, *this);
    command->updateIfNeeded();
    command->setMissingInput(KRMissingInputOf(*command));
    if (a.setUp == SetUp::LegendOffTheData) placeNewLegendOffTheData(*command);
    if (doc)
        if (platform::UndoManager* undo = doc->undoManager())
            undo->setActionName("Add " + KRNameOfCommandKind(a.type));
    return command;
}

// ---- companions ----

namespace {
std::shared_ptr<DataDrawingCommand> makeCompanion(DataDocumentDrawingGraph& graph, const std::string& type,
                                                  const DataDrawingCommand* anchor, bool after,
                                                  std::optional<int64_t>& at) {
    const bool accepted = type == "Multiple Lines" || type == "Anchored Image" ||
                          (after && (type == "Label" || type == "Color Ramp Legend"));
    at = graph.numberOfCommand(anchor);
    if (!accepted || !at) return nullptr;
    if (std::shared_ptr<DataDrawingCommand> command = KRCommandRegistry::shared().create(type, &graph)) return command;
    // A kind this version cannot draw yet: a placeholder of that type, which
    // keeps the list it is given and writes it back.
    std::shared_ptr<DataDrawingCommand> placeholder = DataDrawingCommand::createNewFor<KRUnknownCommand>(&graph);
    platform::PropertyList list = platform::PropertyList::dictionary();
    list.set("Type", platform::PropertyList::string(type));
    placeholder->fillFromPropertyListDataFile(list, nullptr);
    return placeholder;
}
}  // namespace

std::shared_ptr<DataDrawingCommand> DataDocumentDrawingGraph::insertCommandAfterDrawingCommand(
    const std::string& type, const DataDrawingCommand* anchor) {
    std::optional<int64_t> at;
    std::shared_ptr<DataDrawingCommand> command = makeCompanion(*this, type, anchor, true, at);
    if (!command) return nullptr;
    command->updateAllColumnMenus();
    command->updateDrawingCommandMenus();
    insertCommandAtIndexRecordUndo(command, *at + 1);
    command->establishDependencyConnections();
    giveAxisCounts(*command);
    command->resetViewsAndValidity();
    return command;
}

std::shared_ptr<DataDrawingCommand> DataDocumentDrawingGraph::insertCommandBeforeDrawingCommand(
    const std::string& type, const DataDrawingCommand* anchor) {
    std::optional<int64_t> at;
    std::shared_ptr<DataDrawingCommand> command = makeCompanion(*this, type, anchor, false, at);
    if (!command) return nullptr;
    command->updateAllColumnMenus();
    command->updateDrawingCommandMenus();
    insertCommandAtIndexRecordUndo(command, *at);
    command->establishDependencyConnections();
    giveAxisCounts(*command);
    command->resetViewsAndValidity();
    return command;
}

// ---- split axes ----

void DataDocumentDrawingGraph::insertSplitAxis(const std::shared_ptr<DataDrawingCommand>& axis, bool xDirection) {
    axis->updateAllColumnMenus();
    const int64_t start = whereDrawingCommandsStart().value_or(static_cast<int64_t>(commandList().size()));
    const int64_t at = xDirection ? start - numberOfYAxisControllers() : start;
    insertCommandAtIndexRecordUndo(axis, at);
    axis->establishDependencyConnections();
    updateAxisSelectors();
    axis->updateIfNeeded();
}

std::shared_ptr<DataDrawingCommand> DataDocumentDrawingGraph::addSplitAxis(bool xDirection) {
    UndoStream stream(document());
    std::shared_ptr<DataDrawingCommand> axis = KRCommandRegistry::shared().create(xDirection ? "X Axis" : "Y Axis", this);
    auto* layout = dynamic_cast<KRLayoutAxis*>(axis.get());
    if (!layout || layout->isXAxis() != xDirection) {
        VQMessageCenter::addMessage(std::nullopt);  // no split axis kind is registered
        return nullptr;
    }
    insertSplitAxis(axis, xDirection);
    if (KRDocumentLink* doc = document()) doc->recalculateKeyViewLoop();
    updateGraphicWhenPossible();
    return axis;
}

std::shared_ptr<DataDrawingCommand> DataDocumentDrawingGraph::addSplitXAxis() { return addSplitAxis(true); }
std::shared_ptr<DataDrawingCommand> DataDocumentDrawingGraph::addSplitYAxis() { return addSplitAxis(false); }

// ---- deleting and placing ----

void DataDocumentDrawingGraph::deleteCommandNumber(int64_t index) {
    const auto& list = commandList();
    if (index < 0 || index >= static_cast<int64_t>(list.size())) return;
    DataDrawingCommand* command = list[static_cast<size_t>(index)].get();
    if (dynamic_cast<KRAxisSettings*>(command)) {
        VQMessageCenter::seriousErrorMessage("Can not delete the axis settings.  Please report");
        return;
    }
    if (index < 2) return;  // the style sheet and the canvas stay
    // Commands bound to a split axis that goes fall back to an axis that stays.
    const bool splitX = isSplitAxis(command, true), splitY = isSplitAxis(command, false);
    if (splitX || splitY) {
        const AxisRuns runs = axisRuns();
        const CommandList commands = list;
        for (size_t k = 2; k < commands.size(); ++k) {
            auto* d = dynamic_cast<KRDrawingCommand*>(commands[k].get());
            if (!d) continue;
            if (splitX) d->newNumberOfXAxisControllers(runs.nX - 1);
            if (splitY) d->newNumberOfYAxisControllers(runs.nY - 1);
        }
    }
    removeCommandAtIndexRecordUndo(index);
    if (splitX || splitY) updateAxisSelectors();
    updateGraphicWhenPossible();
}

void DataDocumentDrawingGraph::finishCommandAndPutAfterCommandWithCounts(
    const std::shared_ptr<DataDrawingCommand>& command, const DataDrawingCommand* anchor) {
    finishCommandAndPutAfterCommand(command, anchor);
    giveAxisCounts(*command);
    command->updateIfNeeded();
}

// ---- groups ----

std::shared_ptr<DataDrawingCommand> DataDocumentDrawingGraph::addCollapserAround(
    const std::vector<DataDrawingCommand*>& selection) {
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return nullptr;
    UndoStream stream(doc);
    // The selection widened to the contiguous run it spans.
    std::optional<int64_t> first, last;
    for (const DataDrawingCommand* c : selection) {
        const auto at = numberOfCommand(c);
        if (!at) continue;
        first = first ? std::min(*first, *at) : *at;
        last = last ? std::max(*last, *at) : *at;
    }
    auto opener = KRCommandRegistry::shared().create("Open", this);
    auto closer = KRCommandRegistry::shared().create("Close", this);
    if (!opener || !closer) return nullptr;
    finishCommand(opener);
    opener->setOpen(true);
    finishCommand(closer);
    if (first) {
        const int64_t b = std::max(*first, whereDrawingCommandsStart().value_or(0)), e = *last;
        if (e >= b) {
            const auto count = static_cast<int64_t>(commandList().size());
            moveCommandOldPlaceNewPlace(count - 2, b);
            moveCommandOldPlaceNewPlace(count - 1, e + 2);
        }
    }
    if (doc)
        if (platform::UndoManager* undo = doc->undoManager()) undo->setActionName("Add Group");
    return opener;
}
