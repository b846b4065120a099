// The actions the document window passes on, so that one menu item works
// whichever view has the focus: the data table's tools, the current graph's
// selection actions, its drawing view's copies, and the ones that span both
// (colour spaces, deleting), the side panel and the table's row selection.
#include <functional>
#include <map>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Paste/KRTablePaste.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRDataMergeController.h"
#include "app/Document/KRSearchReplaceColumnController.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Foundation/Utilities/Dependency/KRUndoStreamScope.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/UI/Application.h"
#include "platform/UI/Menu.h"
#include "platform/Undo/UndoManager.h"

namespace {

using TableAction = std::function<void(DataDocumentTable&)>;

// Each entry pairs a menu action with the table method that carries it out. Both isForwardedAction
// and performForwardedAction read this map, so one new row makes an action known and gets it done.
const std::map<std::string, TableAction>& tableActions() {
    // Built once, on the first call. A pointer to a member function fits TableAction because
    // std::function passes the table as the object to call it on.
    static const std::map<std::string, TableAction> actions{
        {"removeComma:", &DataDocumentTable::removeComma},
        {"removePeriodChangeCommaToPeriod:", &DataDocumentTable::removePeriodChangeCommaToPeriod},
        {"changeCommaToPeriod:", &DataDocumentTable::changeCommaToPeriod},
        {"removeQuote:", &DataDocumentTable::removeQuote},
        {"changeToNumberColumn:", &DataDocumentTable::changeToNumberColumn},
        {"changeToDateColumn:", &DataDocumentTable::changeToDateColumn},
        {"changeToStringColumn:", &DataDocumentTable::changeToStringColumn},
        {"changeToBinaryColumn:", &DataDocumentTable::changeToBinaryColumn},
        {"changeEmptyTo0:", &DataDocumentTable::changeEmptyTo0},
        {"changeEmptyToNaN:", &DataDocumentTable::changeEmptyToNaN},
        {"sortRowsByThisColumn:", &DataDocumentTable::sortRowsByThisColumn},
        {"sortRowsInParticularColumns:", &DataDocumentTable::sortRowsInParticularColumns},
        {"reverseRowOrder:", &DataDocumentTable::reverseRowOrder},
        {"addDataRow:", &DataDocumentTable::addDataRow},
        {"copyTitlesToFirstRow:", &DataDocumentTable::copyTitlesToFirstRow},
        {"moveFirstRowToTitles:", &DataDocumentTable::moveFirstRowToTitles},
        {"hideSelectedColumns:", &DataDocumentTable::hideSelectedColumns},
        {"showSelectedColumns:", &DataDocumentTable::showSelectedColumns},
        {"combineSelectedColumns:", &DataDocumentTable::combineSelectedColumns},
        {"flattenColumns:", &DataDocumentTable::flattenColumns},
        {"shiftRowsInColumnsRight:", &DataDocumentTable::shiftRowsInColumnsRight},
        {"shiftRowsInColumnsLeft:", &DataDocumentTable::shiftRowsInColumnsLeft},
        {"zoomTableIn:", &DataDocumentTable::zoomTableIn},
        {"zoomTableOut:", &DataDocumentTable::zoomTableOut},
        {"zoomTableActual:", &DataDocumentTable::zoomTableActual},
    };
    return actions;
}

// The application's pointer tools, switched from the window's toolbar.
std::function<void(const std::string&)>& applicationTools() {
    // One function shared by all document windows. It is empty until setApplicationTools has been
    // called, so callers test it first.
    static std::function<void(const std::string&)> tools;
    return tools;
}

// The current graph's own actions, which it carries out on its selected commands.
bool isGraphAction(const std::string& action) {
    // Asked both when an action is recognised and when it is carried out. A name added here goes
    // straight to the graph's performGraphAction, which has to know it.
    return action == "hideSelection:" || action == "unHideSelection:" || action == "excludeSelection:" ||
           action == "unExcludeSelection:" || action == "hideAdditionalSettings:" ||
           action == "showAdditionalSettings:" || action == "changeAllFonts:";
}

// What a colour-space action does to a definition that holds colours;
// false for definitions without any.
bool convertDefinition(KRVariable& definition, const std::string& action) {
    // A generic lambda, since it is used on two classes and needs only the three setAllColors
    // methods from them. Any name other than the first two means grayscale, so callers must pass
    // one of the three colour-space actions.
    const auto convert = [&action](auto& holder) {
        if (action == "setAllCMYK:") holder.setAllColorsToCMYK();
        else if (action == "setAllRGB:") holder.setAllColorsToRGB();
        else holder.setAllColorsToGrayscale();
        // True says that the definition is of a kind that holds colours, not that a colour
        // changed.
        return true;
    };
    if (auto* scheme = dynamic_cast<KRColorScheme*>(&definition)) return convert(*scheme);
    if (auto* ramp = dynamic_cast<KRColorRampVariable*>(&definition)) return convert(*ramp);
    return false;
}

}  // namespace

