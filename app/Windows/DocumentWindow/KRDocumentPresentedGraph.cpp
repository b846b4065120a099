/*
 * Stands between a presentation and one Cartesian graph, passing size, drawing and menu requests
 * on to it. The graph pointer is not owned and turns null when the document announces the graph's
 * removal, after which these requests give empty results.
 */
#include "app/Windows/DocumentWindow/KRDocumentPresentedGraph.h"

#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/Presentation/KRPresentationController.h"

KRDocumentPresentedGraph::KRDocumentPresentedGraph(AmbrelDocument& document, DataDocumentDrawingGraph& graph)
    : document_(document), graph_(&graph) {
    document_.addListenerForSelector(this, KRDocumentNotice::RemovingGraph);
}

// Presentations end first, while this object can still answer them, and then the document stops
// notifying it.
KRDocumentPresentedGraph::~KRDocumentPresentedGraph() {
    endPresentations();
    document_.removeListenerForSelector(this, KRDocumentNotice::RemovingGraph);
}

void KRDocumentPresentedGraph::endPresentations() {
    if (KRPresentationController* presentations = KRPresentationController::shared())
        presentations->removingDrawing(this);
}

KRSize KRDocumentPresentedGraph::drawingViewSize() const {
    if (!graph_) return {};
    const auto [w, h] = graph_->drawingViewSize();
    return {w, h};
}

KRDrawingViewDelegate& KRDocumentPresentedGraph::drawingDelegate() { return *graph_; }

VQDrawingGroup::Ptr KRDocumentPresentedGraph::presentationGraphicFor(const platform::View& view) {
    return graph_ ? graph_->presentationGraphicFor(view) : nullptr;
}

std::shared_ptr<platform::Menu> KRDocumentPresentedGraph::menuAtPoint(_Point2D point, const platform::Event&) {
    if (!graph_ || !document_.allowContextMenu()) return nullptr;
    return graph_->menuAtPoint(point);
}

platform::UndoManager* KRDocumentPresentedGraph::undoManager() { return document_.documentUndoManager(); }

void KRDocumentPresentedGraph::removingGraph(KRGraphLink& graph) {
    // Removal of some other graph, or a second notice for this one, changes nothing.
    if (!graph_ || static_cast<KRGraphLink*>(graph_) != &graph) return;
    // Must come before the pointer is cleared, so that a presentation being ended can still reach
    // the graph.
    endPresentations();
    graph_ = nullptr;
}
