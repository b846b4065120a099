/*
 * Builds small legend drawings from a rectangle and a few style values, with no state kept between
 * calls. The filled rectangle hands a solid colour on to the plain colour rectangle and otherwise
 * crops a graphic to its bounds. Callers must tell two kinds of nothing apart: a tile without a
 * visible colour and a fill that is not set give null, while a marker type of 1 or below gives an
 * empty group.
 */
#include "app/Graphs/Commands/Shared/KRLegendTiles.h"

#include <cmath>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

std::shared_ptr<VQDrawingPathFromObj> KRLegendTiles::colorTilePath(const VQRect& r) {
    // The loop form: a header column (0, point count), then one column per point.
    const double xs[5] = {r.x, r.x + r.width, r.x + r.width, r.x, r.x};
    const double ys[5] = {r.y, r.y, r.y + r.height, r.y + r.height, r.y};
    // Values lie column after column, so point i starts at index 2 * (i + 1). A rectangle at (10,
    // 20), 30 wide and 40 high, gives (0, 5), (10, 20), (40, 20), (40, 60), (10, 60), (10, 20).
    // The 6 columns, the 5 in the header and the loop's bound must change together.
    auto loop = VQDoubleArrayContainer::createArrayOfSizeMN(2, 6);
    double* out = loop->mutableDoublePointer();
    out[0] = 0, out[1] = 5;
    for (int i = 0; i < 5; ++i) {
        out[2 * (i + 1)] = xs[i];
        out[2 * (i + 1) + 1] = ys[i];
    }
    auto path = VQContainerPath2D::createPathFromArray(loop);
    return path ? VQDrawingPathFromObj::createFromPath(path) : nullptr;
}

std::shared_ptr<VQDrawingBasic> KRLegendTiles::solidColorTile(
    const VQRect& r, const std::optional<VQColor>& color, const std::shared_ptr<VQDrawingStyleCurve>& border) {
    if (!color || color->alpha() == 0) return nullptr;
    // In a rectangle 40 wide and 10 high, the square starts 15 from the left edge and its corners
    // have radius 2.
    const VQRect square{r.x + (r.width - r.height) * 0.5, r.y, r.height, r.height};
    const double radius = 0.2 * r.height;
    auto fill = VQDrawingPath::roundedRectangle(square, radius);
    fill->setCurveStyle(VQDrawingStyleCurve::color(color, true));
    if (!border) return fill;
    auto outline = VQDrawingPath::roundedRectangle(square, radius);
    outline->setCurveStyle(border);
    auto group = VQDrawingGroup::createWithCapacity(2);
    group->addObject(fill);
    group->addObject(outline);
    return group;
}

std::shared_ptr<VQDrawingGroup> KRLegendTiles::singleMarkerWithType(
    int64_t type, const VQRect& f, const std::optional<VQColor>& lineColor, double lineWidth,
    const std::optional<VQColor>& fillColor, double pointSize, double) {
    auto group = VQDrawingGroup::createWithCapacity(4);
    if (type <= 1) return group;
    auto outline = VQDrawingStyleCurve::color(lineColor, false);
    outline->setLineWidth(lineWidth);
    auto fill = VQDrawingStyleCurve::color(fillColor, true);
    if (!fillColor || fillColor->alpha() == 0) fill = nullptr;
    const double limit = 1.2 * f.height;
    // The smaller of the two for ordinary numbers: at height 10, size 20 becomes 12. If either is
    // not a number, the point size is passed on as it is.
    const double size = std::isnan(limit) || std::isnan(pointSize) || !(limit < pointSize) ? pointSize : limit;
    auto one = VQContainerPointCollection2D::createWithOnePoint({f.x + 0.5 * f.width, f.y + 0.5 * f.height});
    if (auto marker = KRPointsMarkers::createPoints(one, type, size, nullptr, 1, true, true, outline, fill, f, 1, nullptr))
        group->addObject(marker);
    return group;
}

std::shared_ptr<VQDrawingGroup> KRLegendTiles::colorRectangle(const VQRect& rect, const std::optional<VQColor>& color) {
    auto tile = VQDrawingPathRectangle::createWithRect(rect);
    tile->setStyle(VQDrawingStyleCurve::color(color, true));
    return VQDrawingGroup::createWithDrawingObject(tile);
}

std::shared_ptr<VQDrawingGroup> KRLegendTiles::fillRectangle(const VQRect& rect, KRFillStyleInputController& fill) {
    if (!fill.fillSpecified()) return nullptr;
    if (fill.solidColor()) return colorRectangle(rect, fill.fillColor().color());
    auto holder = VQDrawingGroup::create();
    // The graphic may reach one unit past each edge, so (10, 10, 20, 20) allows (9, 9, 22, 22),
    // and the crop below trims it back to the rectangle. Without a graphic, the result is a
    // cropped group with nothing in it.
    const VQRect valid{rect.x - 1, rect.y - 1, rect.width + 2, rect.height + 2};
    if (auto graphic = fill.graphicForRectangle(rect, valid, true, false, true)) holder->addObject(graphic);
    holder->setCrop(VQDrawingPathRectangle::createWithRect(rect));
    return holder;
}
