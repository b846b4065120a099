#pragma once
// The drawing-tree nodes of a region, a rectangle and a box: a path leaf of
// the closed outline, or an axis-aligned rectangle leaf. Free functions of
// the module above both the containers and the drawing tree.
#include "shared/Classes/Box2D.h"
#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"

class VQDrawingInfo;

// A path leaf of the region's closed outline, coordinates taken as they are.
VQDrawingPathFromObj::Ptr VQContainerRegion2DDrawingObject(const VQContainerRegion2D& region);
// The region mapped into drawing units by the information, as a rectangle
// leaf; same as VQContainerRegion2DDrawingObjectClosedClockWise with YES.
VQDrawingPathRectangle::Ptr VQContainerRegion2DDrawingObject(const VQContainerRegion2D& region,
                                                             const VQDrawingInfo& information);
// The corners mapped through the information's transformX and transformY.
// On a reversed axis the mapped corners swap: the rectangle is then taken
// from the lower corner, so its size is never negative. None when the
// rectangle leaf refuses the result (an origin beyond ±1,000,000, a corner
// that is not finite). The direction flag does not matter for a rectangle.
VQDrawingPathRectangle::Ptr VQContainerRegion2DDrawingObjectClosedClockWise(const VQContainerRegion2D& region,
                                                                            const VQDrawingInfo& information,
                                                                            bool clockWise);
// A path leaf of the rectangle's closed outline, counter-clockwise from its origin.
VQDrawingPathFromObj::Ptr VQContainerRegion2DDrawingObjectFromRect(const VQRect& rect);
// A rectangle leaf from (xmin, ymin) of size (xmax − xmin, ymax − ymin).
VQDrawingPathRectangle::Ptr VQContainerRegion2DDrawingObjectFromBox(const Box2D& box);
