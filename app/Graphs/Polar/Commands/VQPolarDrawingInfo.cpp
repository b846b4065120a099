// The polar mapping and the test that lets a command reuse its last drawing.
#include "app/Graphs/Polar/Commands/VQPolarDrawingInfo.h"

#include <cmath>

#include "shared/Support/Errors/VQMessageCenter.h"

// Converts (theta, r) to points and decides whether two mappings are interchangeable. The
// constructor stores centre, scales and shifts, transformR yields the radius, and transformThetaR
// turns that radius and the scaled angle into x and y. The r range is set separately and takes no
// part in the conversion.
VQPolarDrawingInfo::VQPolarDrawingInfo(double x, double y, double scaleR, double shiftR, double scaleTheta,
                                       double shiftTheta, bool linear)
    : valueIsLinear_(linear),
      xzero_(x),
      yzero_(y),
      scaleR_(scaleR),
      shiftR_(shiftR),
      scaleTheta_(scaleTheta),
      shiftTheta_(shiftTheta) {}

double VQPolarDrawingInfo::transformR(double r) const {
    // In the logarithmic case r = 0 gives an infinite result and a negative r gives NaN, so
    // callers have to test for finite values.
    return (valueIsLinear_ ? r : std::log(r)) * scaleR_ + shiftR_;
}

_Point2D VQPolarDrawingInfo::transformThetaR(double theta, double r) const {
    const double R = transformR(r);
    const double a = theta * scaleTheta_ + shiftTheta_;
    return {xzero_ + R * std::cos(a), yzero_ + R * std::sin(a)};
}

namespace {
bool sameRect(const VQRect& a, const VQRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

bool VQPolarDrawingInfo::sameScalingInformation(const VQDrawingInfo* other) const {
    // A null pointer and an info of another kind both end up as null here and count as different.
    const auto* o = dynamic_cast<const VQPolarDrawingInfo*>(other);
    if (!o) return false;
    if (drawingToScreen() != o->drawingToScreen() || valueIsLinear_ != o->valueIsLinear_) return false;
    // Plain == already answers false for NaN.
    if (!(xzero_ == o->xzero_ && yzero_ == o->yzero_ && scaleR_ == o->scaleR_ && shiftR_ == o->shiftR_ &&
          scaleTheta_ == o->scaleTheta_ && shiftTheta_ == o->shiftTheta_ && prepareForScale() == o->prepareForScale()))
        return false;
    // Reached when the whole mapping agrees and this flag alone differs, a combination that is
    // reported as well as refused.
    if (destinationIsResolutionIndependent() != o->destinationIsResolutionIndependent()) {
        VQMessageCenter::addMessage(std::nullopt);
        return false;
    }
    return sameRect(graphRegion(), o->graphRegion()) && sameRect(drawRegion(), o->drawRegion());
}
