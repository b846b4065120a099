// The menu actions the document window carries out: the table's imports and
// export, printing the current graph through the print panel, the
// animation's frames and movie, the share menu's services, and the current
// graph handed to presentations.
#include <algorithm>

#include "app/Model/DataTable/Export/KRExportDataAccessory.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "app/Model/DataTable/Paste/DataDocumentTable_ImportExcel.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRGraphListActions.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Windows/DocumentWindow/KRDocumentPresentedGraph.h"
#include "app/Foundation/Views/Printing/KRPrintPanel.h"
#include "platform/UI/Application.h"
#include "platform/UI/Menu.h"
#include "platform/UI/SavePanel.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// The printed document is the current graph on one page.
constexpr int kPrintedPages = 1;
}  // namespace

// True means only that the name was one of the four; what the importer then did is not reported
// back. An unknown name changes nothing and returns false.
bool DataDocument::performImportAction(const std::string& action) {
    DataDocumentTable& table = document_.dataTable();
    if (action == "importFile:") KRTableImporter(table).importFile();
    else if (action == "importFilePortion:") KRTableImporter(table).importFilePortion();
    else if (action == "importSpecial:") KRTableImporter(table).importSpecial();
    else if (action == "importExcelSheet:") DataDocumentTable_ImportExcel::importExcelControllerOf(table).importExcelSheet();
    else return false;
    return true;
}

// Returns as soon as the sheet is asked for, so true does not mean that a file was written. The
// outcome reaches the document later, through saveDataPanelDidEnd.
bool DataDocument::exportData() {
    const std::string proposed = document_.exportData();
    auto panel = platform::SavePanel::savePanel();
    panel->setAllowedFileTypes(document_.exportDataAccessory().allowedFileTypes());
    // The callback below holds the document by reference, so the document has to outlive the open
    // sheet.
    panel->setNameFieldStringValue(proposed);
    // The chooser belongs to this window (the document itself names none).
    panel->beginSheetForWindow(window_, [&document = document_](platform::SavePanel& shown, int code) {
        // A code other than kOK is passed on as nullopt, so the document also hears that no file
        // was chosen.
        if (code == platform::SavePanel::kOK) document.saveDataPanelDidEnd(shown.filename());
        else document.saveDataPanelDidEnd(std::nullopt);
    });
    return true;
}

// Tries the action's name against one group after another and returns false for a name that none
// of them knows.
bool DataDocument::performMenuAction(platform::MenuItem& item) {
    const std::string& action = item.action();
    // A validation without an answer counts as a yes. After a no, the && keeps the action from
    // running at all.
    if (isForwardedAction(action)) return validateMenuItem(item).value_or(true) && performForwardedAction(item);
    if (action == "exportData:") return validateMenuItem(item).value_or(true) && exportData();
    if (action == "showGraphWindow:") return showGraphWindow();
    if (action == "renameGraph:" || KRGraphListActions::isAction(action))
        return validateMenuItem(item).value_or(true) && performGraphListAction(action);
    // The analysis and annotation windows are the toolbar's popovers now.
    if (action == "showAnalyzeWindow:" || action == "showAnnotateWindow:") return true;
    if (action == "createDataObject:" || action == "createDataObjectInStore:") {
        DataDocumentTable& table = document_.dataTable();
        // These two ask the table directly instead of going through validateMenuItem.
        if (!table.canSaveSelectionInDataObject()) return false;
        if (action == "createDataObject:") table.createDataObject();
        else table.createDataObjectInStore();
        return true;
    }
    if (action == "importFile:" || action == "importFilePortion:" || action == "importSpecial:" ||
        action == "importExcelSheet:")
        return validateMenuItem(item).value_or(true) && performImportAction(action);
    // Five names pass this gate, and the tests below take four of them, which leaves printing for
    // the rest of the function. An action added here without its own branch would therefore print
    // the graph.
    if (action != "printDocument:" && action != "saveMovieFrames:" && action != "createQTMovie:" &&
        action != "addNewCompositionGraph:" && action != "selectSharingServiceImage:")
        return false;
    if (!validateMenuItem(item).value_or(true)) return false;
    if (action == "addNewCompositionGraph:") return document_.addNewCompositionGraph() != nullptr;
    if (action == "selectSharingServiceImage:") return document_.selectSharingServiceImage(item);
    if (action == "saveMovieFrames:") return document_.saveMovieFrames(scroll_.get());
    if (action == "createQTMovie:") return document_.createQTMovie(scroll_.get());
    // The cast also yields null when there is no current graph, so that case beeps too.
    if (!dynamic_cast<KRDrawingViewDelegate*>(document_.currentGraph())) {
        platform::Application::beep();
        return false;
    }
    // A member holds the panel so that it outlives this call and is still there when the callback
    // runs. Printing again replaces the earlier panel.
    printPanel_ = std::make_unique<KRPrintPanel>(document_.printInfo());
    printPanel_->beginSheet([this](KRPrintPanel& panel, bool print) {
        if (!print) return;
        // A page choice that does not fit the single page is reported, and nothing is sent to the
        // printer.
        if (std::optional<std::string> problem = panel.problemForPageCount(kPrintedPages)) {
            VQMessageCenter::addMessage(*problem);
            return;
        }
        std::string error;
        if (!document_.printDocument(panel.printer(), &error, panel.jobOptions()))
            VQMessageCenter::addMessage("The graph was not printed: " + error);
    });
    return true;
}

KRPresentedGraph* DataDocument::presentedCurrentGraph() { return presentedGraphFor(document_.currentGraph()); }

// Gives the same object for the same graph as long as that graph lives. The list owns it, so
// callers must not delete it, nor keep it once its graph has gone, because the next call here
// drops it.
KRPresentedGraph* DataDocument::presentedGraphFor(DataDocumentDrawing* drawing) {
    auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(drawing);
    if (!graph) return nullptr;
    // Graphs that left the document are forgotten.
    std::erase_if(presented_, [](const auto& p) { return !p->graph(); });
    for (const auto& p : presented_)
        if (p->graph() == graph) return p.get();
    presented_.push_back(std::make_unique<KRDocumentPresentedGraph>(document_, *graph));
    return presented_.back().get();
}

// Steps through the graphs without wrapping round. With three graphs, step 1 from index 1 gives
// index 2, while step 1 from index 2 gives 3 and so null. A step of 0 has no neighbour either.
KRPresentedGraph* DataDocument::presentedNeighbourOf(const KRPresentedGraph* presented, int step) {
    const auto* shown = dynamic_cast<const KRDocumentPresentedGraph*>(presented);
    if (!shown || !shown->graph() || step == 0) return nullptr;
    std::vector<DataDocumentDrawingGraph*> graphs;
    // Entries whose drawing is not a DataDocumentDrawingGraph are left out, so a step passes over
    // them.
    for (const KRGraphEntryPtr& entry : document_.listOfAllGraphs())
        if (auto* graph = dynamic_cast<const KRGraphEntry*>(entry.get()))
            if (auto* cartesian = dynamic_cast<DataDocumentDrawingGraph*>(graph->drawing())) graphs.push_back(cartesian);
    const auto at = std::find(graphs.begin(), graphs.end(), shown->graph());
    if (at == graphs.end()) return nullptr;
    // Signed arithmetic keeps one step back from the first graph at -1, where the range test
    // catches it; an unsigned index would wrap to a huge number.
    const int64_t index = int64_t(at - graphs.begin()) + step;
    if (index < 0 || index >= int64_t(graphs.size())) return nullptr;
    return presentedGraphFor(graphs[size_t(index)]);
}
