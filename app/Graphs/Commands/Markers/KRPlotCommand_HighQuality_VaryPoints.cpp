/*
 * Redraws varying markers magnified by cutting the points and their per-point lists with one
 * KRMarkersRedrawCut and building them again with createPointsVarying.
 */
#include "app/Graphs/Commands/Markers/KRPlotCommand_HighQuality_VaryPoints.h"

#include <cmath>

#include "app/Graphs/Commands/Markers/KRMarkersRedrawCut.h"

VQDrawingBasic::Ptr KRPlotCommand_HighQuality_VaryPoints::scaleBy(double s, _Point2D p, _Point2D q,
                                                                  const VQRect& R) const {
    const double pad = KRMarkersRedrawCut::largestSize(radius, ptSize, rScale, sizeIsRadius) * std::fabs(s);
    const KRMarkersRedrawCut cut(mappedPoints, nullptr, s, p, q, R, pad);
    if (cut.isEmpty()) return VQDrawingGroup::create();
    // Sizes and marker indices are picked at the same kept points so that they stay aligned;
    // markerList goes over whole, because the picked entries index into it.
    auto g = KRPointsMarkers::createPointsVarying(cut.points(), style, colorLinesWith, fillStyle, colorFillWith,
                                                  ptSize * s, cut.pick(radius), rScale * s, sizeIsRadius, whichPoint,
                                                  markerList, cut.pick(markerVariableList));
    return g ? VQDrawingBasic::Ptr(g) : VQDrawingGroup::create();
}
