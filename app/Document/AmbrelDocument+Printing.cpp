// Printing the current graph: one page of the graph's size.
#include "app/Document/AmbrelDocument.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Foundation/Views/KRExportSize.h"
#include "app/Foundation/Views/Printing/KRPrintingView.h"

// Chooses the page size for the current graph and hands graph, size and printInfo_ to
// KRPrintingView, which makes the document's bytes or prints. A size from the canvas settings
// counts only if both sides are nonzero: 600 by 0 is passed over for the drawing's view size or a
// default.
KRSize AmbrelDocument::printedGraphSize() {
    DataDocumentDrawing* graph = currentGraph();
    if (!graph) return {};
    if (KRCanvasSettings* canvas = graph->canvasSettingsCommand()) {
        const auto [w, h] = canvas->overwriteSizeWith();
        if (w != 0 && h != 0) return {w, h};
    }
    const auto [w, h] = KRDrawingSizeOrDefault(graph->drawingViewSize());
    return {w, h};
}

std::vector<uint8_t> AmbrelDocument::printedDocument() {
    auto* graph = dynamic_cast<KRDrawingViewDelegate*>(currentGraph());
    // The cast also gives null when there is no current graph, so the result is then empty.
    if (!graph) return {};
    return KRPrintingView::printedDocument(graph, printedGraphSize(), printInfo_);
}

std::optional<int> AmbrelDocument::printDocument(const std::string& printer, std::string* error,
                                                 const platform::Printer::Options& options) {
    auto* graph = dynamic_cast<KRDrawingViewDelegate*>(currentGraph());
    if (!graph) {
        if (error) *error = "There is no graph to print";
        return std::nullopt;
    }
    return KRPrintingView::printGraph(graph, printedGraphSize(), printInfo_, printer, error, options);
}
