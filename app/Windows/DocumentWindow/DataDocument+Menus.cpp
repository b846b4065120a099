// Menu validation: which items of the document window are enabled, and the
// titles and check marks that follow the document's state. Conditions that
// cannot be evaluated (no current graph, no table view) disable the item.
#include <algorithm>
#include <set>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Polar/DataDocumentDrawingPolar.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Menu.h"

namespace {

using Columns = std::vector<AmbrelColumn*>;

// A cast of a null pointer gives null, so a null column answers false to every test built on this
// one. A column whose class derives from Kind counts as that kind too.
template <class Kind>
bool is(const AmbrelColumn* c) {
    return dynamic_cast<const Kind*>(c) != nullptr;
}
// The number test casts to KRDataColumnSpecified, while KRDataColumnNumber is what isRowNumber
// looks for. Swapping the two by their names would offer number actions on the row-number column.
bool isNumber(const AmbrelColumn* c) { return is<KRDataColumnSpecified>(c); }
bool isText(const AmbrelColumn* c) { return is<KRDataColumnString>(c); }
bool isDate(const AmbrelColumn* c) { return is<KRDataColumnDate>(c); }
bool isRowNumber(const AmbrelColumn* c) { return is<KRDataColumnNumber>(c); }
bool isNumberDateOrText(const AmbrelColumn* c) { return isNumber(c) || isDate(c) || isText(c); }

// Answers false for an empty list, so a caller with nothing selected gets a disabled item.
template <class Test>
bool any(const Columns& columns, Test test) {
    return std::any_of(columns.begin(), columns.end(), test);
}
// Answers true for an empty list. The callers therefore test for a minimum number of columns
// before they ask, otherwise an item would be enabled with no column to work on.
template <class Test>
bool every(const Columns& columns, Test test) {
    return std::all_of(columns.begin(), columns.end(), test);
}

// Keeps the order of the positions and drops those outside the table: with three columns,
// positions 0, 2 and 7 give the columns at 0 and 2. The result can thus be shorter than the list
// of positions, so compare sizes with care.
Columns columnsAt(DataDocumentTable& table, const std::vector<int64_t>& positions) {
    const Columns all = table.allColumns();
    Columns out;
    for (int64_t p : positions)
        if (p >= 0 && p < int64_t(all.size())) out.push_back(all[size_t(p)]);
    return out;
}

// One of the types being present is enough. Only the kinds on offer are asked for; the contents
// are not examined here.
bool pasteboardHolds(const std::vector<std::string>& types) {
    return platform::Pasteboard::generalPasteboard()->availableTypeFromArray(types).has_value();
}

// Actions listed here are answered before the current graph, the table or the selection is looked
// at. An action that depends on any of these must not be added, or its own condition further down
// is never reached.
const std::set<std::string>& alwaysEnabled() {
    static const std::set<std::string> actions{
        "setAllCMYK:", "setAllRGB:", "setAllGrayscale:", "addTextLabelAtPoint:", "changeAllFonts:",
        "copySingleContent:", "doNotCrop:", "splitDefinitionsPanel:", "addNewGraph:", "addNewCompositionGraph:",
        "addNewPolarGraph:", "showScratch:", "addDataColumn:", "addExpressionColumn:",
        "addExpressionStringColumn:", "addDateColumn:", "addStringColumn:", "addNumberColumn:", "addBinaryColumn:",
        "addDivider:", "addMapTextColumn:", "addCategoryInterpolationColumn:", "addPlotActionColumn:",
        "addDataColumnCollapser:", "addDataColumnQXBinFile:", "addDataColumnConnectToJSON:",
        "addDataColumnConnectToQXTable:", "addDataColumnConnectToJSONFolder:"};
    return actions;
}

// Membership settles that the current graph gives the answer: an action in this set never gets as
// far as the table and window checks. For a Cartesian graph, canAddCommandForAction must accept it
// as well.
const std::set<std::string>& addCommandActions() {
    static const std::set<std::string> actions{
        "addPlot:", "addPlots:", "addZoom:", "addHistogram:", "addFunction:", "addRange:", "addRegion:",
        "addFreehand:", "addAnalysis:", "addScatter:", "addLabel:", "addBracket:", "addMultipleLines:",
        "addLines:", "addPie:", "addConnection:", "addBars:", "addSimpleBars:", "addNDFitBars:",
        "addScalarField:", "addBox:", "addStock:", "addAnchoredImage:", "addCollapser:", "addLegend:",
        "addColorRampLegend:", "addCustomLegend:", "addExtraAxis:", "addFit:", "addTextBlock:", "addXAxis:",
        "addYAxis:", "addColorLegend:"};
    return actions;
}

}  // namespace

