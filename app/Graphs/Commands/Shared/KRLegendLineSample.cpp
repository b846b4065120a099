// The legend sample of a line with markers.
#include "app/Graphs/Commands/Shared/KRLegendLineSample.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {

double pixelCentre(double v, double s) { return (std::round(v * s - 0.5) + 0.5) / s; }

// Path2D gets the points and a table that strings them together: the point count, then the point
// indices in order, so five points give 5, 0, 1, 2, 3, 4. Nothing is closed here; a caller that
// wants an outline repeats the first point at the end.
std::shared_ptr<VQContainerPath2D> polyline(std::initializer_list<_Point2D> points) {
    ArrayOf<_Point2D> list(static_cast<long>(points.size()));
    ArrayOf<int> table(static_cast<long>(points.size()) + 1);
    std::copy(points.begin(), points.end(), list.Pointer());
    table.Pointer()[0] = static_cast<int>(points.size());
    for (int i = 0; i < static_cast<int>(points.size()); ++i) table.Pointer()[i + 1] = i;
    return VQContainerPath2D::createPathFromObject(Path2D(list, table, 1));
}

}  // namespace

KRLegendLineSample KRLegendLineSample::ofSettings(KRLineStyleInputController& lineStyle,
                                                  KRFillStyleInputController& fillStyle,
                                                  const KRMenuInputController& fillMethod,
                                                  const KRMenuInputController& pointStyle,
                                                  KRColorSelectorController& pointColor, double pointSize,
                                                  int64_t serial, const KRMarkerCaller* caller) {
    // The line and fill stay references that draw reads later, whereas the marker's values are
    // read now. The sample must not outlive the two controllers, nor the caller it keeps as a
    // plain pointer.
    KRLegendLineSample sample(lineStyle, fillStyle);
    sample.fillAlongX = fillMethod.whichTagSelected() < 10;
    sample.markerType = pointStyle.whichTagSelected();
    sample.markerColor = pointColor.color();
    sample.markerSize = pointSize;
    sample.controller = serial;
    sample.caller = caller;
    return sample;
}

std::shared_ptr<VQDrawingGroup> KRLegendLineSample::draw(const VQRect& r, const VQDrawingInfo* info, double s,
                                                         platform::PropertyList* information) const {
    auto group = VQDrawingGroup::createWithCapacity(4);
    KRDrawingCommand::addLegendDoubleClickTarget(information, r, controller);
    // The fill's edge, the line and the marker share this rounded centre and so stay aligned. With
    // y 0, height 20 and scale 1, cy is 10.5 rather than 10, and the fill strip ends there too.
    const double cx = pixelCentre(r.x + r.width / 2, s), cy = pixelCentre(r.y + r.height / 2, s);
    const bool drawLine = line.lineStyleSpecified() && line.color() && line.color()->alpha() > 0;
    KRPointsMarkers::Style markerFill;
    if (markerType >= 2 && markerColor && markerColor->alpha() > 0) markerFill = VQDrawingStyleCurve::color(markerColor, true);
    // A marker of size 20 in a rectangle 10 high is drawn at 12; one of size 8 stays at 8.
    const double size = std::min(1.2 * r.height, markerSize);
    const double prepare = info ? info->prepareForScale() : 1;
    // The cast gives null for no information as well as for information of another kind, and the
    // paths then keep their own coordinates.
    const auto* axes = dynamic_cast<const VQ1DAdezDrawingInfo*>(info);
    auto mapped = [&](const std::shared_ptr<VQContainerPath2D>& path) {
        auto node = VQDrawingPathFromObj::createFromPath(path);
        if (node && axes)
            node->setMapping(axes->xLinear(), axes->shiftX(), axes->scaleX(), axes->yLinear(), axes->shiftY(),
                             axes->scaleY());
        return node;
    };

    if (fill.fillSpecified()) {
        auto strip = mapped(polyline({{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, cy}, {r.x, cy}, {r.x, r.y}}));
        if (strip && fill.solidColor()) {
            strip->shouldFillCurve();
            strip->setCurveStyle(VQDrawingStyleCurve::color(fill.fillColor().color(), true));
            group->addObject(strip);
        } else if (strip) {
            const bool independent = info && info->destinationIsResolutionIndependent();
            // The graphic is laid out over the whole rectangle and then cropped to the strip, so
            // the sample shows half of a gradient or image instead of a squeezed whole.
            if (auto graphic = fill.graphicForRectangle(r, r, fillAlongX, false, independent)) {
                auto holder = VQDrawingGroup::createWithDrawingObject(graphic);
                holder->setCrop(strip);
                group->addObject(holder);
            }
        }
    }
    auto centre = VQContainerPointCollection2D::createWithOnePoint({cx, cy});
    if (drawLine) {
        auto style = line.lineStyle();
        auto stroke = mapped(polyline({{r.x, cy}, {r.x + r.width, cy}}));
        if (style && stroke) {
            stroke->setCurveStyle(style->changeLineJoin(0)->adjustPatternToCenterBasedOnLength(r.width));
            // An uncut line may run beneath the marker when both the marker's fill and the line's
            // colour are opaque. A fill of alpha 0.5, or no fill at all, would let the line show
            // inside the marker, so the line is cropped there.
            const bool solidMarker = markerFill && markerFill->color() && markerFill->color()->alpha() >= 1 &&
                                     style->color() && style->color()->alpha() >= 1;
            if (markerType >= 2 && !solidMarker) {
                auto holder = VQDrawingGroup::createWithDrawingObject(stroke);
                // The crop takes the same centre, type, size and scale as the marker below; if one
                // call changes without the other, the gap no longer fits the marker.
                holder->setCrop(KRPointsMarkers::createCropForFillPoints(centre, markerType, size, nullptr, 1, r, prepare,
                                                                         caller));
                group->addObject(holder);
            } else {
                group->addObject(stroke);
            }
        }
    }
    // This does not depend on drawLine: with no line drawn, the marker still takes its outline
    // from the line's colour and width.
    if (markerType >= 2) {
        auto outline = VQDrawingStyleCurve::createWithColor(line.color(), line.lineWidth())->changeLineJoin(0);
        if (auto markers = KRPointsMarkers::createPoints(centre, markerType, size, nullptr, 1, true, true, outline,
                                                         markerFill, r, prepare, caller))
            group->addObject(markers);
    }
    return group;
}
