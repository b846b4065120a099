#pragma once
// The drawing-tree nodes of a path container. They live above both the
// containers and the drawing tree (whose path leaf holds a path container),
// so they are free functions of this module rather than members:
// drawingObject(path) is what a member path->drawingObject() would be.
//
// A none container gives none without a message: there is nothing to draw.
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

class VQDrawingInfo;

// Loop-table entries from which a path is too large to hand to the drawing tree.
inline constexpr long kVQContainerPath2DDrawingLimit = 1'000'000;

// A node of the path as it stands (its coordinates taken as drawing units).
VQDrawingPathFromObj::Ptr drawingObject(const VQContainerPath2D::Ptr& path);
// A node of the path mapped into drawing units by the information's shift
// and scale; none for an empty path, and none after a serious message when
// the loop table has kVQContainerPath2DDrawingLimit entries or more.
VQDrawingPathFromObj::Ptr drawingObject(const VQContainerPath2D::Ptr& path, const VQDrawingInfo& information);
// A node of the path with its cut loops closed along its cropping box
// (clockwise or not), mapped like the above; none for an empty path.
VQDrawingPathFromObj::Ptr VQContainerPath2DDrawingObjectClosedClockWise(const VQContainerPath2D::Ptr& path,
                                                                        const VQDrawingInfo& information,
                                                                        bool clockWise);
