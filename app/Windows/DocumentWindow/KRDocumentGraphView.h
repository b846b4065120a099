#pragma once
// The drawing view of a document window's graph area: the view the current
// graph draws into, handed over whenever another graph becomes current and
// taken back before a graph leaves the document. The loupe, the hover
// window and the view's copies work on it.
#include <memory>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/GraphicsContext/GraphicsGeometry.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"

class AmbrelDocument;
class DataDocumentDrawing;
class DataDocumentDrawingGraph;
class KRDrawingView;

class KRDocumentGraphView : public KRDocumentListener {
public:
    explicit KRDocumentGraphView(AmbrelDocument& document);
    ~KRDocumentGraphView() override;
    KRDocumentGraphView(const KRDocumentGraphView&) = delete;
    KRDocumentGraphView& operator=(const KRDocumentGraphView&) = delete;

    KRDrawingView& view() { return *view_; }
    // The Cartesian graph the view shows; none when the current graph is
    // none or a polar graph (which the view shows too, without the loupe,
    // hover and axis tools that work on Cartesian graphs).
    DataDocumentDrawingGraph* shownGraph() const { return shown_; }
    // The view goes to the current graph (its frame the graph area's size).
    void showCurrentGraph();
    void setFrameSize(double width, double height);
    // Where the graph area lies on the screen: its lower left corner and the
    // screen's frame (the loupe and the hover window open there).
    void setScreenPlacement(double x, double y, const platform::GraphicsRect& screenFrame);

    void updateViewIfNeeded() override { showCurrentGraph(); }
    void removingGraph(KRGraphLink& graph) override;

private:
    void letGo();

    AmbrelDocument& document_;
    std::unique_ptr<KRDrawingView> view_;
    DataDocumentDrawingGraph* shown_ = nullptr;
    // The graph the view draws: shown_, or a polar graph.
    DataDocumentDrawing* drawn_ = nullptr;
    // Whether the shown graph still lives: a graph out of the list may live
    // on in the undo steps, or go with a document read anew.
    std::weak_ptr<KRDependencyBase> shownAlive_;
    KRNoticeFollowing notices_{this, {KRDocumentNotice::UpdateViewIfNeeded, KRDocumentNotice::RemovingGraph}};
};
