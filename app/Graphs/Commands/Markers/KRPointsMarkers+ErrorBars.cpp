// Error-bar glyphs: bars with or without caps, a line through the point,
// or a diamond or an ellipse through the ends of the bars.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkersShapes.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"

using namespace kr_markers;

namespace {

using Style = KRPointsMarkers::Style;

double capFactor(int64_t tag) {
    switch (tag) {
    case 2: return 3;
    case 3: return 6;
    case 4: return 9;
    case 5: return 0;
    case 7: return 2;
    default: return 4;
    }
}

// Limits in the coordinates of the error values, compared before transformX and transformY are
// applied.
struct Window {
    double x0, x1, y0, y1;
};

// v holds x, y, the minus and plus x ends, then the minus and plus y ends; bits 1 and 2 of b
// switch on the x ends, 4 and 8 the y ends. Bars in one direction need the point within the window
// across them and a span overlapping it along them. With both directions only the spans must
// overlap, so the centre may lie outside. A NaN in a tested value fails its comparison and drops
// the point.
bool passesWindow(int b, const double v[6], const Window& w) {
    const bool ybar = b & 12, xbar = b & 3;
    if (ybar && xbar) return v[4] <= w.y1 && v[5] >= w.y0 && v[2] <= w.x1 && v[3] >= w.x0;
    if (ybar) return v[0] >= w.x0 && v[0] <= w.x1 && v[4] <= w.y1 && v[5] >= w.y0;
    return v[1] >= w.y0 && v[1] <= w.y1 && v[2] <= w.x1 && v[3] >= w.x0;
}

// Joins four quarter curves, each with its own half axes, so unequal errors give a lopsided but
// closed outline. Control points sit at the fraction k of a half axis: for X = 10 and Xp = 20 the
// first is at x = 15.51784. A side whose end equals the centre becomes a straight line between Ym
// and Yp.
void ellipse(platform::GraphicsPath& p, double X, double Y, double Xm, double Xp, double Ym, double Yp) {
    constexpr double k = 0.551784;
    p.moveTo(X, Ym);
    if (Xp != X) {
        p.curveTo(X + k * (Xp - X), Ym, Xp, Y + k * (Ym - Y), Xp, Y);
        p.curveTo(Xp, Y + k * (Yp - Y), X + k * (Xp - X), Yp, X, Yp);
    } else {
        p.lineTo(X, Yp);
    }
    if (Xm != X) {
        p.curveTo(X + k * (Xm - X), Yp, Xm, Y + k * (Yp - Y), Xm, Y);
        p.curveTo(Xm, Y + k * (Ym - Y), X + k * (Xm - X), Ym, X, Ym);
    } else {
        p.lineTo(X, Ym);
    }
    p.closeSubpath();
}

// A corner equal to the one before it is left out, which happens when two neighbouring ends both
// fall on the centre.
void diamond(LoopPath& path, double X, double Y, double Xm, double Xp, double Ym, double Yp) {
    const _Point2D v[4] = {{X, Ym}, {Xp, Y}, {X, Yp}, {Xm, Y}};
    std::vector<_Point2D> pts{v[0]};
    for (int i = 1; i < 4; ++i)
        if (v[i].x != pts.back().x || v[i].y != pts.back().y) pts.push_back(v[i]);
    pts.push_back(v[0]);
    path.openLoop(pts);
}

// Joins the combined minus end to the combined plus end through the point, so errors in both x and
// y give a slanted line. A side without errors is left out, and a point without any adds nothing.
void lineThrough(LoopPath& path, double X, double Y, double Xm, double Xp, double Ym, double Yp) {
    const bool minus = Xm != X || Ym != Y, plus = Xp != X || Yp != Y;
    if (minus && plus) path.openLoop({{Xm, Ym}, {X, Y}, {Xp, Yp}});
    else if (minus) path.openLoop({{Xm, Ym}, {X, Y}});
    else if (plus) path.openLoop({{X, Y}, {Xp, Yp}});
}

} // namespace