// In full-screen mode the setting for that mode decides; otherwise the table counts as visible
// while it sits in the window's view tree. Outside full-screen mode both the table view and the
// window must exist, as neither is checked for null.
bool DataDocument::dataTableIsVisible() const {
    if (inFullScreenMode_) return fullScreenShowData();
    return table_->isDescendantOf(window_->contentView().get());
}

bool DataDocument::definitionsVisible() const {
    if (inFullScreenMode_) return fullScreenShowDefinitions();
    return leftPanelInWindow();
}

// A selection in the table's rows or columns, among the definitions or among the graph's commands
// is enough. Whether the area holding it is shown plays no part, and without a current graph the
// last source simply adds nothing.
bool DataDocument::somethingSelected() {
    DataDocumentTable& table = document_.dataTable();
    DataDocumentDrawing* graph = document_.currentGraph();
    return table.numberOfSelectedRows() > 0 || !table.selectedColumnIndexes().empty() ||
           document_.definedObjectsController().howManySelected() > 0 ||
           (graph && graph->commandController().howManySelected() > 0);
}

// Runs through the checks from the graph list down to the window, and the first one that knows the
// action decides. A returned value is final; an empty result means that no check knew the action,
// which the toolbar's responder treats as disabled. Asking can also change the item's title, state
// or submenu, so the call is not a pure query.
std::optional<bool> DataDocument::validateMenuItem(platform::MenuItem& item) {
    const std::string& action = item.action();
    // The condition tests whether there is an answer, not what it is: an answer of false also ends
    // the search here.
    if (std::optional<bool> answer = validateGraphListItem(action)) return answer;
    if (alwaysEnabled().count(action)) return true;
    // Known actions that stay disabled. Answering false here differs from falling through, which
    // would end in an empty result.
    if (action == "changeFont:" || action == "changeFontColor:" || action == "changeLineColor:" ||
        action == "changeFillColor:")
        return false;
    DataDocumentDrawing* graph = document_.currentGraph();
    if (addCommandActions().count(action)) {
        // Every add action goes to a Cartesian graph; a polar one takes only plots;
        // no graph provides a colour legend.
        if (!graph || action == "addColorLegend:") return false;
        // A polar graph is answered completely here, so "addPlot:" is enabled and "addPlots:" is
        // not, without asking canAddCommandForAction.
        if (dynamic_cast<DataDocumentDrawingPolar*>(graph)) return action == "addPlot:";
        auto* cartesian = dynamic_cast<DataDocumentDrawingGraph*>(graph);
        // A graph that is neither polar nor Cartesian leaves the cast null and disables the item.
        return cartesian && cartesian->canAddCommandForAction(action);
    }
    if (action == "togglePrepForFullscreen:") {
        item.setState(inFullScreenMode_ ? 1 : 0);
        return true;
    }
    // The title names what choosing the item will do. It follows the side panel itself, not
    // definitionsVisible, which would give the full-screen setting instead.
    if (action == "toggleDefinitionDrawer:") {
        item.setTitle(leftPanelInWindow() ? "Hide Data Side Panel" : "Show Data Side Panel");
        return true;
    }
    if (action == "toggleSeparateGraphWindow:") {
        // Returns before the state is set, so during full-screen mode the item keeps the check
        // mark it had.
        if (inFullScreenMode_) return false;
        item.setState(putGraphInSeparateWindow_ ? 1 : 0);
        return true;
    }
    if (action == "selectPresentationMode:") return !inFullScreenMode_ && screens_ >= 2;
    if (action == "selectNextGraph:") return document_.canSelectNextGraph();
    if (action == "selectPreviousGraph:") return document_.canSelectPreviousGraph();
    if (action == "paste:")
        return pasteboardHolds({DataDocumentTable::kColumnDataType, "MBCommandClipboard-Command",
                                AmbrelDocument::kGraphClipboardType,
                                "MBParameterClipboard", "QXDataColumns", KRDrawingView::kFileNamesType,
                                KRDrawingView::kGraphicType, KRDrawingView::kTIFFType, "Apple PNG pasteboard type",
                                KRDrawingView::kPDFType, DataDocumentTable::kTabularTextType,
                                platform::Pasteboard::kStringType});
    if (action == "copy:" || action == "cut:") return somethingSelected();
    if (action == "delete:") return !document_.isReadOnly() && somethingSelected();
    if (action == "deleteSelection:") {
        // Only the one selected command is put to canDeleteSelection. If the graph refuses it
        // while a parameter is also selected, the item stays enabled and reads "Remove Parameter";
        // if both can go, the command gives the title.
        const bool commands = graph && graph->commandController().howManySelected() > 0 &&
                              graph->canDeleteSelection({graph->selectedCommand()});
        const bool definitions = document_.definedObjectsController().howManySelected() > 0;
        item.setTitle(commands ? "Remove Command" : definitions ? "Remove Parameter" : "Remove Selected Entry");
        return commands || definitions;
    }
    // The graph answers for the actions on its selected commands and its view's copies.
    if (action == "hideSelection:" || action == "unHideSelection:" || action == "excludeSelection:" ||
        action == "unExcludeSelection:" || action == "hideAdditionalSettings:" ||
        action == "showAdditionalSettings:" || action == "copyFigure:" || action == "copyPDFOnly:" ||
        action == "copyTIFFOnly:" || action == "copyOpaqueTIFFOnly:")
        return graph && graph->validateMenuAction(action);
    // Selected columns and definitions count only while their area is shown; the graph's selected
    // commands count without such a test.
    if (action == "group:") {
        return (dataTableIsVisible() && !document_.dataTable().selectedColumnIndexes().empty()) ||
               (definitionsVisible() && document_.definedObjectsController().howManySelected() > 0) ||
               (graph && graph->commandController().howManySelected() > 0);
    }
    if (std::optional<bool> answer = validateTableItem(action, item)) return answer;
    return validateWindowItem(action, item);
}

