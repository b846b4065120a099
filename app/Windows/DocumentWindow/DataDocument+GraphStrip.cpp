// The strip area of the window shows the document's graphs; the graph area
// shows the current one in its drawing view.
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/GraphList/KRDocumentGraphStrip.h"
#include "app/Windows/GraphList/KRViewOfGraphsList.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Windows/DocumentWindow/KRDocumentGraphView.h"
#include "platform/UI/Screen.h"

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
    placeGraphViewOnScreen();
}

void DataDocument::placeGraphViewOnScreen() {
    if (!graphView_) return;
    const platform::GraphicsRect frame = scroll_->frame();
    graphView_->setFrameSize(frame.width, frame.height);
    // The area in the window, then on the screen that holds the window's origin.
    const platform::GraphicsRect inWindow = scroll_->convertRectToView(scroll_->bounds(), nullptr);
    const platform::GraphicsRect window = window_->frame();
    const double x = window.x + inWindow.x, y = window.y + inWindow.y;
    graphView_->setScreenPlacement(x, y, screenFrameOfWindow());
}

platform::GraphicsRect DataDocument::screenFrameOfWindow() const {
    const platform::GraphicsRect window = window_->frame();
    for (const platform::Screen& screen : platform::Screen::screens())
        if (window.x >= screen.frame.x && window.x < screen.frame.x + screen.frame.width &&
            window.y >= screen.frame.y && window.y < screen.frame.y + screen.frame.height)
            return screen.frame;
    return platform::Screen::mainScreen().frame;
}
