#pragma once
// The graph selector's thumbnails: a strip thumbnail of the graph that
// reports clicks to the selector instead of starting drags. Registered with
// the selector at start-up (registerWithGraphSelector), with the strip's bands.
#include <functional>
#include <memory>

#include "app/Windows/GraphList/KRViewOfGraph.h"
#include "app/Settings/InputControllers/KRGraphThumbnail.h"

class KRGraphSelectorThumbnail : public KRGraphThumbnail, public KRViewOfGraphDelegate {
public:
    KRGraphSelectorThumbnail(DataDocumentDrawing& graph, std::function<void()> clicked);
    ~KRGraphSelectorThumbnail() override;
    static void registerWithGraphSelector();
    // Where the thumbnails render (the process's queue unless set).
    static void setQueueForThumbnails(std::shared_ptr<KRThumbnailQueue> queue);

    const std::shared_ptr<platform::View>& thumbnailView() const override { return view_; }
    KRViewOfGraph& viewOfGraph() const { return *thumbnail_; }
    KRGraphLink* graph() const override;
    int64_t graphSerialNumber() const override { return thumbnail_->forDrawingSerialNumber(); }
    void setSelected(bool selected) override { thumbnail_->setSelected(selected); }
    bool selected() const override { return thumbnail_->selected(); }
    void updateGraphic() override { thumbnail_->updateGraphic(); }
    void checkForUpdate() override { thumbnail_->checkForUpdate(); }
    platform::GraphicsSize drawingSize() const override;
    std::shared_ptr<VQDrawingGroup> contentForThumbnail(double width, double height) override;
    void clickedOnGraphView(KRViewOfGraph& view) override;

private:
    std::shared_ptr<KRViewOfGraph> thumbnail_;
    std::shared_ptr<platform::View> view_;
    std::function<void()> clicked_;
};
