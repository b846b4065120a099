#pragma once
// What a marker drawing's redraw keeps of its points for a magnified
// rectangle: the points that land in the rectangle (padded by the largest
// marker) once mapped by x → (x − p)·s + q, mapped, with their point
// numbers, and where each came from, so that per-point sizes and marker
// indices can be taken for the same points.
#include <memory>
#include <vector>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"

class KRPointsMarkersMapping;
class VQIntArrayContainer;

class KRMarkersRedrawCut {
public:
    // Points in drawing coordinates, or data points mapped into them as they
    // are read when there is a mapping (those it drops are skipped).
    KRMarkersRedrawCut(const KRPointsMarkers::Points& points, const KRPointsMarkersMapping* mapping, double s,
                       _Point2D p, _Point2D q, const VQRect& R, double pad);

    bool isEmpty() const { return !points_ || kept_.empty(); }
    const KRPointsMarkers::Points& points() const { return points_; }
    // The entries of a per-point list at the kept points; none for none.
    KRPointsMarkers::Values pick(const KRPointsMarkers::Values& values) const;
    std::shared_ptr<VQIntArrayContainer> pick(const std::shared_ptr<VQIntArrayContainer>& values) const;

    // The largest marker size: the common size, or the largest per-point size
    // (a radius times scale, or the diameter of a circle of that area).
    static double largestSize(const KRPointsMarkers::Values& values, double size, double scale, bool sizeIsRadius);

private:
    KRPointsMarkers::Points points_;
    std::vector<long> kept_;
};
