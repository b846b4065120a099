#pragma once
// A plane point with a value, or empty: the answer of a field asked for its
// value at a point (the point, moved to a node when snapped, and the value).
#include <memory>
#include <string>

#include "shared/Classes/PointRecords.h"
#include "shared/Support/Misc/Container/VQContainer.h"

class VQContainerPoint2DValue : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerPoint2DValue>;

    static Ptr createEmpty() { return std::make_shared<VQContainerPoint2DValue>(_Point2D{0, 0}, 0.0, true); }
    static Ptr createWithPointValue(_Point2D point, double value) {
        return std::make_shared<VQContainerPoint2DValue>(point, value, false);
    }

    VQContainerPoint2DValue(_Point2D point, double value, bool empty) : point_(point), value_(value), empty_(empty) {}
    std::string className() const override { return "VQContainerPoint2DValue"; }

    bool isEmpty() const override { return empty_; }
    _Point2D point2d() const { return point_; }
    double doubleValue() const { return value_; }

private:
    _Point2D point_;
    double value_;
    bool empty_;
};
