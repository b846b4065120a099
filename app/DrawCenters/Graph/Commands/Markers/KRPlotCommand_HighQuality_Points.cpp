/*
 * Builds point markers afresh at a given magnification, so they are drawn at their new size and
 * not stretched from an earlier picture. Both scaleBy methods follow one path: the largest marker
 * size sets a margin, cropAndMap keeps the points that fall in the target rectangle with that
 * margin, and the list of kept positions then thins the per-point values and marker indices to
 * match. KRPointsMarkers draws what is left. The target rectangle is in coordinates after the
 * magnification.
 */
#include "app/DrawCenters/Graph/Commands/Markers/KRPlotCommand_HighQuality_Points.h"

#include <algorithm>
#include <cmath>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {

// The points (and their per-point values and marker indices) that land in
// R padded by pad after the mapping, mapped; the kept positions in order.
struct Cropped {
    KRPointsMarkers::Points points;
    // Entry i is the source position of the kept point i, so it has the same length as points and
    // can index any array that runs parallel to the source.
    std::vector<long> kept;
};

// Points in drawing coordinates, or data points mapped into them as they
// are read (those the mapping drops are skipped): no mapped copy is made.
Cropped cropAndMap(const KRPointsMarkers::Points& points, const KRPointsMarkersMapping* mapping, double s,
                   _Point2D p, _Point2D q, const VQRect& R, double pad) {
    Cropped out;
    // Without points the result holds a null collection, which the callers test before drawing.
    if (!points) return out;
    const PointCollection2D c = points->pointCollection();
    const _Point2D* pts = c.Points().Pointer();
    const long n = c.Length();
    const IntArray numbers = c.PointNumbers();
    ArrayOf<_Point2D> mapped(n);
    MutableIntArray numbersKept(n, 1, 1);
    long k = 0;
    for (long i = 0; i < n; ++i) {
        // With no mapping the point is taken as it stands, already in drawing coordinates.
        _Point2D d = pts[i];
        if (mapping && !mapping->map(pts[i], d)) continue;
        // Moves p to q and scales around it: with p (10, 10), q (0, 0) and s 4, the point (12, 11)
        // lands on (8, 4).
        const double x = (d.x - p.x) * s + q.x, y = (d.y - p.y) * s + q.y;
        // Written as a negated test so that a NaN coordinate is dropped; points exactly on the
        // padded edge are kept.
        if (!(x >= R.x - pad && x <= R.x + R.width + pad && y >= R.y - pad && y <= R.y + R.height + pad)) continue;
        mapped.Pointer()[k] = {x, y};
        numbersKept(k) = numbers(i);
        out.kept.push_back(i);
        ++k;
    }
    if (k < n) mapped.ShrinkTo(k);
    // Copied to exactly k entries, so the numbers match the shortened points; a kept point retains
    // its original number.
    MutableIntArray nums(k, 1, 1);
    for (long i = 0; i < k; ++i) nums(i) = numbersKept(i);
    out.points = VQContainerPointCollection2D::createWithObject(PointCollection2D(mapped, nums));
    return out;
}

KRPointsMarkers::Values pick(const KRPointsMarkers::Values& values, const std::vector<long>& kept) {
    // Null stays null, which leaves the common marker size in force.
    if (!values) return nullptr;
    const DoubleArray v = values->doubleArray();
    auto out = VQDoubleArrayContainer::createArrayOfLength(kept.size());
    double* d = out->mutableDoublePointer();
    for (size_t i = 0; i < kept.size(); ++i) d[i] = v(kept[i]);
    return out;
}

// Gives the common size when there are no per-point values. Otherwise a radius counts in
// proportion to its value and other values by their square root: a value of 4 at scale 1 gives
// about 2.26.
double largestSize(const KRPointsMarkers::Values& values, double size, double scale, bool sizeIsRadius) {
    if (!values) return size;
    const DoubleArray v = values->doubleArray();
    double big = 0;
    const double k = 2 * scale * 0.5641895835477563;
    for (long i = 0; i < v.Length(); ++i) {
        const double s = sizeIsRadius ? std::fabs(v(i) * scale) : std::sqrt(std::fabs(v(i))) * k;
        // Infinite and NaN sizes are passed over, or one bad value would make the margin useless;
        // if none is finite the result is 0.
        if (std::isfinite(s)) big = std::max(big, s);
    }
    return big;
}

} // namespace

