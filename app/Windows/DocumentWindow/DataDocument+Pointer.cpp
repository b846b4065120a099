// The two windows that follow the mouse over the graph, the loupe and the
// hover information: the document keeps at most one of each and drops them
// whenever they no longer fit the switches or the window stops being key.
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Foundation/Views/KRHoverWindow.h"
#include "platform/UI/Application.h"
#include "shared/Drawing/Support/VQMagnificationWindow.h"

namespace {

_Point2D pointerOnScreen() {
    const auto [x, y] = platform::Application::mouseLocation();
    return {x, y};
}

}  // namespace

bool DataDocument::magnifierWanted() {
    const bool application = pointerTools_ && pointerTools_().magnificationOn;
    return document_.delegateShouldDisplayLoop().value_or(application);
}

void DataDocument::dropLoupe() {
    magnifier_ = false;
    magnifierWindow_ = nullptr;
    // Kept until disconnected: its closing notification may reach this document again.
    const std::shared_ptr<VQMagnificationWindow> loupe = std::move(loupe_);
    if (loupe) loupe->disconnect();
}

void DataDocument::dropHover() {
    hover_ = false;
    if (hoverWindow_) hoverWindow_->disconnect();
    hoverWindow_.reset();
}

void DataDocument::dropBoth() {
    dropLoupe();
    dropHover();
}

void DataDocument::updateMagnificationTracker() {
    const bool M = magnifierWanted();
    const bool H = pointerTools_ && pointerTools_().hoverInformationOn;
    tracking_ = M || H;
    if (M) {
        dropHover();
        return;
    }
    dropLoupe();
    if (!H) dropHover();
}

void DataDocument::magnificationWindowToggled(bool windowIsKey, bool acceptsMouseMoved, bool pointerOverGraph) {
    const bool M = magnifierWanted();
    const bool H = pointerTools_ && pointerTools_().hoverInformationOn;
    if (!M && !H) {
        tracking_ = false;
        dropBoth();
        return;
    }
    if (windowIsKey) {
        updateMagnificationTracker();
        // The tool shows at once, without waiting for the mouse to move.
        if (pointerOverGraph) mouseEntered(true);
        return;
    }
    if (!acceptsMouseMoved) {
        tracking_ = false;
        return;
    }
    updateMagnificationTracker();
    dropBoth();
}

void DataDocument::mouseEntered(bool graphInKeyWindow) {
    if (!graphInKeyWindow) return;
    const std::optional<bool> delegate = document_.delegateShouldDisplayLoop();
    const bool loupe = magnifierWanted();
    const bool hoverWanted = pointerTools_ && pointerTools_().hoverInformationOn;
    if (loupe && magnifier_) return;
    if (hoverWanted && hover_) return;
    if (magnifier_) return;
    // An embedding program that keeps the loupe off wants neither window here.
    if (delegate && !*delegate) return;
    if (loupe) {
        if (magnifiedView_)
            if (std::shared_ptr<VQMagnifiedView> view = magnifiedView_())
                loupe_ = VQMagnificationWindow::createWindowFor(view);
        magnifier_ = true;
        magnifierWindow_ = window_.get();
    } else if (hoverWanted) {
        if (hoverView_)
            if (KRDrawingView* view = hoverView_()) hoverWindow_ = KRHoverWindow::createWindowFor(*view, pointerOnScreen());
        hover_ = true;
    }
}

void DataDocument::mouseExited() { dropBoth(); }

void DataDocument::mouseMoved(const platform::Event& event) {
    if (loupe_) loupe_->mouseMoved(event);
    if (hoverWindow_) hoverWindow_->mouseMoved(pointerOnScreen());
}

void DataDocument::windowResignedKey(const platform::Window* window) {
    if (window && window == magnifierWindow_) mouseExited();
}

bool DataDocument::handleScrollWheel(const platform::Event* event) {
    if (!magnifier_) return false;
    ++loupeScrolls_;
    if (loupe_ && event) loupe_->scrollWheel(*event);
    return true;
}