// Has to agree with performForwardedAction. A name accepted here but given no branch there would
// reach that function's last statement and close the parameter drawer.
bool DataDocument::isForwardedAction(const std::string& action) {
    return tableActions().count(action) > 0 || isGraphAction(action) || action == "useRowForTitles:" ||
           action == "copyFigure:" || action == "copyPDFOnly:" || action == "copyTIFFOnly:" ||
           action == "copyOpaqueTIFFOnly:" || action == "setAllCMYK:" || action == "setAllRGB:" ||
           action == "setAllGrayscale:" || action == "deleteSelection:" || action == "openParameterDrawer:" ||
           action == "closeParameterDrawer:" || action == "copyAsText:" || action == "pasteSpecial:" ||
           action == "findRows:" || action == "findAndReplace:" || action == "mergeClipboard:" ||
           action == "toggleLoupe:" || action == "toggleHoverTool:" || action == "group:";
}

// Replaces the function for every window at once. Passing an empty one makes the loupe and hover
// actions return false again.
void DataDocument::setApplicationTools(std::function<void(const std::string& action)> tools) {
    applicationTools() = std::move(tools);
}

// Takes the table's actions first, as they need no graph, then those that depend on the current
// graph or the definitions. False means that the action could not be carried out.
bool DataDocument::performForwardedAction(platform::MenuItem& item) {
    const std::string& action = item.action();
    DataDocumentTable& table = document_.dataTable();
    if (auto it = tableActions().find(action); it != tableActions().end()) {
        // The table's methods report nothing back through this map, so the answer is true whatever
        // they did.
        it->second(table);
        return true;
    }
    if (action == "findRows:" || action == "findAndReplace:" || action == "mergeClipboard:")
        return performTableSheetAction(action);
    // The selected columns, or else the selected commands and the selected definitions.
    if (action == "group:") {
        document_.group(dataTableIsVisible(), definitionsVisible());
        return true;
    }
    if (action == "toggleLoupe:" || action == "toggleHoverTool:") {
        // Calling an empty std::function would throw, so the action is refused instead.
        if (!applicationTools()) return false;
        // The application knows the tools by other names than the menu does: "toggleLoupe:" is
        // passed on as "toggleLoupeTool:".
        applicationTools()(action == "toggleLoupe:" ? "toggleLoupeTool:" : "toggleHoverTool:");
        return true;
    }
    // The table's own clipboard forms.
    if (action == "copyAsText:") return table.copyAsText();
    if (action == "pasteSpecial:") return KRTablePaste(table).pasteSpecial();
    if (action == "useRowForTitles:") {
        // The row the user picked: the first selected one.
        const std::vector<int64_t> rows = table.selectedRows();
        // The empty test must come first, because front() on an empty vector is undefined. No
        // selected row and a refusal by the table both end in a beep.
        if (rows.empty() || !table.useRowForTitles(rows.front())) {
            platform::Application::beep();
            return false;
        }
        return true;
    }
    // May be null from here on. The graph's own actions and the copies then return false, while
    // colour conversion still goes on to the definitions.
    DataDocumentDrawing* graph = document_.currentGraph();
    if (isGraphAction(action)) return graph && graph->performGraphAction(action, item);
    if (action == "copyFigure:" || action == "copyPDFOnly:" || action == "copyTIFFOnly:" ||
        action == "copyOpaqueTIFFOnly:") {
        const KRDrawingView* view = graph ? graph->drawingViewOfGraph() : nullptr;
        if (!view) return false;
        // The graph itself goes with its pictures, for a paste into a list of graphs.
        if (action == "copyFigure:") return view->copy() && document_.addCurrentGraphToClipboard();
        if (action == "copyPDFOnly:") return view->copyPDFOnly();
        if (action == "copyTIFFOnly:") return view->copyTIFFOnly();
        // Three of the four copy names have returned by now, so this is the opaque TIFF.
        return view->copyOpaqueTIFFOnly();
    }
    if (action == "setAllCMYK:" || action == "setAllRGB:" || action == "setAllGrayscale:") {
        convertColorSpaces(action);
        return true;
    }
    if (action == "deleteSelection:") {
        // The table's selected columns are the table's own delete.
        document_.deleteSelectedEntries();
        return true;
    }
    // Through the document, which keeps whether its definitions are meant to
    // show and passes the request on to the window it owns.
    const bool owned = document_.windowModel() == this;
    if (action == "openParameterDrawer:") owned ? document_.openParameterDrawer() : openParameterDrawer();
    else owned ? document_.closeParameterDrawer() : closeParameterDrawer();
    return true;
}

