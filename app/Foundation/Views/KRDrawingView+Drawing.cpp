// What the graph view shows: the graph centred at its fixed size with the
// area around it dimmed, or filling the view, the border, the window-size
// overlay while a resize is under way, and the delegate's overlay.
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

std::string number(double v) { return VQDrawingNumber(v); }

// Everything between the graph rectangle G and the view's bounds grown by 2
// points: two loops in opposite senses, filled with the nonzero rule.
void fillBackdrop(platform::GraphicsContext& context, const VQRect& G, double W, double H, double alpha) {
    // Inside G the two loops cancel to a winding of 0 and the graph stays clear; turning one of
    // them round would dim the graph too. Where G reaches beyond the outer loop the winding is 1
    // and it would be filled, but drawRect's clip keeps that out of sight.
    context.beginPath();
    context.moveTo(G.x, G.y);
    context.lineTo(G.x + G.width, G.y);
    context.lineTo(G.x + G.width, G.y + G.height);
    context.lineTo(G.x, G.y + G.height);
    context.closePath();
    context.moveTo(-2, -2);
    context.lineTo(-2, H + 2);
    context.lineTo(W + 2, H + 2);
    context.lineTo(W + 2, -2);
    context.closePath();
    context.setFillColor({0, 0, 0, alpha});
    context.fillPath(false);
}

void drawSizeOverlay(platform::GraphicsContext& context, double W, double H) {
    const double x0 = std::round(W / 2) - 45, y0 = std::round(H / 2) - 15;
    platform::GraphicsPath box;
    box.addRoundedRect({x0, y0, 90, 30}, 10, 10);
    context.beginPath();
    context.addPath(box);
    context.setFillColor({0, 0, 0, 0.6});
    context.fillPath();
    auto font = platform::GraphicsFont::userFont(15);
    if (!font) return;
    const std::string text = number(W) + " x " + number(H);
    const platform::GraphicsTextExtent extent = platform::GraphicsContext::measureText(text, *font);
    const double textHeight = extent.ascent + extent.descent;
    context.setFillColor({1, 1, 1, 1});
    // The text is centred on the box by its full height, then raised by the descent to find the
    // baseline: with an ascent of 14 and a descent of 4 the baseline is at y0 + 10, which leaves 6
    // points above and below.
    context.showText(text, *font, {x0 + 45 - extent.width / 2, y0 + 15 - textHeight / 2 + extent.descent});
}

} // namespace

KRDrawingView::~KRDrawingView() {
    // The call queued by changingSizeInteractively holds this view's bare pointer, so it must be
    // dropped before the view is gone.
    platform::RunLoop::main().cancelPrevious(this);
    // Moved out first: a handler may remove itself.
    auto handlers = std::move(goneHandlers_);
    for (auto& [owner, handler] : handlers)
        if (handler) handler();
}

// An owner has one handler at most: a new one replaces the old and moves to the end of the calling
// order. The owner pointer is only compared, never followed.
void KRDrawingView::setGoneHandler(const void* owner, std::function<void()> handler) {
    removeGoneHandler(owner);
    goneHandlers_.emplace_back(owner, std::move(handler));
}

void KRDrawingView::removeGoneHandler(const void* owner) {
    std::erase_if(goneHandlers_, [owner](const auto& entry) { return entry.first == owner; });
}

VQRect KRDrawingView::visibleRect() const {
    return visibleRect_.value_or(VQRect{0, 0, frame_.width, frame_.height});
}

