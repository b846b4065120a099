#pragma once
// A document's graph as a presentation shows it: its size, its drawing and
// presses through the graph's own view delegate, and the document's undo.
// It listens for the graph leaving the document, and then ends what
// presents it, so a presentation never holds a graph that went.
#include "app/Model/CommandBase/Presentation/KRPresentedGraph.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"

class AmbrelDocument;
class DataDocumentDrawingGraph;

class KRDocumentPresentedGraph : public KRPresentedGraph, public KRDocumentListener {
public:
    KRDocumentPresentedGraph(AmbrelDocument& document, DataDocumentDrawingGraph& graph);
    ~KRDocumentPresentedGraph() override;
    KRDocumentPresentedGraph(const KRDocumentPresentedGraph&) = delete;
    KRDocumentPresentedGraph& operator=(const KRDocumentPresentedGraph&) = delete;

    // None once the graph left the document.
    DataDocumentDrawingGraph* graph() const { return graph_; }

    KRSize drawingViewSize() const override;
    KRDrawingViewDelegate& drawingDelegate() override;
    // The graph's own fitted drawing; none once the graph left.
    VQDrawingGroup::Ptr presentationGraphicFor(const platform::View& view) override;
    // The graph's own context menu at a point of its drawing (none once the
    // graph left, or where the document shows no context menus).
    std::shared_ptr<platform::Menu> menuAtPoint(_Point2D point, const platform::Event& event) override;
    platform::UndoManager* undoManager() override;
    void removingGraph(KRGraphLink& graph) override;

private:
    void endPresentations();

    AmbrelDocument& document_;
    DataDocumentDrawingGraph* graph_;
};
