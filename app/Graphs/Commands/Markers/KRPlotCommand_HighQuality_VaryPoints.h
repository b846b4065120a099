#pragma once
// The redraw object that a drawing of markers varying from point to point
// carries (colours by row, sizes, marker kinds): asked to render
// magnified, it builds the markers of the points that stay visible again,
// each with its own colour, size and kind, sharp at the new scale.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "shared/Quartz/VQDrawingGroup.h"

class VQIntArrayContainer;

class KRPlotCommand_HighQuality_VaryPoints : public VQDrawingHighQualityCallback {
public:
    // Points mapped by x → (x − p)·s + q, cropped to R padded by the largest marker.
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    std::string description() const override { return "varying markers"; }

    // Own coordinates, optionally with the row numbers the colours are taken for.
    KRPointsMarkers::Points mappedPoints;
    KRPointsMarkers::Style style, fillStyle;
    // Outline and fill colour per point, or none.
    KRColorForIndex colorLinesWith, colorFillWith;
    double ptSize = 0;
    KRPointsMarkers::Values radius;
    double rScale = 1;
    bool sizeIsRadius = true;
    int64_t whichPoint = 0;
    std::vector<int> markerList;
    // Per point, the index into markerList of its marker kind; or none.
    std::shared_ptr<VQIntArrayContainer> markerVariableList;
};
