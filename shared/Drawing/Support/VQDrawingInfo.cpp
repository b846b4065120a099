/*
 * Carries the state of one drawing pass between instances and gathers extra rectangles that widen
 * the region drawn in.
 */
#include "shared/Drawing/Support/VQDrawingInfo.h"

VQDrawingInfo::~VQDrawingInfo() = default;

void VQDrawingInfo::copyFromDrawingInfo(const VQDrawingInfo& other) {
    time_ = other.time_;
    isEmpty_ = other.isEmpty_;
    graphRegion_ = other.graphRegion_;
    axisRegion_ = other.axisRegion_;
    drawRegion_ = other.drawRegion_;
    // The flag and its rectangle travel together, since totalDrawRegion reads the rectangle only
    // while the flag is set.
    addedToDrawRegion_ = other.addedToDrawRegion_;
    additionalDrawingRegion_ = other.additionalDrawingRegion_;
    drawingToScreen_ = other.drawingToScreen_;
    prepareForScale_ = other.prepareForScale_;
    destinationIsResolutionIndependent_ = other.destinationIsResolutionIndependent_;
    resolutionScale_ = other.resolutionScale_;
}

void VQDrawingInfo::reset() {
    time_ = 0;
    graphRegion_ = VQRect{};
    drawRegion_ = VQRect{};
}

void VQDrawingInfo::addToDrawRegion(const VQRect& r) {
    if (!addedToDrawRegion_) {
        // The first rectangle is stored as it is, because there is no earlier one to unite it
        // with.
        additionalDrawingRegion_ = r;
        addedToDrawRegion_ = true;
        return;
    }
    additionalDrawingRegion_ = VQRectUnion(additionalDrawingRegion_, r);
}

VQRect VQDrawingInfo::totalDrawRegion() const {
    if (!addedToDrawRegion_) return drawRegion_;
    return VQRectUnion(drawRegion_, additionalDrawingRegion_);
}
