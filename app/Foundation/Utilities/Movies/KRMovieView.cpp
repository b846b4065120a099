/*
 * Sizes the view inside its scroll view and paints the parent's drawing centred on white, with the
 * area around the drawing shaded. The fit comes first: it sets the view's size, and drawing later
 * derives the centring offsets from that size. Each paint clips the dirty rectangle to the bounds,
 * fills it white, then builds a fresh group of content and shading and draws it into the context.
 */
#include "app/Foundation/Utilities/Movies/KRMovieView.h"

#include <cmath>

#include "app/Foundation/Utilities/Movies/KRMovieFileGeneration.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Path2D/Path2D.h"

namespace {

// Two closed loops (the frame and the view enlarged by 2) filled at 50 %
// black: with the even-odd fill only the outside of the frame is shaded.
VQDrawingBasic::Ptr shade(double ox, double oy, double right, double top, double w, double h) {
    const double loops[2][5][2] = {
        {{ox, oy}, {right, oy}, {right, top}, {ox, top}, {ox, oy}},
        {{-2, -2}, {-2, h + 2}, {w + 2, h + 2}, {w + 2, -2}, {-2, -2}},
    };
    // Each loop takes six columns, a header (0, 5) giving its point count and then five points,
    // the last repeating the first to close it. Two loops make the 12 columns, so another loop or
    // corner needs a wider array.
    MutableDoubleArray array(2, 12, 1);
    long c = 0;
    for (const auto& loop : loops) {
        array(0, c) = 0;
        array(1, c++) = 5;
        for (const auto& p : loop) {
            array(0, c) = p[0];
            array(1, c++) = p[1];
        }
    }
    auto path = VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(Path2D(array)));
    if (!path) return nullptr;
    path->shouldFillCurve();
    path->setCurveStyle(VQDrawingStyleCurve::fillWithColor(VQColor::grey(0, 0.5)));
    return path;
}

}  // namespace

KRMovieView::Fit KRMovieView::fitInScrollView(double dw, double dh, double s, double sw, double sh, bool overlay) {
    Fit fit;
    if (dw == 0 || dh == 0) {
        fit.width = sw;
        fit.height = sh;
        return fit;
    }
    // Example without overlay: a 302 by 202 scroll view leaves 300 by 200. A 400 by 190 drawing at
    // scale 1 needs the horizontal scroller, whose 15 units leave 185 of height, so the vertical
    // one is needed too. At 180 high it still fits, and the height becomes 185.
    double aw = sw - 2, ah = sh - 2;
    const double nw = std::ceil(dw * s), nh = std::ceil(dh * s);
    const double allowance = overlay ? 0 : 15;
    fit.horizontalScroller = nw > aw;
    fit.verticalScroller = nh > ah;
    if (fit.horizontalScroller && !fit.verticalScroller) {
        if (nh > ah - allowance)
            fit.verticalScroller = true;
        else
            ah -= allowance;
    } else if (fit.verticalScroller && !fit.horizontalScroller) {
        if (nw > aw - allowance)
            fit.horizontalScroller = true;
        else
            aw -= allowance;
    }
    fit.width = std::max(nw, aw);
    fit.height = std::max(nh, ah);
    return fit;
}

void KRMovieView::resizeToFitScrollView(platform::ScrollView& scrollView, bool overlayScrollers) {
    // Stored even when the size stays the same, because the scroller flags can change alone: in
    // the 400 by 190 case both overlay settings give 400 by 200, but only one needs the vertical
    // scroller.
    fit_ = fitInScrollView(drawingWidth_, drawingHeight_, drawingScale_, scrollView.width(), scrollView.height(),
                           overlayScrollers);
    if (fit_.width != width() || fit_.height != height()) setFrameSize(fit_.width, fit_.height);
}

VQDrawingGroup::Ptr KRMovieView::drawingForRect(const platform::GraphicsRect& dirty) {
    const platform::GraphicsRect r = platform::intersectionRect(dirty, bounds());
    auto outer = VQDrawingGroup::create();
    const double ox = std::round((width() - drawingWidth_ * drawingScale_) / 2);
    const double oy = std::round((height() - drawingScale_ * drawingHeight_) / 2);
    if (VQDrawingGroup::Ptr content = parent_ ? parent_->currentDrawingContent() : nullptr) {
        auto placed = VQDrawingGroup::createWithDrawingObject(content);
        // Only the offset is applied, at scale 1, so the content must already be at drawingScale_
        // to match the frame computed below.
        placed->shiftByAndScale({ox, oy}, 1);
        outer->addObject(placed);
    }
    const platform::GraphicsRect frame{ox, oy, std::round(drawingWidth_ * drawingScale_),
                                       std::round(drawingHeight_ * drawingScale_)};
    // A dirty rectangle wholly inside the frame touches no shaded area, so the shading is left
    // out.
    const bool covers = r.x >= frame.x && r.y >= frame.y && r.x + r.width <= frame.x + frame.width &&
                        r.y + r.height <= frame.y + frame.height;
    if (!covers)
        if (auto s = shade(ox, oy, ox + frame.width, oy + frame.height, width(), height())) outer->addObject(s);
    const platform::GraphicsRect visible = visibleRect();
    const double area = width() * height();
    // Cropping is kept for large views showing under 1 % of their area: at 4000 by 3000 the limit
    // is 120,000, so a visible 300 by 300 crops and 400 by 400 does not. A result that is not a
    // group leaves the full drawing in use.
    if (visible.width > 40 && visible.height > 40 && area > 1'000'000 && 0.01 * area > visible.width * visible.height)
        if (auto cropped = std::dynamic_pointer_cast<VQDrawingGroup>(outer->simplifyDrawingOutside({r.x, r.y, r.width, r.height})))
            outer = cropped;
    return outer;
}

void KRMovieView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    const platform::GraphicsRect r = platform::intersectionRect(dirty, bounds());
    context.setFillColor({1, 1, 1, 1});
    // The white must go down before the drawing, since the half-transparent shading darkens what
    // lies beneath it.
    context.fillRect(r);
    auto drawing = drawingForRect(dirty);
    platform::GraphicsContextScope current(&context);
    auto vq = VQDrawingContext::createWithContext(&context);
    vq->setFontSettings();
    vq->setLineWidthForWindow(backingScale_);
    drawing->drawThisObject(*vq);
}
