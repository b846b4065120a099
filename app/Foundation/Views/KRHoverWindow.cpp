/*
 * Keeps one hover bubble for a drawing view and redraws it when the item under the pointer
 * changes. A pointer move asks the view for an answer, which is cached with its serial; the
 * content view later paints from that cache. Once disconnected, the window neither asks nor draws.
 */
#include "app/Foundation/Views/KRHoverWindow.h"

#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Foundation/Views/KRHoverView.h"
#include "shared/Quartz/VQDrawingContext.h"

KRHoverWindow::KRHoverWindow(KRDrawingView& view, const VQRect& frame)
    : forView_(&view), frame_(frame), content_(std::make_shared<KRHoverView>(this)) {
    content_->setFrame(platform::GraphicsRect{0, 0, frame.width, frame.height});
}

// The content view is shared and may outlive the window, so its plain pointer back must be cleared
// here.
KRHoverWindow::~KRHoverWindow() { content_->windowGone(); }

void KRHoverView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    platform::View::drawRect(context, dirty);
    if (window_) window_->drawIntoContentWindow(context);
}

void KRHoverWindow::forceRedraw() {
    ++displayRequests_;
    content_->setNeedsDisplay();
}

void KRHoverWindow::drawIntoContentWindow(platform::GraphicsContext& context) const {
    if (!open_ || !cachedDrawContent_) return;
    if (auto drawing = VQDrawingContext::createWithContext(&context)) cachedDrawContent_->drawThisObject(*drawing);
}

std::unique_ptr<KRHoverWindow> KRHoverWindow::createWindowFor(KRDrawingView& view, _Point2D pointer) {
    const auto& screen = view.screenPlacement();
    if (!screen) return nullptr;
    std::unique_ptr<KRHoverWindow> window(new KRHoverWindow(view, screen->screenFrame));
    window->recreateGraphic(pointer);
    window->forceRedraw();
    return window;
}

bool KRHoverWindow::recreateGraphic(_Point2D pointer) {
    if (!open_ || !forView_) return false;
    const auto& screen = forView_->screenPlacement();
    const _Point2D origin = screen ? screen->viewOrigin : _Point2D{0, 0};
    // Screen to view coordinates: a pointer at (500, 300) with the view's origin at (120, 80)
    // gives (380, 220).
    pointInView_ = {pointer.x - origin.x, pointer.y - origin.y};
    const auto answer = forView_->hoverInfoForPoint(pointInView_);
    // Only two equal serials keep the cache. An answer without a serial cannot be compared and
    // counts as new; no answer at all empties the cache and also returns true.
    if (answer && answer->serial && cachedSerial_ && *answer->serial == *cachedSerial_) return false;
    cachedDrawContent_ = answer ? answer->graphic : nullptr;
    cachedSerial_ = answer ? answer->serial : std::nullopt;
    return true;
}

void KRHoverWindow::mouseMoved(_Point2D pointer) {
    if (recreateGraphic(pointer)) forceRedraw();
}

void KRHoverWindow::mouseDown() { KRFloatingAlert::removeAlert(); }

void KRHoverWindow::disconnect() {
    open_ = false;
    cachedDrawContent_.reset();
    cachedSerial_.reset();
    // The view is not owned, so this must run before the view goes if the window is still to get
    // pointer moves.
    forView_ = nullptr;
}