// Leaves the mapping unset, which tells scaleBy that these points are already in drawing
// coordinates.
std::shared_ptr<KRPlotCommand_HighQuality_Points> KRPlotCommand_HighQuality_Points::createWithPoints(
    const KRPointsMarkers::Points& points, int64_t type, double size, const KRPointsMarkers::Values& radius,
    double scale, bool sizeIsRadius, const KRPointsMarkers::Style& style, const KRPointsMarkers::Style& fillStyle,
    const VQRect& drawRect) {
    auto cb = std::make_shared<KRPlotCommand_HighQuality_Points>();
    cb->pts = points;
    cb->type = type;
    cb->markerSize = size;
    cb->pointRadius = radius;
    cb->rScale = scale;
    cb->sizeIsRadius = sizeIsRadius;
    cb->lineStyle = style;
    cb->fillStyle = fillStyle;
    cb->drawRect = drawRect;
    return cb;
}

// Keeps the data points unmapped and lets scaleBy map them as it reads them. No per-point values
// are passed, so all markers share one size.
std::shared_ptr<KRPlotCommand_HighQuality_Points> KRPlotCommand_HighQuality_Points::createWithDataPoints(
    const KRPointsMarkers::Points& dataPoints, const KRPointsMarkersMapping& mapping, int64_t type, double size,
    double scale, bool sizeIsRadius, const KRPointsMarkers::Style& style, const KRPointsMarkers::Style& fillStyle,
    const VQRect& drawRect) {
    auto cb = createWithPoints(dataPoints, type, size, nullptr, scale, sizeIsRadius, style, fillStyle, drawRect);
    cb->mapping = mapping;
    return cb;
}

VQDrawingBasic::Ptr KRPlotCommand_HighQuality_Points::scaleBy(double s, _Point2D p, _Point2D q,
                                                              const VQRect& R) const {
    // A marker centred outside the rectangle can still reach into it, so the margin grows with the
    // magnification. A negative s must not make it negative.
    const double pad = largestSize(pointRadius, markerSize, rScale, sizeIsRadius) * std::fabs(s);
    Cropped c = cropAndMap(pts, mapping ? &*mapping : nullptr, s, p, q, R, pad);
    // When no point is near the rectangle the answer is an empty group, not null, so the caller
    // always has a drawing to place.
    if (!c.points || c.kept.empty()) return VQDrawingGroup::create();
    // Sizes grow with the magnification: a per-point value is a length
    // (scale times s) or an area (scale times s as well, on its square root).
    const VQRect rect{(drawRect.x - p.x) * s + q.x, (drawRect.y - p.y) * s + q.y, drawRect.width * s,
                      drawRect.height * s};
    auto g = KRPointsMarkers::createPoints(c.points, type, markerSize * s, pick(pointRadius, c.kept), rScale * s,
                                           sizeIsRadius, true, lineStyle, fillStyle, rect, 1, nullptr);
    return g ? VQDrawingBasic::Ptr(g) : VQDrawingGroup::create();
}

// The points held here are mapped already, so no mapping is passed; the rest follows the same path
// as the method above.
VQDrawingBasic::Ptr KRPlotCommand_HighQuality_VaryPoints::scaleBy(double s, _Point2D p, _Point2D q,
                                                                  const VQRect& R) const {
    const double pad = largestSize(radius, ptSize, rScale, sizeIsRadius) * std::fabs(s);
    Cropped c = cropAndMap(mappedPoints, nullptr, s, p, q, R, pad);
    if (!c.points || c.kept.empty()) return VQDrawingGroup::create();
    std::shared_ptr<VQIntArrayContainer> indices;
    if (markerVariableList) {
        const IntArray all = markerVariableList->intArray();
        MutableIntArray some(static_cast<long>(c.kept.size()), 1, 1);
        // Marker indices are picked by the same kept positions: with indices 1, 2, 3 and points 0
        // and 2 kept, they become 1, 3. Without a list the pointer stays null.
        for (size_t i = 0; i < c.kept.size(); ++i) some(static_cast<long>(i)) = all(c.kept[i]);
        indices = VQIntArrayContainer::createArrayWithConstObject(some);
    }
    auto g = KRPointsMarkers::createPointsVarying(c.points, style, colorLinesWith, fillStyle, colorFillWith, ptSize * s,
                                                  pick(radius, c.kept), rScale * s, sizeIsRadius, whichPoint,
                                                  markerList, indices);
    return g ? VQDrawingBasic::Ptr(g) : VQDrawingGroup::create();
}
