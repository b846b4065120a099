/*
 * Runs the view's frame cycle and its mouse handling. A pending redraw makes displayIfNeeded call
 * the delegate, which can take a pass from currentRenderPassDescriptor, draw into its target and
 * then call presentDrawable to read the pixels back as the shown picture. Pass and read-back share
 * one target, which is remade when the pixel size changes.
 */
#include "shared/VQGL/XRMetalDrawingView.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/PopUpMenus.h"
#include "shared/Support/Errors/VQMessageCenter.h"

bool XRMetalDrawingView::displayIfNeeded() {
    if (dirtyRects().empty()) return false;
    // Cleared before the delegate draws, so an area marked dirty during the drawing stays pending
    // for the next call.
    clearDirtyRects();
    if (delegate_) delegate_->drawInMTKView(*this);
    return true;
}

void XRMetalDrawingView::setBackingScaleFactor(double scale) {
    // NaN, infinity and 0.5 all become 1; 2 stays 2.
    scale = std::isfinite(scale) ? std::max(1.0, scale) : 1.0;
    if (scale == scale_) return;
    scale_ = scale;
    setNeedsDisplay();
}

platform::GpuRenderPassDescriptor* XRMetalDrawingView::currentRenderPassDescriptor() {
    // Rounded to whole pixels: 100.3 points at scale 2 give 201.
    const int w = static_cast<int>(std::lround(width() * scale_)), h = static_cast<int>(std::lround(height() * scale_));
    if (!device_ || w < 1 || h < 1) return nullptr;
    if (!target_ || target_->width() != w || target_->height() != h) {
        target_ = device_->newRenderTarget(w, h);
        if (!target_) return nullptr;
    }
    pass_ = platform::GpuRenderPassDescriptor{};
    pass_.target = target_.get();
    pass_.clearColor = clearColor_;
    // Points at a member that the next call overwrites, so it must not be kept from frame to
    // frame.
    return &pass_;
}

void XRMetalDrawingView::presentDrawable() {
    if (!target_) return;
    presented_ = target_->readBitmap();
    ++framesPresented_;
}

void XRMetalDrawingView::mouseDown(const platform::Event& event) {
    if (event.has(platform::ModifierFlags::kControl)) return View::mouseDown(event);
    platform::GraphicsPoint last = event.locationInWindow;
    platform::PropertyList argument = platform::PropertyList::dictionary();
    // Ends only when the left button goes up; other events taken here are dropped. After a press
    // at (10, 10), drags to (13, 9) and (15, 9) send (3, -1) and then (2, 0).
    for (;;) {
        const auto next = platform::EventTracking::nextEvent(std::chrono::milliseconds(20));
        if (!next) continue;  // no event within the wait: wait again
        if (next->type == platform::EventType::LeftMouseDragged) {
            const float dx = static_cast<float>(next->locationInWindow.x - last.x);
            const float dy = static_cast<float>(next->locationInWindow.y - last.y);
            if (delegate_) delegate_->sendCameraChange({dx, dy}, *next, *this, argument);
            // A step that did not move keeps the last place.
            if (dx != 0 || dy != 0) last = next->locationInWindow;
        }
        if (next->type == platform::EventType::LeftMouseUp) return;
    }
}

void XRMetalDrawingView::magnifyWithEvent(double magnification, const platform::Event& event) {
    if (delegate_) delegate_->sendCameraZoomChange(magnification, event, *this);
}

std::shared_ptr<platform::Menu> XRMetalDrawingView::menuForEvent(const platform::Event& event) {
    XRMetalDrawingDelegate* d = delegate_ ? delegate_->drawingDelegate() : nullptr;
    if (!d) return nullptr;
    // An empty optional means the delegate offers no menus and is reported; a null menu inside it
    // shows nothing and stays silent.
    if (auto menu = d->menuForEvent(event)) {
        if (*menu) platform::Menu::popUpContextMenu(*menu, this, platform::PopUpMenus::kSmallSystemFontSize);
    } else {
        VQMessageCenter::addMessage("menuForEvent: not implemented for " + d->className());
    }
    return nullptr;
}
