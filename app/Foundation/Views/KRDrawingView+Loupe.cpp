// The graph view under the loupe: where it lies and its graph redrawn
// magnified, not its bitmap enlarged.
#include <algorithm>
#include <cmath>

#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Event.h"
#include "shared/Drawing/Support/VQMagnificationWindow.h"
#include "shared/Quartz/VQDrawingContext.h"

namespace {

VQRect rectOf(const platform::GraphicsRect& r) { return {r.x, r.y, r.width, r.height}; }

_Point2D centreOf(const VQRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

}  // namespace

std::optional<platform::Screen> KRDrawingView::screenForMagnification() const {
    if (!screen_) return std::nullopt;
    const VQRect& f = screen_->screenFrame;
    // The placement keeps only the frame of its screen, so the full screen record is found again
    // by comparing frames, all four numbers exactly.
    for (const platform::Screen& s : platform::Screen::screens())
        if (s.frame.x == f.x && s.frame.y == f.y && s.frame.width == f.width && s.frame.height == f.height) return s;
    // When no listed screen has that frame, a record is made from it. Its visible frame is then
    // the whole frame, with nothing taken off.
    platform::Screen s;
    s.frame = s.visibleFrame = platform::GraphicsRect{f.x, f.y, f.width, f.height};
    return s;
}

// With the view's corner at (100, 50) on the screen, the screen point (130, 80) becomes (30, 30).
// Without a placement the point comes back unchanged.
platform::GraphicsPoint KRDrawingView::convertScreenPointToMagnifiedView(platform::GraphicsPoint point) const {
    const _Point2D origin = screen_ ? screen_->viewOrigin : _Point2D{0, 0};
    return {point.x - origin.x, point.y - origin.y};
}

platform::GraphicsRect KRDrawingView::boundsForMagnification() const { return {0, 0, frame_.width, frame_.height}; }

std::optional<platform::GraphicsColor> KRDrawingView::backgroundColorForMagnification(const VQMagnificationWindow&) {
    return delegate_ ? delegate_->backgroundColorForMagnification() : std::nullopt;
}

bool KRDrawingView::magnifyPortionIntoCrop(platform::GraphicsContext& context, const platform::GraphicsRect& portion,
                                           const platform::GraphicsRect& destination,
                                           const platform::GraphicsRect& crop) {
    // Written as negated comparisons, the tests also catch sizes that are not a number. The
    // portion's width must be positive because the factor below divides by it.
    if (!graphic_ || !(destination.width > 0) || !(destination.height > 0) || !(portion.width > 0)) return true;
    VQRect P = rectOf(portion);
    // The graphic counts from its own corner, the portion from the view's, so the centring shift
    // comes off. The scale stays in, as the tree is already drawn at it.
    if (drawSizeSet()) {
        const _Point2D shift = centringShift();
        P.x -= shift.x, P.y -= shift.y;
    }
    // Magnified in the drawing tree up to the drawing scale, then as a
    // whole, so that line widths and texts keep their size in points.
    const double m = std::max(1.0, drawingScale_);
    // Destination 200 wide, portion 50 wide: f is 4. At drawing scale 2, m is 2, so scaleBy
    // magnifies by 2 and magnify by 2 again. At scale 0.5, m is 1 and scaleBy does it all.
    const double f = destination.width / P.width;
    const _Point2D cP = centreOf(P), cD = centreOf(rectOf(destination));
    const VQRect K = rectOf(crop);
    // Crop and target centre are divided by m because magnify multiplies them back to their
    // places.
    const VQRect Km{K.x / m, K.y / m, K.width / m, K.height / m};
    VQDrawingBasic::Ptr drawn = graphic_->scaleBy(f / m, cP, _Point2D{cD.x / m, cD.y / m}, Km);
    if (drawn && m != 1) drawn = drawn->magnify(m);
    // The tree is now in the context's coordinates, hence the undivided crop.
    if (drawn) drawn = drawn->simplifyDrawingOutside(K);

    platform::GraphicsContextScope current(&context);
    auto drawing = VQDrawingContext::createWithContext(&context);
    drawing->setLineWidthForWindow(backingScale_);
    drawing->setFontSettings();
    if (drawn) drawn->drawToCurrentContext(*drawing);
    // Drawn last, so that it lies over the graph. The delegate counts in drawing units: with f 4
    // and scale 2 it gets the factor 8, and the centre (100, 60) becomes (50, 30).
    if (delegate_) {
        const _Point2D around = drawingScale_ == 1 ? cP : _Point2D{cP.x / drawingScale_, cP.y / drawingScale_};
        if (auto hover = delegate_->hoverForLoupe(*this, f * drawingScale_, around, cD, K))
            hover->drawThisObject(*drawing);
    }
    return true;
}

bool KRDrawingView::magnifyWithEvent(const platform::Event& event) {
    VQMagnificationWindow* glass = VQMagnificationWindow::openLoupe();
    if (!glass || glass->forView().get() != this) return false;
    // The exponential keeps the factor positive and lets opposite pinches cancel: 0.2 gives about
    // 1.105, -0.2 about 0.905.
    const double factor = std::exp(0.5 * event.magnification);
    if (event.has(platform::ModifierFlags::kControl))
        glass->scaleSmallRadius(factor);
    else
        glass->scaleLargeRadius(factor);
    return true;
}
