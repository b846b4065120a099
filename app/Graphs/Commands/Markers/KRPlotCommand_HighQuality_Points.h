#pragma once
// The redraw object that a drawing of markers of one type carries: asked to
// render magnified, it builds the same markers again from the same
// arguments, sharp at the new scale, for the points that stay visible.
#include <cstdint>
#include <memory>
#include <optional>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkersMapping.h"
#include "shared/Quartz/VQDrawingGroup.h"

class KRPlotCommand_HighQuality_Points : public VQDrawingHighQualityCallback {
public:
    static std::shared_ptr<KRPlotCommand_HighQuality_Points> createWithPoints(
        const KRPointsMarkers::Points& points, int64_t type, double size, const KRPointsMarkers::Values& radius,
        double scale, bool sizeIsRadius, const KRPointsMarkers::Style& style, const KRPointsMarkers::Style& fillStyle,
        const VQRect& drawRect);
    // The same for data points that are mapped only when a magnified
    // drawing is asked for (markers of one size).
    static std::shared_ptr<KRPlotCommand_HighQuality_Points> createWithDataPoints(
        const KRPointsMarkers::Points& dataPoints, const KRPointsMarkersMapping& mapping, int64_t type, double size,
        double scale, bool sizeIsRadius, const KRPointsMarkers::Style& style, const KRPointsMarkers::Style& fillStyle,
        const VQRect& drawRect);

    // Points mapped by x → (x − p)·s + q, cropped to R padded by the marker size.
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    std::string description() const override { return "markers"; }

    // Drawing coordinates, or data coordinates when there is a mapping.
    KRPointsMarkers::Points pts;
    std::optional<KRPointsMarkersMapping> mapping;
    int64_t type = 0;
    double markerSize = 0;
    // One size per point, or none; times rScale, a radius or an area.
    KRPointsMarkers::Values pointRadius;
    double rScale = 1;
    bool sizeIsRadius = true;
    KRPointsMarkers::Style lineStyle, fillStyle;
    VQRect drawRect{};
};
