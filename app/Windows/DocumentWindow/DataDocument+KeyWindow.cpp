// The window's key changes, the split views' resize notice and the optional
// view in the top-left corner of the graph view. The document relays the key
// changes to its listeners after the loupe and hover window have followed.
#include <map>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/UI/Application.h"

namespace {

std::map<std::string, DataDocument::TopLeftLayout>& topLeftLayouts() {
    static std::map<std::string, DataDocument::TopLeftLayout> layouts;
    return layouts;
}

}  // namespace

void DataDocument::registerTopLeftLayout(const std::string& name, TopLeftLayout make) {
    if (make) topLeftLayouts()[name] = std::move(make);
    else topLeftLayouts().erase(name);
}

void DataDocument::resetDrawingViewSize() {
    const platform::GraphicsRect frame = scroll_->frame();
    for (const KRGraphEntryPtr& entry : document_.listOfAllGraphs()) {
        if (!entry->drawsInCanvas()) continue;
        if (auto* graph = dynamic_cast<KRGraphEntry*>(entry.get()); graph && graph->drawing())
            graph->drawing()->setDrawingViewSize(frame.width, frame.height);
    }
    placeGraphViewOnScreen();
    ++drawingSizeResets_;
    if (document_.numberOfGraphs() >= 2) document_.updateListOfGraphs();
}

void DataDocument::splitViewDidResizeSubviews() {
    if (closingScript_) return;
    resetDrawingViewSize();
    const PointerTools tools = pointerTools_ ? pointerTools_() : PointerTools{};
    if (tools.hoverInformationOn || tools.magnificationOn) updateMagnificationTracker();
}

bool DataDocument::pointerOverGraph() const {
    const auto [x, y] = platform::Application::mouseLocation();
    // The graph's own window: the document window, its separate graph window or the full-screen panel.
    const std::shared_ptr<platform::Window> shownIn = scroll_->window();
    const platform::Window& window = shownIn ? *shownIn : *window_;
    const platform::GraphicsPoint p = scroll_->convertPointFromView(window.convertPointFromScreen({x, y}), nullptr);
    return p.x >= 0 && p.y >= 0 && p.x <= scroll_->width() && p.y <= scroll_->height();
}

void DataDocument::windowDidBecomeKey() {
    windowIsKey_ = true;
    // The floating graph panel comes back to the front with its window.
    if (inFullScreenMode_ && fullScreenShowGraph() && panel_ && !panelVisible_) panelVisible_ = true;
    magnificationWindowToggled(true, acceptsMouseMovedEvents_, pointerOverGraph());
    document_.performSelectorOnAllListeners(KRDocumentNotice::WindowDidBecomeKey,
                                            &KRDocumentListener::documentWindowDidBecomeKey);
}

void DataDocument::windowDidResignKey() {
    windowIsKey_ = false;
    magnificationWindowToggled(false, acceptsMouseMovedEvents_, false);
    document_.performSelectorOnAllListeners(KRDocumentNotice::WindowDidResignKey,
                                            &KRDocumentListener::documentWindowDidResignKey);
}

KRDrawingView* DataDocument::currentDrawView() const {
    DataDocumentDrawing* graph = document_.currentGraph();
    return graph ? graph->drawingViewOfGraph() : nullptr;
}

// The drawing view holds no subviews of its own here: the corner view is
// laid over it in the scroll view that shows it, at the same top-left corner.
void DataDocument::displayViewInTopLeft(const std::string& layout) {
    KRDrawingView* drawView = currentDrawView();
    if (!drawView) return;
    if (!viewForTopLeftCorner_) {
        const auto found = topLeftLayouts().find(layout);
        if (found != topLeftLayouts().end()) viewForTopLeftCorner_ = found->second(document_);
        if (!viewForTopLeftCorner_) return;
    }
    if (viewForTopLeftCorner_->superview()) return;
    const platform::GraphicsRect own = viewForTopLeftCorner_->frame();
    viewForTopLeftCorner_->setFrame({0, scroll_->height() - own.height, own.width, own.height});
    scroll_->addSubview(viewForTopLeftCorner_);
    drawView->setNeedsDisplay(true);
}

void DataDocument::hideViewInTopLeft() {
    if (!viewForTopLeftCorner_ || !viewForTopLeftCorner_->superview()) return;
    viewForTopLeftCorner_->removeFromSuperview();
    if (KRDrawingView* drawView = currentDrawView()) drawView->setNeedsDisplay(true);
}