// Returns an empty result for actions that are not the table's, so validateWindowItem is asked
// next. The selection and column lists are gathered up front and shared by the conditions below.
std::optional<bool> DataDocument::validateTableItem(const std::string& action, platform::MenuItem& item) {
    DataDocumentTable& table = document_.dataTable();
    const bool visible = dataTableIsVisible();
    const std::vector<int64_t> selectedIndexes = table.selectedColumnIndexes();
    const Columns selected = columnsAt(table, selectedIndexes);
    const Columns displayed = columnsAt(table, table.displayedColumnIndexesExceptRowNumber());
    const int64_t rows = table.numberOfSelectedRows();
    const bool columns = !selected.empty();
    if (action == "exportData:") {
        // Selected columns take precedence over the displayed ones. The same choice gives the
        // title when no rows are selected.
        const Columns& exported = columns ? selected : displayed;
        if (exported.empty()) {
            item.setTitle("Export Data (No Column Visible)");
            return false;
        }
        const int64_t shown = table.maximumRowNumberDisplayed();
        if (shown == 0) {
            item.setTitle("Export Data (Empty Table)");
            return false;
        }
        if (rows == 0) {
            item.setTitle(columns ? "Export Data (Selected Columns Only) ..." : "Export Data (All Visible Columns) ...");
            return true;
        }
        // The smallest selected row decides whether any of them holds data. With 10 rows shown, a
        // selection of 8 and 12 passes because 8 is below 10, while 12 and 15 leave nothing to
        // export. The list must not be empty when its minimum is read, which the earlier return
        // for zero rows is there to ensure.
        const auto selectedRows = table.selectedRows();
        if (*std::min_element(selectedRows.begin(), selectedRows.end()) < shown) {
            item.setTitle("Export Data (Selected Rows Only) ...");
            return true;
        }
        item.setTitle("Export Data (Nothing in Selected Rows)");
        return false;
    }
    if (action == "importFilePortion:" || action == "importFile:" || action == "importExcelSheet:" ||
        action == "importSpecial:" || action == "editData:")
        return visible;
    if (action == "pasteSpecial:") {
        const bool text = pasteboardHolds({DataDocumentTable::kTabularTextType, platform::Pasteboard::kStringType});
        // The title gives the first reason that disables the item, so a hidden table is reported
        // before a clipboard without text.
        item.setTitle(!visible ? "Paste Special (Table Not Shown)"
                      : !text  ? "Paste Special (No Text on the Clipboard)"
                               : "Paste Special\u2026");
        return visible && text;
    }
    if (action == "useRowForTitles:") return visible && rows == 1;
    if (action == "copyTitlesToFirstRow:" || action == "moveFirstRowToTitles:" ||
        action == "sortRowsInParticularColumns:" || action == "reverseRowOrder:")
        return visible && columns;
    if (action == "sortRowsByThisColumn:") return visible && selected.size() == 1;
    if (action == "removeRowSelection:" || action == "addDataRow:") return visible && rows > 0;
    if (action == "removeRowsFromColumns:") return visible && table.numberOfColumns() >= 2;
    if (action == "doubleClickedOnTable:") return visible && table.numberOfColumns() > 0;
    if (action == "combineSelectedColumns:")
        return visible && selected.size() >= 2 && every(selected, [](auto* c) { return isNumber(c) || isText(c); });
    // One column that would change is enough: a number and a text column together enable the item,
    // two number columns do not. Row numbers never count as convertible. The date and text
    // conversions follow the same pattern.
    if (action == "changeToNumberColumn:")
        return visible && columns && any(selected, [](auto* c) { return !isNumber(c) && !isRowNumber(c); });
    if (action == "changeToDateColumn:")
        return visible && columns && any(selected, [](auto* c) { return !isDate(c) && !isRowNumber(c); });
    if (action == "changeToStringColumn:")
        return visible && columns && any(selected, [](auto* c) { return !isText(c) && !isRowNumber(c); });
    // Stricter than the conversions above: a single selected column that is not a number column
    // disables the item.
    if (action == "changeToBinaryColumn:") return visible && columns && every(selected, isNumber);
    if (action == "removeComma:" || action == "removePeriodChangeCommaToPeriod:" || action == "changeCommaToPeriod:" ||
        action == "changeEmptyTo0:" || action == "changeEmptyToNaN:")
        return visible && columns && any(selected, isNumber);
    if (action == "removeQuote:") return visible && columns && any(selected, isNumberDateOrText);
    if (action == "findAndReplace:") {
        // Without a selection the shown columns are worked on.
        const bool some = any(columns ? selected : displayed, isNumberDateOrText);
        item.setTitle(!visible ? "Search and Replace (Table Not Shown)"
                      : !some  ? (columns ? "Search and Replace (No Text, Number or Date Column Selected)"
                                          : "Search and Replace (No Text, Number or Date Column)")
                      : columns ? "Search and Replace in Selected Columns\u2026"
                                : "Search and Replace in All Columns\u2026");
        return visible && some;
    }
    if (action == "mergeClipboard:") {
        const bool copied = pasteboardHolds({DataDocumentTable::kColumnDataType});
        // The order matters: the first selected column may be read only once an empty selection
        // has been ruled out. The return below keeps the same order.
        item.setTitle(!visible                  ? "Merge Clipboard by Key (Table Not Shown)"
                      : !columns                ? "Merge Clipboard by Key (No Column Selected)"
                      : !isText(selected.front()) ? "Merge Clipboard by Key (First Selected Column Not Text)"
                      : !copied                 ? "Merge Clipboard by Key (No Copied Columns on the Clipboard)"
                                                : "Merge Clipboard by Key\u2026");
        return visible && columns && isText(selected.front()) && copied;
    }
    if (action == "hideSelectedColumns:") {
        // Several selected columns enable the item at once, before their kinds or the column list
        // are considered.
        if (selected.size() > 1) return true;
        // Entries chosen in the column list decide before the grid's single column.
        if (!table.selectedInColumnList().empty()) return columnListHasHideableSelection();
        // The size test comes first because it guarantees that both lists have a first entry.
        // Position 0 is refused as well as a row-number column.
        return selected.size() == 1 && selectedIndexes.front() != 0 && !isRowNumber(selected.front());
    }
    // The selected rows say where to shift, but the kinds are checked on all displayed columns, so
    // one unsuitable displayed column disables the item.
    if (action == "shiftRowsInColumnsLeft:" || action == "shiftRowsInColumnsRight:")
        return visible && rows != 0 && displayed.size() >= 2 && every(displayed, isNumberDateOrText);
    // Position 0 does not count towards the two columns needed: positions 0 and 3 are refused, 3
    // and 4 or 0, 3 and 4 pass. This relies on position 0 coming first in the list. The displayed
    // columns must also be all binary or all number, date or text; a mixture fails both tests.
    if (action == "flattenColumns:")
        return visible && columns && displayed.size() >= 2 && selectedIndexes.size() >= 2 &&
               !(selectedIndexes.size() == 2 && selectedIndexes.front() == 0) &&
               (every(displayed, isNumberDateOrText) || every(displayed, is<KRDataColumnBinary>));
    if (action == "speakSelection:") return visible && table.maximumRowNumberDisplayed() >= 2;
    // Returning false here instead would disable the items that validateWindowItem answers for.
    return std::nullopt;
}
