/*
 * Keeps one drawing view attached to the document's current graph. The link has two sides, the
 * graph's draw view and the view's drawing delegate, which showCurrentGraph sets and letGo clears
 * together. shown_ is a plain pointer that does not keep the graph alive, so letGo checks it
 * against the document's list before using it.
 */
#include "app/DrawCenters/Shared/Window/KRDocumentGraphView.h"

#include "app/Document/AmbrelDocument.h"
#include "app/DrawCenters/Graph/DataDocumentDrawingGraph.h"
#include "app/Views/KRDrawingView.h"

// Only compares addresses and never follows graph, so it may be asked about a graph that no longer
// exists.
bool KRDocumentGraphView::holds(const DataDocumentDrawingGraph* graph) const {
    for (const KRGraphEntryPtr& entry : document_.listOfAllGraphs())
        if (auto* e = dynamic_cast<KRGraphEntry*>(entry.get()); e && e->drawing() == graph) return true;
    return false;
}

KRDocumentGraphView::KRDocumentGraphView(AmbrelDocument& document)
    : document_(document), view_(std::make_unique<KRDrawingView>()) {
    // The area's own size overlay belongs to the window's graph view.
    view_->setDrawWindowSize(true);
    notices_.follow(&document);
    showCurrentGraph();
}

KRDocumentGraphView::~KRDocumentGraphView() { letGo(); }

void KRDocumentGraphView::letGo() {
    // A graph that left the list without a notice (a document read anew) is only forgotten.
    if (shown_ && holds(shown_) && shown_->drawView() == view_.get()) shown_->setDrawView(nullptr);
    shown_ = nullptr;
    view_->setDrawingDelegate(nullptr);
}

void KRDocumentGraphView::showCurrentGraph() {
    auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(document_.currentGraph());
    // The same graph is attached again if its draw view is no longer this one.
    if (graph == shown_ && (!graph || graph->drawView() == view_.get())) return;
    letGo();
    if (!graph) return;
    shown_ = graph;
    graph->setDrawView(view_.get());
    view_->setDrawingDelegate(graph);
    document_.updateGraphicWhenPossible();
}

void KRDocumentGraphView::setFrameSize(double width, double height) { view_->setFrameSize({width, height}); }

void KRDocumentGraphView::setScreenPlacement(double x, double y, const platform::GraphicsRect& screenFrame) {
    view_->setScreenPlacement(KRDrawingView::ScreenPlacement{
        {x, y}, VQRect{screenFrame.x, screenFrame.y, screenFrame.width, screenFrame.height}});
}

void KRDocumentGraphView::removingGraph(KRGraphLink& graph) {
    if (shown_ && static_cast<KRGraphLink*>(static_cast<DataDocumentDrawing*>(shown_)) == &graph) letGo();
}