// Expects one column per point and six rows holding the ends as positions, not as distances from
// the point. Unusable input and tag 1 give null; points that are all filtered out give an empty
// group instead.
KRPointsMarkers::Group KRPointsMarkers::computeErrorBars(const Values& errors,
                                                         const std::shared_ptr<VQCharacterArrayContainer>& types,
                                                         double shiftX, double shiftY, const VQBoundingRange& cropWith,
                                                         const VQ1DAdezDrawingInfo* info, int64_t tag,
                                                         const std::optional<VQColor>& lColor,
                                                         const std::optional<VQColor>& fColor, double lineWidth) {
    if (tag == 1 || !types || !errors) return nullptr;
    const DoubleArray e = errors->doubleArray();
    const long N = e.n();
    if (N == 0 || e.m() < 6) return nullptr;
    const CharacterArray bits = types->characterArray();
    double w = lineWidth;
    // The negated test also catches NaN. A width of 0 stays valid and later means that no line is
    // drawn.
    if (!(w >= 0) || !std::isfinite(w)) w = 0.5;
    const double W = std::min(w, 300.0);
    const Box2D box = info ? info->boundingBox() : Box2D{0, 0, 0, 0, 0};
    // cropWith narrows the window in x only; y keeps the limits of the box.
    const Window win{std::max(box.xmin, cropWith.minR), std::min(box.xmax, cropWith.maxR), box.ymin, box.ymax};
    const VQRect G = info ? info->graphRegion() : VQRect{0, 0, 0, 0};
    const double g0x = G.x, g0y = G.y, g1x = G.x + G.width, g1y = G.y + G.height;
    const double capL = g0x - W, capR = g1x + W, capB = g0y - W, capT = g1y + W;
    Style fill = fColor ? VQDrawingStyleCurve::fillWithColor(fColor) : nullptr;
    Style line = lColor && W != 0 ? VQDrawingStyleCurve::createWithColor(lColor, W) : nullptr;
    auto group = VQDrawingGroup::createWithCapacity(1);
    auto tx = [&](double v) { return info ? info->transformX(v) : v; };
    auto ty = [&](double v) { return info ? info->transformY(v) : v; };
    const bool shapes = tag == 6 || tag == 8 || tag == 9;
    const double c = capFactor(tag) * (W > 2 ? W / 2 : 1);
    LoopPath shared;
    const long typeCount = bits.Length();
    for (long i = 0; i < N; ++i) {
        // Types shorter than the values: the missing points have no bars.
        if (i >= typeCount) break;
        const int b = static_cast<unsigned char>(bits(i));
        double v[6];
        // Rows 0, 2 and 3 are x positions, the others y positions. Shifting comes before the
        // window test, so a point is judged where it will be drawn.
        for (int r = 0; r < 6; ++r) v[r] = e(r, i) + ((r == 0 || r == 2 || r == 3) ? shiftX : shiftY);
        if (!passesWindow(b, v, win)) continue;
        const double X = tx(v[0]), Y = ty(v[1]);
        if (!std::isfinite(X) || !std::isfinite(Y)) continue;
        if (shapes) {
            // An end that is switched off or does not map to a finite number falls back to the
            // centre, which the shape helpers take as no error on that side.
            auto endX = [&](int bit, double end) {
                if (!(b & bit)) return X;
                const double t = tx(end);
                return std::isfinite(t) ? t : X;
            };
            auto endY = [&](int bit, double end) {
                if (!(b & bit)) return Y;
                const double t = ty(end);
                return std::isfinite(t) ? t : Y;
            };
            const double Xm = endX(1, v[2]), Xp = endX(2, v[3]), Ym = endY(4, v[4]), Yp = endY(8, v[5]);
            if (tag == 6) {
                lineThrough(shared, X, Y, Xm, Xp, Ym, Yp);
            } else if (tag == 9) {
                platform::GraphicsPath p;
                ellipse(p, X, Y, Xm, Xp, Ym, Yp);
                // A null style adds no leaf: there is no fill colour, or the line has no colour or
                // zero width.
                for (const Style& st : {fill, line}) {
                    if (!st) continue;
                    auto leaf = VQDrawingPathFromCGPath::createWithCGPath(p);
                    leaf->setCurveStyle(st);
                    group->addObject(leaf);
                }
            } else {
                LoopPath d;
                diamond(d, X, Y, Xm, Xp, Ym, Yp);
                auto container = d.container();
                for (const Style& st : {fill, line}) {
                    if (!st) continue;
                    auto leaf = VQDrawingPathFromObj::createFromPath(container);
                    leaf->setCurveStyle(st);
                    group->addObject(leaf);
                }
            }
            continue;
        }
        // With bars both ways the centre can lie outside the region, so the vertical bar is
        // skipped once even its caps and line width cannot reach in.
        if ((b & 12) && X - c <= capR && X + c >= capL) {
            const double Em = ty(v[4]), Ep = ty(v[5]);
            double L = Y, U = Y;
            if (b & 4) {
                // An end below the region, or not finite, is cut at the edge and gets no cap: with
                // g0y = 50 and Em = 20 the bar starts at 50.
                if (!std::isfinite(Em) || Em < g0y) L = g0y;
                else {
                    L = Em;
                    if (c != 0) shared.segment(X - c, Em, X + c, Em);
                }
            }
            if (b & 8) {
                if (!std::isfinite(Ep) || Ep > g1y) U = g1y;
                else {
                    U = Ep;
                    if (c != 0) shared.segment(X - c, Ep, X + c, Ep);
                }
            }
            if (U != L) shared.segment(X, L, X, U);
        }
        // The same steps with x and y exchanged: ends are cut at the left and right edges, and the
        // caps stand upright.
        if ((b & 3) && Y - c <= capT && Y + c >= capB) {
            const double Em = tx(v[2]), Ep = tx(v[3]);
            double L = X, U = X;
            if (b & 1) {
                if (!std::isfinite(Em) || Em < g0x) L = g0x;
                else {
                    L = Em;
                    if (c != 0) shared.segment(Em, Y - c, Em, Y + c);
                }
            }
            if (b & 2) {
                if (!std::isfinite(Ep) || Ep > g1x) U = g1x;
                else {
                    U = Ep;
                    if (c != 0) shared.segment(Ep, Y - c, Ep, Y + c);
                }
            }
            if (U != L) shared.segment(L, Y, U, Y);
        }
    }
    // Bars and the lines of tag 6 share one path, hence one leaf for all points; tags 8 and 9 have
    // already added theirs point by point.
    if ((tag != 8 && tag != 9) && lColor && W != 0 && !shared.empty()) {
        auto leaf = VQDrawingPathFromObj::createFromPath(shared.container());
        auto st = VQDrawingStyleCurve::color(lColor, false);
        st->setLineWidth(W);
        leaf->setCurveStyle(st);
        group->addObject(leaf);
    }
    // Shape ends are not cut at the edges as bar ends are, so a group reaching past the region is
    // cropped as a whole.
    if (shapes && !group->isEmpty()) {
        const VQRect bounds = group->boundingRectangle();
        const bool inside = bounds.x >= G.x && bounds.y >= G.y && bounds.x + bounds.width <= g1x &&
                            bounds.y + bounds.height <= g1y;
        if (!inside) {
            auto crop = VQDrawingPathRectangle::createWithRect(G);
            if (crop) return group->cropWith(crop);
        }
    }
    return group;
}
