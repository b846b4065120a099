// Edit-menu actions on the window's views: folding the selected rows of a
// list, the graph view's frame changing, the graph's drawing made for other
// callers, and what a quick look of the document shows.
#include <algorithm>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable+QuickLook.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

// Folds one list's entries and returns how many were folded, 0 when there is nothing to fold. Each
// case below sets the list and its entries together, so every entry is folded with the list it was
// taken from.
int64_t DataDocument::compressViewSelection() {
    DataDocumentTable& table = document_.dataTable();
    DataDocumentDrawing* graph = document_.currentGraph();
    VQDraggableViewsController* list = nullptr;
    std::vector<VQDraggableEntry*> entries;
    // The last of these that applies wins: columns, then commands, then definitions.
    if (dataTableIsVisible() && !table.selectedColumnIndexes().empty()) {
        // Sorted in a copy, so the columns fold by ascending position and the table's own
        // selection order is left alone.
        std::vector<int64_t> positions = table.selectedColumnIndexes();
        std::sort(positions.begin(), positions.end());
        list = &table.columnController();
        // A position without a column is skipped, so the count returned can be smaller than the
        // number of selected positions.
        for (int64_t p : positions)
            if (AmbrelColumn* column = table.entryAt(p)) entries.push_back(column);
    }
    const auto selectedOf = [](VQDraggableViewsController& controller) {
        std::vector<VQDraggableEntry*> out;
        // A controller that reports no selection yields an empty vector. The pointers collected
        // here own nothing, so the entries must stay alive elsewhere until the folding loop has
        // run.
        for (const VQEntryPtr& entry : controller.selectedControllersInIncreasingOrder().value_or(std::vector<VQEntryPtr>{}))
            out.push_back(entry.get());
        return out;
    };
    if (graph && graph->commandController().howManySelected() > 0) {
        list = &graph->commandController();
        // Assigned, not appended: with two columns and three commands selected, only the three
        // commands fold and the result is 3.
        entries = selectedOf(*list);
    }
    if (definitionsVisible() && document_.definedObjectsController().howManySelected() > 0) {
        list = &document_.definedObjectsController();
        entries = selectedOf(*list);
    }
    // Nothing is selected in a list that counts, so all visible commands of the current graph fold
    // instead.
    if (!list && graph) {
        list = &graph->commandController();
        for (const VQEntryPtr& entry : list->visibleControllers()) entries.push_back(entry.get());
    }
    // The list is set whenever there are entries; with neither, the loop body never runs and the
    // null list is not dereferenced.
    for (VQDraggableEntry* entry : entries) entry->compressTheView(*list);
    return int64_t(entries.size());
}

void DataDocument::selectionChanged() { document_.dataTable().deselectEverythingExcept(nullptr); }

// Gives every graph drawn in the canvas the size of the graph area, not just the one that reported
// the change.
void DataDocument::drawFrameChanged(const DataDocumentDrawing* reporter) {
    const platform::GraphicsRect frame = scroll_->frame();
    for (const KRGraphEntryPtr& entry : document_.listOfAllGraphs()) {
        auto* graph = entry->drawsInCanvas() ? dynamic_cast<KRGraphEntry*>(entry.get()) : nullptr;
        if (!graph || !graph->drawing()) continue;
        DataDocumentDrawing& drawing = *graph->drawing();
        drawing.setDrawingViewSize(frame.width, frame.height);
        KRDrawingView* view = drawing.drawingViewOfGraph();
        // The reporter still gets its drawing size above, but its view is not resized from here;
        // other views are resized only when their size differs.
        if (&drawing != reporter && view && !(view->frameSize() == KRSize{frame.width, frame.height}))
            view->setFrameSize({frame.width, frame.height});
    }
    // While a slider animates, its own step redraws; one more update is only noted.
    if (document_.currentlyAnimating()) document_.updateGraphicWhenPossible();
    // Drops the loupe or the hover window if the switches no longer want it.
    updateMagnificationTracker();
    document_.updateListOfGraphs();
}

std::optional<VQDrawingGroup::Ptr> DataDocument::createGraphic(KRSize size, double scale, bool sendToDrawView,
                                                               platform::PropertyList* callerCache,
                                                               const platform::PropertyList* info) {
    // The cast gives null both without a current graph and for a graph that is no such delegate;
    // either way the caller gets nullopt.
    auto* graph = dynamic_cast<KRDrawingViewDelegate*>(document_.currentGraph());
    if (!graph) return std::nullopt;
    // The delegate takes info before the caller's cache, the reverse of this method's own
    // parameters.
    return graph->createGraphic(size, scale, sendToDrawView, info, callerCache, nullptr);
}

std::vector<AmbrelColumn*> DataDocument::whatToPutInQuickLook() {
    return KRTableQuickLook::whatToPutInQuickLook(document_.dataTable());
}
