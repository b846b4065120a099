/*
 * Owns one drawing view and lends it to whichever Cartesian or polar graph is current. Each switch
 * goes through letGo, which detaches the old graph before the new one gets the view and becomes
 * its drawing delegate. Notices from the document trigger the switch and the release.
 */
#include "app/Windows/DocumentWindow/KRDocumentGraphView.h"

#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Polar/DataDocumentDrawingPolar.h"
#include "app/Foundation/Views/KRDrawingView.h"

KRDocumentGraphView::KRDocumentGraphView(AmbrelDocument& document)
    : document_(document), view_(std::make_unique<KRDrawingView>()) {
    // The area's own size overlay belongs to the window's graph view.
    view_->setDrawWindowSize(true);
    notices_.follow(&document);
    showCurrentGraph();
}

KRDocumentGraphView::~KRDocumentGraphView() { letGo(); }

namespace {

// The view a graph of either kind draws into, and handing it one.
KRDrawingView* viewOf(DataDocumentDrawing& graph) {
    if (auto* cartesian = dynamic_cast<DataDocumentDrawingGraph*>(&graph)) return cartesian->drawView();
    if (auto* polar = dynamic_cast<DataDocumentDrawingPolar*>(&graph)) return polar->drawView();
    return nullptr;
}

KRDrawingViewDelegate* handView(DataDocumentDrawing& graph, KRDrawingView* view) {
    if (auto* cartesian = dynamic_cast<DataDocumentDrawingGraph*>(&graph)) {
        cartesian->setDrawView(view);
        return cartesian;
    }
    if (auto* polar = dynamic_cast<DataDocumentDrawingPolar*>(&graph)) {
        polar->setDrawView(view);
        return polar;
    }
    return nullptr;
}

}  // namespace

void KRDocumentGraphView::letGo() {
    // drawn_ is a bare pointer, so it is followed only while the lock holds the graph alive. A
    // graph that has since been given another view keeps that one.
    if (std::shared_ptr<KRDependencyBase> alive = shownAlive_.lock())
        if (viewOf(*drawn_) == view_.get()) handView(*drawn_, nullptr);
    shown_ = nullptr;
    drawn_ = nullptr;
    shownAlive_.reset();
    view_->setDrawingDelegate(nullptr);
}

void KRDocumentGraphView::showCurrentGraph() {
    DataDocumentDrawing* graph = document_.currentGraph();
    // A graph of another kind counts as no graph, since there is no way to hand it the view.
    if (graph && !dynamic_cast<DataDocumentDrawingGraph*>(graph) && !dynamic_cast<DataDocumentDrawingPolar*>(graph))
        graph = nullptr;
    // An equal address is not enough: a new graph may sit where a dead one was, which the expired
    // weak pointer reveals. The graph must also still draw into this view, or it is handed over
    // again.
    if (graph == drawn_ && !shownAlive_.expired() && (!graph || viewOf(*graph) == view_.get())) return;
    letGo();
    if (!graph) return;
    drawn_ = graph;
    shown_ = dynamic_cast<DataDocumentDrawingGraph*>(graph);
    shownAlive_ = graph->weak_from_this();
    view_->setDrawingDelegate(handView(*graph, view_.get()));
    document_.updateGraphicWhenPossible();
}

void KRDocumentGraphView::setFrameSize(double width, double height) { view_->setFrameSize({width, height}); }

void KRDocumentGraphView::setScreenPlacement(double x, double y, const platform::GraphicsRect& screenFrame) {
    view_->setScreenPlacement(KRDrawingView::ScreenPlacement{
        {x, y}, VQRect{screenFrame.x, screenFrame.y, screenFrame.width, screenFrame.height}});
}

void KRDocumentGraphView::removingGraph(KRGraphLink& graph) {
    // Both sides are compared as KRGraphLink pointers, so the addresses refer to the same base
    // part.
    if (drawn_ && static_cast<KRGraphLink*>(drawn_) == &graph) letGo();
}
