#pragma once
// The one mapping of a polar graph from (theta, r) to drawing points, shared
// by its commands, its grid and its axis: the radius is r (or ln r) scaled
// and shifted, the angle theta scaled and shifted, both around a centre, y
// growing upwards. It also carries the r range the graph shows.
#include <memory>

#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Drawing/Support/VQDrawingInfo.h"

class VQPolarDrawingInfo : public VQDrawingInfo {
public:
    using Ptr = std::shared_ptr<VQPolarDrawingInfo>;

    VQPolarDrawingInfo(double x, double y, double scaleR, double shiftR, double scaleTheta, double shiftTheta,
                       bool linear);
    static Ptr createWithX(double x, double y, double scaleR, double shiftR, double scaleTheta, double shiftTheta,
                           bool linear) {
        return std::make_shared<VQPolarDrawingInfo>(x, y, scaleR, shiftR, scaleTheta, shiftTheta, linear);
    }

    bool isLinear() const { return valueIsLinear_; }
    double xzero() const { return xzero_; }
    double yzero() const { return yzero_; }
    double scaleR() const { return scaleR_; }
    double shiftR() const { return shiftR_; }
    double scaleTheta() const { return scaleTheta_; }
    double shiftTheta() const { return shiftTheta_; }
    const VQBoundingRange& rRange() const { return rRange_; }
    void setRRange(const VQBoundingRange& range) { rRange_ = range; }

    // The radius in points: r (ln r when not linear) · scaleR + shiftR.
    double transformR(double r) const;
    // The drawing point of (theta, r).
    _Point2D transformThetaR(double theta, double r) const;

    // Same destination flags, mapping, preparation scale and regions (exact
    // comparisons; NaN differs from everything). The r range is not compared.
    bool sameScalingInformation(const VQDrawingInfo* other) const override;

private:
    bool valueIsLinear_;
    double xzero_, yzero_;
    double scaleR_, shiftR_;
    double scaleTheta_, shiftTheta_;
    VQBoundingRange rRange_ = VQBoundingRangeCreateInvalid();
};
