// The strip area of the window shows the document's graphs; the graph area
// shows the current one in its drawing view.
#include "app/Document/AmbrelDocument.h"
#include "app/DrawCenters/Shared/GraphList/KRDocumentGraphStrip.h"
#include "app/DrawCenters/Shared/GraphList/KRViewOfGraphsList.h"
#include "app/DrawCenters/Shared/Window/DataDocument.h"
#include "app/DrawCenters/Shared/Window/KRDocumentGraphView.h"

void DataDocument::placeGraphStrip() {
    if (graphStrip_) return;
    graphStrip_ = std::make_shared<KRDocumentGraphStrip>(document_);
    graphStrip_->placeIn(*strip_);
    graphStrip_->graphsList().setPresentedGraphSource(
        [this](DataDocumentDrawing& graph) { return presentedGraphFor(&graph); });
}

void DataDocument::bringGraphWindowToFront() {
    if (!putGraphInSeparateWindow_ || inFullScreenMode_ || !separate_) return;
    separateVisible_ = true;
    ++separateFrontRequests_;
}

void DataDocument::placeGraphView() {
    if (graphView_) return;
    graphView_ = std::make_unique<KRDocumentGraphView>(document_);
    const platform::GraphicsRect frame = scroll_->frame();
    graphView_->setFrameSize(frame.width, frame.height);
}
