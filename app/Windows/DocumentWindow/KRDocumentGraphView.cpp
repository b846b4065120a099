#include "app/Windows/DocumentWindow/KRDocumentGraphView.h"

#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Foundation/Views/KRDrawingView.h"

KRDocumentGraphView::KRDocumentGraphView(AmbrelDocument& document)
    : document_(document), view_(std::make_unique<KRDrawingView>()) {
    // The area's own size overlay belongs to the window's graph view.
    view_->setDrawWindowSize(true);
    notices_.follow(&document);
    showCurrentGraph();
}

KRDocumentGraphView::~KRDocumentGraphView() { letGo(); }

void KRDocumentGraphView::letGo() {
    if (std::shared_ptr<KRDependencyBase> alive = shownAlive_.lock())
        if (shown_->drawView() == view_.get()) shown_->setDrawView(nullptr);
    shown_ = nullptr;
    shownAlive_.reset();
    view_->setDrawingDelegate(nullptr);
}

void KRDocumentGraphView::showCurrentGraph() {
    auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(document_.currentGraph());
    if (graph == shown_ && !shownAlive_.expired() && (!graph || graph->drawView() == view_.get())) return;
    letGo();
    if (!graph) return;
    shown_ = graph;
    shownAlive_ = graph->weak_from_this();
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
