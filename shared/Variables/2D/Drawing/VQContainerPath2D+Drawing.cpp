/*
 * Wraps path containers as drawing nodes, either with their coordinates unchanged or scaled by a
 * VQDrawingInfo.
 */
#include "shared/Variables/2D/Drawing/VQContainerPath2D+Drawing.h"

#include <string>

#include "shared/Drawing/Support/VQDrawingInfo.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// Only a missing path is refused here; unlike in the scaled forms, an empty one is still wrapped.
VQDrawingPathFromObj::Ptr drawingObject(const VQContainerPath2D::Ptr& path) {
    if (!path) return nullptr;
    return VQDrawingPathFromObj::createFromPath(path);
}

VQDrawingPathFromObj::Ptr drawingObject(const VQContainerPath2D::Ptr& path, const VQDrawingInfo& information) {
    if (!path || path->isEmpty()) return nullptr;
    const long entries = path->connectionsLength();
    // The limit itself is already too many: 999,999 entries pass and 1,000,000 are refused.
    if (entries >= kVQContainerPath2DDrawingLimit) {
        VQMessageCenter::seriousErrorMessage("Too many line segments.  the maximum is " +
                                             std::to_string(kVQContainerPath2DDrawingLimit) +
                                             ", but this path has " + std::to_string(entries) + " line segments");
        return nullptr;
    }
    return VQDrawingPathFromObj::createFromPathWithScaling(path, information);
}

VQDrawingPathFromObj::Ptr VQContainerPath2DDrawingObjectClosedClockWise(const VQContainerPath2D::Ptr& path,
                                                                        const VQDrawingInfo& information,
                                                                        bool clockWise) {
    if (!path || path->isEmpty()) return nullptr;
    // Closing comes before scaling, so it works in the path's own coordinates. closedPath takes
    // the direction as a number, hence the 1 or 0.
    return VQDrawingPathFromObj::createFromPathWithScaling(path->closedPath(clockWise ? 1 : 0), information);
}
