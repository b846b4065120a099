/*
 * Keeps the state of the graph view and converts points between view, drawing and screen. The
 * centring shift is computed afresh from frame, drawing size and scale at each call, so the
 * mappings follow a change of any of them at once. The exporter is filled from the same state.
 * Stopping the drawing blocks both new graphics and redraw requests until startDrawing.
 */
#include "app/Foundation/Views/KRDrawingView.h"

#include <algorithm>
#include <cmath>

void KRDrawingView::setGraphic(VQDrawingGroup::Ptr group) {
    // A graphic handed over while drawing is stopped is dropped, not kept for later.
    if (ignoreDrawing_ || group == graphic_) return;
    graphic_ = std::move(group);
}

void KRDrawingView::setDrawingDelegate(KRDrawingViewDelegate* delegate) {
    delegate_ = delegate;
    // The hover regions hold bare pointers to their owners, so they go too. Changing from one
    // delegate to another keeps graphic, snapshot and regions.
    if (!delegate_) {
        graphic_ = nullptr;
        snapshot_ = nullptr;
        trackingAreas_.clear();
    }
}

void KRDrawingView::setDrawingSize(double width, double height) {
    drawingWidth_ = width;
    drawingHeight_ = height;
}

KRSize KRDrawingView::drawingSize() const {
    if (drawSizeSet()) return {drawingWidth_, drawingHeight_};
    return frame_;
}

// Frame width 501, drawing width 200, scale 2: 50.5 becomes 51. A drawing larger than the frame
// gives a negative shift.
_Point2D KRDrawingView::centringShift() const {
    if (!drawSizeSet()) return {0, 0};
    // std::round rounds halves away from zero.
    return {std::round((frame_.width - drawingScale_ * drawingWidth_) / 2),
            std::round((frame_.height - drawingScale_ * drawingHeight_) / 2)};
}

_Point2D KRDrawingView::mapViewPointToGraphicPoint(_Point2D p) const {
    const _Point2D c = centringShift();
    // A scale of zero counts as 1 here, which avoids the division.
    if (drawingScale_ == 0) return {p.x - c.x, p.y - c.y};
    return {(p.x - c.x) / drawingScale_, (p.y - c.y) / drawingScale_};
}

_Point2D KRDrawingView::mapToPointInGraphic(_Point2D p) const {
    // Without a fixed size the drawing scale is not applied at all, whereas
    // mapViewPointToGraphicPoint would still divide by it.
    if (!drawSizeSet()) return p;
    return mapViewPointToGraphicPoint(p);
}

VQRect KRDrawingView::mapRectFromGraphicToView(const VQRect& r) const {
    if (!drawSizeSet()) return r;
    const _Point2D c = centringShift();
    const double s = drawingScale_;
    return {r.x * s + c.x, r.y * s + c.y, r.width * s, r.height * s};
}

_Point2D KRDrawingView::convertPointToScreen(_Point2D p) const {
    if (!screen_) return p;
    return {p.x + screen_->viewOrigin.x, p.y + screen_->viewOrigin.y};
}

std::optional<KRHoverResult> KRDrawingView::hoverInfoForPoint(_Point2D viewPoint) {
    if (!delegate_) return std::nullopt;
    return delegate_->hoverInfoFor(*this, mapToPointInGraphic(viewPoint), drawingScale_, centringShift());
}

void KRDrawingView::startDrawing() {
    // Cleared first, so that a graphic set during the delegate's update is accepted.
    ignoreDrawing_ = false;
    if (delegate_) delegate_->updateGraphicWhenPossible();
}

void KRDrawingView::setNeedsDisplay(bool flag) {
    if (flag && !ignoreDrawing_) ++redrawRequests_;
}

KRGraphExporter KRDrawingView::exporter() const {
    KRGraphExportSource source;
    source.drawingSize = drawingSize();
    source.drawingScale = drawingScale_;
    source.hideBackground = hideBackground_;
    source.graphic = graphic_;
    source.delegate = delegate_;
    return KRGraphExporter(std::move(source));
}

void KRDrawingView::resizeToFitScrollView(KRScrollViewModel* scroll) {
    const KRSize A = scroll ? scroll->frame : KRSize{};
    KRSize N = A;
    if (drawSizeSet()) {
        const KRSize a{A.width - 2, A.height - 2};
        const KRSize n{std::ceil(drawingWidth_ * drawingScale_), std::ceil(drawingHeight_ * drawingScale_)};
        N = {std::max(n.width, a.width), std::max(n.height, a.height)};
        bool vertical = n.height > a.height, horizontal = n.width > a.width;
        const double t = !scroll || scroll->overlayScrollers ? 0 : 15;
        if (horizontal && !vertical) {
            // The horizontal scroller takes height, which may call for the vertical one. In a 302
            // by 202 scroll view with classic scrollers, a drawing 400 by 190 has 185 points left
            // and needs both; one 400 by 150 needs only the horizontal one, and the view becomes
            // 400 by 185.
            if (a.height - t < n.height)
                vertical = true;
            else
                N.height = a.height - t;
        } else if (vertical && !horizontal) {
            if (a.width - t < n.width)
                horizontal = true;
            else
                N.width = a.width - t;
        }
        if (scroll) {
            scroll->horizontalScroller = horizontal;
            scroll->verticalScroller = vertical;
        }
    } else if (scroll && (scroll->horizontalScroller || scroll->verticalScroller)) {
        scroll->horizontalScroller = false;
        scroll->verticalScroller = false;
        if (delegate_) delegate_->updateGraphicWhenPossible();
    }
    if (!(N == frame_)) frame_ = N;
}
