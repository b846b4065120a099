// The loupe's picture: the focus ring, the bridge to the magnified circle
// and the magnified part of the view inside it.
#include <cmath>
#include <numbers>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsPath.h"
#include "shared/Drawing/Support/VQMagnificationView.h"
#include "shared/Drawing/Support/VQMagnificationWindow.h"

using platform::GraphicsPoint;
using platform::GraphicsRect;

namespace {

// Radius of the two circles whose arcs form the curved sides of the bridge.
constexpr double kBridgeRadius = 100;
constexpr double kPi = std::numbers::pi;

// The oval lies 5 inside its circle, which leaves a grey rim: radius 20 gives a square of side 30.
GraphicsRect ovalSquare(GraphicsPoint c, double radius) {
    return {c.x - radius + 5, c.y - radius + 5, 2 * radius - 10, 2 * radius - 10};
}

}  // namespace

void VQMagnificationView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    if (panel_) panel_->drawIntoContentWindow(context);
}

void VQMagnificationWindow::drawIntoContentWindow(platform::GraphicsContext& g) {
    const GraphicsPoint F = focusPoint_, C = center_;
    const double r = focusRadius_, R = magnificationRadius_;
    const double A = R + kBridgeRadius, B = r + kBridgeRadius;
    const double d = std::hypot(F.x - C.x, F.y - C.y), phi = std::atan2(F.y - C.y, F.x - C.x);
    // Four times the area of the triangle of sides A, B and d (Heron), for
    // the angles where the bridge arcs touch the circles.
    const double s = (A + B + d) / 2;
    // The product is negative when d is over A + B or under their difference. The NaN then reaches
    // alpha and beta, and the method returns before drawing anything, the magnified part included.
    // With R = 180, r = 20 and d = 283, Q is about 66000, alpha 0.43 and beta 1.33.
    const double Q = 4 * std::sqrt(s * (s - d) * (s - A) * (s - B));
    const double alpha = std::atan(Q / (A * A + d * d - B * B)), beta = std::atan(Q / (B * B + d * d - A * A));
    if (!std::isfinite(alpha) || !std::isfinite(beta)) return;  // too far apart for a bridge
    // The centres of the bridge's two sides: each is R + 100 from C and r + 100 from F, so an arc
    // of radius 100 about it touches both circles.
    const GraphicsPoint P1{C.x + A * std::cos(phi - alpha), C.y + A * std::sin(phi - alpha)};
    const GraphicsPoint P2{C.x + A * std::cos(phi + alpha), C.y + A * std::sin(phi + alpha)};

    platform::GraphicsPath path;
    path.addEllipseInRect(ovalSquare(F, r));
    // The outline runs around F, P1, C and P2, each arc starting at the touching point where the
    // last one ended, so their order and angles belong together.
    path.moveTo(F.x + r * std::cos(phi - beta + kPi), F.y + r * std::sin(phi - beta + kPi));
    path.addArc(F.x, F.y, r, phi - beta + kPi, phi + beta + kPi, true);
    path.addArc(P1.x, P1.y, kBridgeRadius, phi + beta + 2 * kPi, kPi - alpha + phi, false);
    path.addArc(C.x, C.y, R, phi - alpha, phi + alpha, true);
    path.addArc(P2.x, P2.y, kBridgeRadius, phi + alpha + kPi, phi - beta, false);
    path.closeSubpath();
    g.setFillColor(platform::GraphicsColor{0.25, 0.25, 0.25, 0.75});
    g.beginPath();
    g.addPath(path);
    g.fillPath();

    // This clip and the one added in drawMagnifiedPortion both last until restoreGState.
    g.saveGState();
    platform::GraphicsPath lens;
    lens.addEllipseInRect(ovalSquare(C, R));
    g.beginPath();
    g.addPath(lens);
    g.clip();
    drawMagnifiedPortion(g);
    g.restoreGState();
}

void VQMagnificationWindow::drawMagnifiedPortion(platform::GraphicsContext& g) {
    if (!forView_) return;
    // The focus point on the screen, in the view's window, in the view.
    const GraphicsPoint p = forView_->convertScreenPointToMagnifiedView(convertPointToScreen(focusPoint_));

    // Radii 20 and 180 give sides 30 and 350, so m is about 11.7. The focus radius is at least 7,
    // so side never falls below 4.
    const double side = 2 * focusRadius_ - 10, destinationSide = 2 * magnificationRadius_ - 10;
    const GraphicsRect source{p.x - focusRadius_ + 5, p.y - focusRadius_ + 5, side, side};
    const GraphicsRect square = ovalSquare(center_, magnificationRadius_);
    const double m = destinationSide / side;

    // The source cut to the view; the magnified picture keeps its scale.
    GraphicsRect clipped = source;
    const GraphicsRect bounds = forView_->boundsForMagnification();
    // The width shrinks before x is reset, since it needs the old x: x = -10 and width 30 become 0
    // and 20, and the destination starts 10 * m further right. A source beyond the view ends with
    // a negative size and is not drawn.
    if (clipped.x < 0) clipped.width += clipped.x, clipped.x = 0;
    if (clipped.y < 0) clipped.height += clipped.y, clipped.y = 0;
    if (clipped.x + clipped.width > bounds.width) clipped.width = bounds.width - clipped.x;
    if (clipped.y + clipped.height > bounds.height) clipped.height = bounds.height - clipped.y;
    if (clipped.height < 0 || clipped.width < 0) return;
    const GraphicsRect destination{square.x + (clipped.x - source.x) * m, square.y + (clipped.y - source.y) * m,
                                   clipped.width * m, clipped.height * m};

    VQMagnifiedView* view = forView_.get();
    const std::optional<platform::GraphicsColor> background = view->backgroundColorForMagnification(*this);
    if (background) {
        g.setFillColor(*background);
        g.fillRect(destination);
    } else {
        g.clearRect(destination);
    }
    platform::GraphicsPath cut;
    cut.addRect(destination);
    g.beginPath();
    g.addPath(cut);
    g.clip();
    // The plain variant is asked only when this one answers false, and its own answer is ignored.
    if (!view->magnifyPortionIntoCrop(g, clipped, destination, square))
        view->magnifyPortionInto(g, clipped, destination);
}
