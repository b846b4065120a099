// Crop paths: the drawing rectangle with a hole in the shape of every
// marker, so that a line clipped with it (nonzero winding) does not show
// under the markers. Marker loops run counter-clockwise, the rectangle
// clockwise.
#include <cmath>
#include <numbers>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkersShapes.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQMarkerTypes.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

using namespace kr_markers;

namespace {

// The loop of a tag cropped by its circumscribed circle: n points round
// the circle, the last exactly the first.
void circleLoop(LoopPath& path, double x, double y, double r, int n) {
    std::vector<_Point2D> pts;
    pts.reserve(n);
    const double step = 2 * std::numbers::pi / (n - 1);
    for (int k = 0; k < n - 1; ++k) pts.push_back({x + r * std::cos(k * step), y + r * std::sin(k * step)});
    pts.push_back(pts.front());
    path.openLoop(pts);
}

} // namespace

std::shared_ptr<VQDrawingPath> KRPointsMarkers::createCropForFillPoints(const Points& points, int64_t type,
                                                                        double size, const Values& radius,
                                                                        double scale, const VQRect& r, double,
                                                                        const KRMarkerCaller*) {
    if (!points || vqmarkers::dropsFillType(type)) return nullptr;
    const long n = points->numberOfPoints();
    if (n >= maximumPointNumber() || n == 0) return nullptr;
    const PointCollection2D pc = points->pointCollection();
    const _Point2D* pts = pc.Points().Pointer();
    DoubleArray values;
    if (radius) values = radius->doubleArray();
    const double Lx = r.x - 0.001, Ly = r.y - 0.001, Ux = r.x + r.width + 0.001, Uy = r.y + r.height + 0.001;
    // The diamonds keep the sign of a per-point size: a negative one leaves the point out.
    const bool signedSize = type == vqmarkers::kDiamond || type == vqmarkers::kSolidDiamond;
    // Only sizes below 300 get a loop (below), so only they count here; an
    // infinite or NaN size must not reach the conversion to int.
    const int fixedCircle =
        size > 0 && size < 300 ? std::max(6, static_cast<int>(std::ceil(std::numbers::pi * size / 2))) : 6;
    const bool symbols = vqmarkers::outlineOf(type) == vqmarkers::Outline::Symbol;
    const auto& outline = outlineOffsets(type);
    LoopPath loops;
    platform::GraphicsPath cg;
    for (long i = 0; i < n; ++i) {
        double s = size;
        if (radius) {
            s = values(i) * scale;
            if (!signedSize) s = std::fabs(s);
        }
        const double px = pts[i].x, py = pts[i].y;
        if (!(s > 0 && s < 300) || !std::isfinite(px) || !std::isfinite(py)) continue;
        if (px < Lx || px > Ux || py < Ly || py > Uy) continue;
        if (symbols) {
            addCircle(cg, px, py, s);
        } else if (!outline.empty()) {
            loops.closedLoop(px, py, s, outline);
        } else {
            circleLoop(loops, px, py, s / 2, radius ? 50 : fixedCircle);
        }
    }
    if (symbols) {
        cg.moveTo(r.x, r.y);
        cg.lineTo(r.x, r.y + r.height);
        cg.lineTo(r.x + r.width, r.y + r.height);
        cg.lineTo(r.x + r.width, r.y);
        cg.closeSubpath();
        return VQDrawingPathFromCGPath::createWithCGPath(cg);
    }
    loops.openLoop({{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y},
                    {r.x, r.y}});
    return VQDrawingPathFromObj::createFromPath(loops.container());
}
