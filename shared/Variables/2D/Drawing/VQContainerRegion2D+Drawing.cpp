#include "shared/Variables/2D/Drawing/VQContainerRegion2D+Drawing.h"

#include "shared/Classes/VQBoundingBox2D.h"
#include "shared/Drawing/Support/VQDrawingInfo.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

VQDrawingPathFromObj::Ptr VQContainerRegion2DDrawingObject(const VQContainerRegion2D& region) {
    return VQDrawingPathFromObj::createFromPath(region.closedPath(0));
}

VQDrawingPathRectangle::Ptr VQContainerRegion2DDrawingObject(const VQContainerRegion2D& region,
                                                             const VQDrawingInfo& information) {
    return VQContainerRegion2DDrawingObjectClosedClockWise(region, information, true);
}

VQDrawingPathRectangle::Ptr VQContainerRegion2DDrawingObjectClosedClockWise(const VQContainerRegion2D& region,
                                                                            const VQDrawingInfo& information,
                                                                            bool) {
    const double x0 = information.transformX(region.xmin()), x1 = information.transformX(region.xmax());
    const double y0 = information.transformY(region.ymin()), y1 = information.transformY(region.ymax());
    VQRect r{x0, y0, x1 - x0, y1 - y0};
    // On a reversed axis the size would be negative, leaving the leaf with an
    // empty bounding rectangle (dropped when the drawing is cropped, never
    // hit) and an SVG rect that is not drawn. A NaN size stays as it is, and
    // the leaf refuses it.
    if (r.width < 0) {
        r.x = x1;
        r.width = x0 - x1;
    }
    if (r.height < 0) {
        r.y = y1;
        r.height = y0 - y1;
    }
    return VQDrawingPathRectangle::createWithRect(r);
}

VQDrawingPathFromObj::Ptr VQContainerRegion2DDrawingObjectFromRect(const VQRect& rect) {
    // The outline of a region whose bounds are the rectangle's; the record is
    // taken as it is, so nothing is checked or reported here.
    const VQContainerRegion2D outline(
        VQBoundingBox2D{rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, false, true});
    return VQDrawingPathFromObj::createFromPath(outline.closedPath(0));
}

VQDrawingPathRectangle::Ptr VQContainerRegion2DDrawingObjectFromBox(const Box2D& box) {
    return VQDrawingPathRectangle::createWithRect(VQRect{box.xmin, box.ymin, box.xmax - box.xmin, box.ymax - box.ymin});
}
