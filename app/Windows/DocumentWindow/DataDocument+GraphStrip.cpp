// The strip area of the window shows the document's graphs; the graph area
// shows the current one in its drawing view.
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/GraphList/KRDocumentGraphStrip.h"
#include "app/Windows/GraphList/KRViewOfGraphsList.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Windows/DocumentWindow/KRDocumentGraphView.h"
#include "platform/UI/Screen.h"
#include "platform/UI/ScrollView.h"

namespace {

// The view that shows the graph in its pane: the document view of the
// scroll view the pane holds, which a page larger than the pane scrolls,
// else the pane itself.
const platform::View& shownPage(const platform::View& pane) {
    for (const std::shared_ptr<platform::View>& sub : pane.subviews())
        if (auto* scroll = dynamic_cast<const platform::ScrollView*>(sub.get()); scroll && scroll->documentView())
            return *scroll->documentView();
    return pane;
}

}  // namespace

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
    // The page where it lies after a scroll, so that the pointer's read-out
    // and the loupe find the point under the pointer.
    const platform::View& page = shownPage(*scroll_);
    graphView_->setFrameSize(page.width(), page.height());
    // The area in the window, then on the screen that holds the window's origin.
    const platform::GraphicsRect inWindow = page.convertRectToView(page.bounds(), nullptr);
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