void KRDrawingView::drawRect(platform::GraphicsContext& context, const VQRect& dirty) {
    const double W = frame_.width, H = frame_.height;
    const VQRect C = VQDrawingRectIntersection(dirty, {0, 0, W, H});
    platform::GraphicsContextScope current(&context);
    auto drawing = VQDrawingContext::createWithContext(&context);
    drawing->setLineWidthForWindow(backingScale_);
    drawing->setFontSettings();
    drawing->setDrawnAheadOfTheScreen(drawingAhead_);
    // Both ways out, the snapshot's early return and the normal end, must restore this state.
    context.saveGState();
    context.beginPath();
    context.addRect({C.x, C.y, C.width, C.height});
    context.clip();

    // The snapshot is stretched to the present size without asking the delegate for anything, so
    // neither its overlay nor the border is drawn afresh here.
    if (scalesOnResize_ && snapshot_) {
        context.drawImage(*snapshot_, {0, 0, W, H});
        context.restoreGState();
        return;
    }
    // Called before graphic_ is read, so a graphic the delegate sets now is the one drawn. The
    // clock starts after it, so its time is not in the logged figure, while the delegate's overlay
    // is.
    if (delegate_) delegate_->aboutToRedraw(*this);
    const bool timing = delegate_ && delegate_->shouldPrintTimingResults();
    const auto started = std::chrono::steady_clock::now();
    if (!hideBackground_) {
        context.setFillColor({1, 1, 1, 1});
        context.fillRect({C.x, C.y, C.width, C.height});
    }
    if (shouldDrawBorder_) {
        // The line runs along the bounds themselves, so the clip leaves its inner half point.
        context.beginPath();
        context.addRect({0, 0, W, H});
        context.setStrokeColor({191.0 / 255, 191.0 / 255, 191.0 / 255, 1});
        context.setLineWidth(1);
        context.strokePath();
    }
    if (drawSizeSet()) {
        const _Point2D shift = centringShift();
        const double s = drawingScale_;
        if (graphic_) {
            // The shift goes on a new group, not on graphic_, or it would add up from one drawing
            // to the next. The second group puts the cropping in view coordinates, those of C.
            auto wrapped = VQDrawingGroup::createWithDrawingObject(graphic_);
            wrapped->shiftByAndScale(shift, 1);
            auto outer = VQDrawingGroup::createWithDrawingObject(wrapped);
            const VQRect visible = visibleRect();
            // Cropping starts when the view has over 100 times the visible area: a view of 4000 by
            // 3000 with 400 by 250 in sight compares 120000 with 100000 and is cropped, while 800
            // by 600 in sight is not. It may leave no group at all, hence the check before
            // drawing.
            const double area = W * H;
            // A graph magnified far beyond the window draws only what can be seen.
            if (visible.width > 40 && visible.height > 40 && area > 1e6 && area / 100 > visible.width * visible.height)
                outer = outer->cropOutside(C);
            if (outer) outer->drawThisObject(*drawing);
        }
        const VQRect G{shift.x, shift.y, std::round(s * drawingWidth_), std::round(s * drawingHeight_)};
        // Painted after the graph, so whatever the graph draws beyond its rectangle is dimmed as
        // well. It is skipped when the part being redrawn lies within the graph.
        if (!VQDrawingRectContainsRect(G, C)) fillBackdrop(context, G, W, H, darkMode_ ? 0.85 : 0.5);
    } else {
        if (graphic_) graphic_->drawThisObject(*drawing);
        // Bitmaps and other output off the screen never get the size box, and a small view goes
        // without, as the box is 90 by 30.
        if (context.isDrawingToScreen() && shouldDrawWindowSize_ && drawWindowSize_ && W > 120 && H > 50)
            drawSizeOverlay(context, W, H);
    }
    context.restoreGState();
    // The clip is already lifted here, so the delegate is handed C to know the part being redrawn.
    // The context is still the current one until this method returns.
    if (delegate_) delegate_->drawOverlayForRect(C);
    if (timing) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        platform::SystemLog::write("Drawing time (" + std::to_string(delegate_->serialNumber()) +
                                   ") = " + number(seconds) + " seconds");
    }
}

void KRDrawingView::drawRectAheadOfTheScreen(platform::GraphicsContext& context, const VQRect& dirty) {
    drawingAhead_ = true;
    drawRect(context, dirty);
    drawingAhead_ = false;
}

void KRDrawingView::changingSizeInteractively() {
    if (ignoreInteractiveSizeChange_ || !shouldDrawWindowSize_ || sentACallback_) return;
    drawWindowSize_ = true;
    // With no delay the call comes on a later turn of the run loop. sentACallback_ keeps a single
    // call pending however many size changes arrive before it, and stoppedChangingInteractively
    // clears it for the next round.
    platform::RunLoop::main().performAfterDelay([this] { stoppedChangingInteractively(); },
                                                platform::RunLoop::Clock::duration::zero(), this);
    sentACallback_ = true;
}

void KRDrawingView::stoppedChangingInteractively() {
    sentACallback_ = false;
    // Cleared before the redraw is asked for, so that the drawing it brings leaves the size box
    // out.
    drawWindowSize_ = false;
    setNeedsDisplay(true);
}

// Works in one direction: false is ignored, and a second true reports a message and keeps the
// first snapshot.
void KRDrawingView::setScalesOnResize(bool flag) {
    if (!flag) return;
    if (scalesOnResize_) {
        VQMessageCenter::addMessage("Settings scalesOnResize twice");
        return;
    }
    // With no snapshot set, the drawRect call below takes the full path although scalesOnResize_
    // is already true. If the width is 0 or no bitmap can be made, the view goes on drawing in
    // full.
    snapshot_ = nullptr;
    scalesOnResize_ = true;
    if (frame_.width == 0) return;
    // Rounded up so that a part of a point still gets a pixel: a width of 100.2 takes 101 pixels.
    const int pw = static_cast<int>(std::ceil(frame_.width)), ph = static_cast<int>(std::ceil(frame_.height));
    auto context = pw > 0 && ph > 0 ? platform::GraphicsContext::createBitmap(pw, ph, frame_.width, frame_.height) : nullptr;
    if (!context) return;
    drawRect(*context, {0, 0, frame_.width, frame_.height});
    snapshot_ = context->bitmapImage();
}
