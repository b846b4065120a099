/*
 * Redraws markers magnified: scaleBy cuts the stored points to the visible ones, scales the sizes
 * and the drawing rectangle, and runs KRPointsMarkers::createPoints again. The two factories fill
 * the same fields; the one for data points adds the mapping, which is applied only inside the cut.
 */
#include "app/Graphs/Commands/Markers/KRPlotCommand_HighQuality_Points.h"

#include <cmath>

#include "app/Graphs/Commands/Markers/KRMarkersRedrawCut.h"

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
    // The cut compares points already magnified, so the pad is magnified too; fabs keeps a
    // negative s from turning it negative. A size of 6 at s = 4 pads by 24 on each side.
    const double pad = KRMarkersRedrawCut::largestSize(pointRadius, markerSize, rScale, sizeIsRadius) * std::fabs(s);
    const KRMarkersRedrawCut cut(pts, mapping ? &*mapping : nullptr, s, p, q, R, pad);
    if (cut.isEmpty()) return VQDrawingGroup::create();
    // Sizes grow with the magnification: a per-point value is a length
    // (scale times s) or an area (scale times s as well, on its square root).
    const VQRect rect{(drawRect.x - p.x) * s + q.x, (drawRect.y - p.y) * s + q.y, drawRect.width * s,
                      drawRect.height * s};
    // The cut's points are already mapped, so no mapping is passed on. The null caller skips the
    // loupe-only branch of createPoints, so markers are built here even where the first drawing
    // was left empty.
    auto g = KRPointsMarkers::createPoints(cut.points(), type, markerSize * s, cut.pick(pointRadius), rScale * s,
                                           sizeIsRadius, true, lineStyle, fillStyle, rect, 1, nullptr);
    return g ? VQDrawingBasic::Ptr(g) : VQDrawingGroup::create();
}