// Handles three names. After the first two have returned, whatever is left is treated as find and
// replace.
bool DataDocument::performTableSheetAction(const std::string& action) {
    DataDocumentTable& table = document_.dataTable();
    if (action == "findRows:") {
        // The find field is the table's: the data comes forward first.
        if (inFullScreenMode_) showDataInFullScreen(true);
        table.findRows();
        focusFindField();
        return true;
    }
    if (action == "mergeClipboard:") {
        const std::vector<AmbrelColumn*> columns = table.dataColumnsFromIndexSet(table.selectedColumnIndexes());
        // Merging needs a column to work on and does not fall back to the whole table, as find and
        // replace does below.
        if (columns.empty()) {
            platform::Application::beep();
            return false;
        }
        return KRDataMergeController::mergeControllerOf(table).applyToColumns(columns);
    }
    // Replacing changes the columns' data, so a read-only document is turned away before the
    // controller is reached.
    if (document_.isReadOnly()) return false;
    std::vector<int64_t> positions = table.selectedColumnIndexes();
    // Position 0 is the row-number column and holds no data to search. It goes before the empty
    // test: a selection of 0, 2 and 3 searches 2 and 3, while 0 alone counts as no selection and
    // searches all displayed columns.
    std::erase(positions, 0);
    if (positions.empty()) positions = table.displayedColumnIndexesExceptRowNumber();
    return KRSearchReplaceColumnController::searchControllerOf(table).applyToColumns(
        table.dataColumnsFromIndexSet(positions));
}

// Converts the current graph first and then the document's definitions, so that the undo name set
// at the end can replace the one from the graph.
void DataDocument::convertColorSpaces(const std::string& action) {
    if (document_.isReadOnly()) return;
    // Lives until the function returns, so the graph's changes, the definitions' changes and the
    // action name all fall within the same scope.
    KRUndoStreamScope stream(&document_);
    DataDocumentDrawing* graph = document_.currentGraph();
    if (graph) {
        if (action == "setAllCMYK:") graph->setAllCMYK();
        else if (action == "setAllRGB:") graph->setAllRGB();
        else graph->setAllGrayscale();
    }
    // Notes whether at least one definition held colours. The loop does not stop at the first,
    // since all of them have to be converted.
    bool converted = false;
    for (const std::shared_ptr<KRVariable>& definition : document_.definitions())
        if (definition && convertDefinition(*definition, action)) converted = true;
    // Without a converted definition the step keeps the name the graph gave it.
    if (!converted) return;
    if (platform::UndoManager* undo = document_.undoManager())
        undo->setActionName(action == "setAllCMYK:"  ? "Change to CMYK"
                            : action == "setAllRGB:" ? "Change to RGB"
                                                     : "Change to Grayscale");
}

// In full screen the definitions are shown by a stored flag and that layout's own update. In the
// standard window the left view is opened instead.
void DataDocument::openParameterDrawer() {
    if (inFullScreenMode_) {
        showDefinitionsInFullScreen();
        return;
    }
    setViewOnLeftOpen(true);
    adjustViewsInContentView();
    // Comes after the layout, because the views that Tab moves through have changed with the
    // opened pane.
    window_->recalculateKeyViewLoop();
}

void DataDocument::closeParameterDrawer() {
    if (inFullScreenMode_) {
        // The toggle flips the stored flag, so it may run only while the definitions are shown;
        // otherwise a request to close would open them. Passing false says that no button was
        // clicked, which makes the toggle update the button's state too.
        if (fullScreenShowDefinitions()) toggleDefinitionsInFullScreen(false);
        return;
    }
    setViewOnLeftOpen(false);
    adjustViewsInContentView();
    window_->recalculateKeyViewLoop();
}

// Selects the rows, brings the first one given into view and moves the focus to the table. An
// empty list skips the scrolling but still moves the focus.
void DataDocument::selectRowIndexes(const std::vector<int64_t>& rows) {
    DataDocumentTable& table = document_.dataTable();
    table.selectRowIndexes(rows);
    // The table is asked what it really selected, so there is no scrolling when it took none of
    // the rows. The second test protects front() from an empty list.
    if (table.numberOfSelectedRows() > 0 && !rows.empty()) table.scrollDataRowToVisible(rows.front());
    // The view the table is shown in takes the keyboard focus.
    window_->makeFirstResponder(viewWhereDataTableIsDisplayed());
}
