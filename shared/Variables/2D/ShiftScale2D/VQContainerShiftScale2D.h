#pragma once
// A shift and scale in the plane as a data container: (x·scaleX + point.x,
// y·scaleY + point.y). Drawing code hands one to the scaleWith2D operations
// of points, collections, paths and regions. Set once at creation.
#include <cstdio>
#include <memory>
#include <string>

#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingBox2D.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Variables/2D/Transform2D/Transform2D.h"

class VQContainerShiftScale2D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerShiftScale2D>;

    // None when any of the numbers is infinite or NaN.
    static Ptr createWithPointAndScaleXY(_Point2D point, double scaleX, double scaleY);
    static Ptr createWithPointAndScale(_Point2D point, double scale) {
        return createWithPointAndScaleXY(point, scale, scale);
    }
    static Ptr createWithXYAndScaleXY(double x, double y, double scaleX, double scaleY) {
        return createWithPointAndScaleXY(_Point2D{x, y}, scaleX, scaleY);
    }
    static Ptr createWithXYAndScale(double x, double y, double scale) {
        return createWithPointAndScaleXY(_Point2D{x, y}, scale, scale);
    }
    // No check of the numbers.
    static Ptr initWithPointAndScaleXY(_Point2D point, double scaleX, double scaleY) {
        return std::make_shared<VQContainerShiftScale2D>(point, scaleX, scaleY);
    }
    // Four numbers from the stream; none when they cannot be read.
    static Ptr createFromTextFile(FILE* stream);
    static std::shared_ptr<VQContainer> readShiftScale2D(VQDataStorage& storage, const std::string& name);
    static void registerReader();

    VQContainerShiftScale2D(_Point2D point, double scaleX, double scaleY)
        : point_(point), scaleX_(scaleX), scaleY_(scaleY) {}
    std::string className() const override { return "VQContainerShiftScale2D"; }

    _Point2D point2d() const { return point_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    // scaleX; a message first when the two scales differ.
    double scale() const;
    _Point2D mapPoint(_Point2D p) const { return _Point2D{p.x * scaleX_ + point_.x, p.y * scaleY_ + point_.y}; }
    VQBoundingBox2D mapBox(const VQBoundingBox2D& box) const;
    VQBoundingBox2D mapWithInverse(const VQBoundingBox2D& box) const;
    // This mapping first, then the other.
    Ptr mapWith(const VQContainerShiftScale2D& other) const;
    bool isEqualToMap(const VQContainerShiftScale2D& other) const;
    _Transform2D transform2D() const { return _Transform2D{scaleX_, 0, point_.x, 0, scaleY_, point_.y, 0, 0}; }
    int64_t memoryUsed() const override { return 40; }
    std::string description() const;

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    // The four numbers, without a line end.
    bool appendAsText(FILE* stream) const;

private:
    _Point2D point_;
    double scaleX_, scaleY_;
};
