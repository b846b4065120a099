// The menu rows that depend on the window's pictures, the graph list, the
// column list and the data store: their enabled state, and the share item's
// submenu made the first time it is validated.
#include <algorithm>
#include <filesystem>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/DataSource/DSServer.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRToolbarButtonController.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRTextRowsView.h"
#include "platform/UI/Menu.h"

namespace {

// An entry of the column list that can be hidden or shown: not the row
// numbers and not the end marker of a group.
bool hideable(AmbrelColumn* column) {
    return column && !dynamic_cast<KRDataColumnNumber*>(column) && column->collapserType() != 2;
}

}  // namespace

bool DataDocument::currentGraphHasPicture() const {
    const KRDrawingView* view = currentDrawView();
    return view && view->graphic() != nullptr;
}

bool DataDocument::worksIn(const platform::Window* keyWindow, const platform::View* area) const {
    // Only this document's own window is asked: the key window given may be
    // one already closed and gone, so it is compared, never followed.
    if (!window_ || window_.get() != keyWindow) return false;
    const platform::View* working = window_->workingView();
    return area && working && (working == area || working->isDescendantOf(area));
}

bool DataDocument::graphIsWorkedIn(const platform::Window* keyWindow) const {
    // The graph area's pane, which holds the view the graph draws into.
    return worksIn(keyWindow, scrollForDrawView().get());
}

bool DataDocument::graphListIsWorkedIn(const platform::Window* keyWindow) const {
    return worksIn(keyWindow, strip_.get());
}

namespace {
const KRTextRowsView* focusedRows(const platform::Window* own, const platform::Window* keyWindow) {
    if (!own || own != keyWindow) return nullptr;
    return dynamic_cast<const KRTextRowsView*>(own->workingView());
}
}  // namespace

bool DataDocument::copyInFocusedRows(const platform::Window* keyWindow) const {
    const KRTextRowsView* rows = focusedRows(window_.get(), keyWindow);
    return rows && rows->copy();
}

bool DataDocument::focusedRowsCopy(const platform::Window* keyWindow) const {
    const KRTextRowsView* rows = focusedRows(window_.get(), keyWindow);
    return rows && rows->copies();
}

std::optional<bool> DataDocument::validateWindowItem(const std::string& action, platform::MenuItem& item) {
    DataDocumentTable& table = document_.dataTable();
    if (action == "exportGraphic:") return currentGraphHasPicture();
    if (action == "shareUsingService:") {
        if (!item.submenu())
            if (std::shared_ptr<platform::Menu> services = document_.shareMenu()) item.setSubmenu(services);
        return currentGraphHasPicture();
    }
    if (action == "exportFlaggedGraphs:") {
        const auto& graphs = document_.listOfAllGraphs();
        return std::any_of(graphs.begin(), graphs.end(), [](const auto& entry) { return entry->flagged(); });
    }
    if (action == "shareAsZipArchive:") return !document_.fileName().empty();
    if (action == "createDataObject:" || action == "createDataObjectInStore:") {
        if (!dataTableIsVisible() || table.selectedColumnIndexes().empty()) return false;
        if (action == "createDataObject:") return true;
        std::error_code error;
        return std::filesystem::exists(DSServer::storeFolder(), error);
    }
    if (action == "findRows:") return inFullScreenMode_ ? tabTable_ != nullptr : dataTableIsVisible();
    if (action == "showSelectedColumns:") {
        const std::vector<AmbrelColumn*> listed = table.selectedInColumnList();
        return std::any_of(listed.begin(), listed.end(), [](AmbrelColumn* c) { return hideable(c) && !c->shouldShow(); });
    }
    if (action == "showGraphWindow:" || action == "showAnalyzeWindow:" || action == "showAnnotateWindow:") return true;
    return std::nullopt;
}

bool DataDocument::columnListHasHideableSelection() {
    const std::vector<AmbrelColumn*> listed = document_.dataTable().selectedInColumnList();
    return std::any_of(listed.begin(), listed.end(), [](AmbrelColumn* c) { return hideable(c) && c->shouldShow(); });
}

KRToolbarButtonController* DataDocument::toolbarController(const std::string& identifier) {
    std::unique_ptr<KRToolbarButtonController>* slot =
        identifier == "Graph" ? &toolbarGraphWindow_ : identifier == "Annotate" ? &toolbarAnnotateWindow_ : nullptr;
    if (!slot) return nullptr;
    if (!*slot) {
        // The popover's buttons name document actions: the add-command ones
        // go to the current graph, the others through the window's menu handling.
        auto responder = [this](const std::string& action) {
            platform::MenuItem item(action, 0);
            item.setAction(action);
            if (!validateMenuItem(item).value_or(false)) return false;
            // Added as the Commands menu adds it: the new row scrolled into sight.
            if (auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(document_.currentGraph());
                graph && graph->canAddCommandForAction(action))
                return document_.performAddCommandAction(action) != nullptr;
            return performMenuAction(item);
        };
        *slot = std::make_unique<KRToolbarButtonController>("Toolbar - " + identifier, "Toolbar" + identifier, responder);
    }
    return slot->get();
}

bool DataDocument::showGraphWindow() {
    KRToolbarButtonController* controller = toolbarController("Graph");
    // Headless there is no button on screen to measure from: the popover takes its usual edge.
    controller->showWindowForButton(0);
    return controller->popoverShown();
}
