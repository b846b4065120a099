#pragma once
// A single arrow (base point and direction) as a data container: a normal
// of a path, a gradient. Stored as a double array of 4 values [base x,
// base y, direction x, direction y]; 2 values read back as a direction from
// the origin.
#include <cstdio>
#include <memory>
#include <string>

#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingBox2D.h"
#include "shared/Support/Misc/Container/VQContainer.h"

class VQContainerShiftScale2D;

class VQContainerVector2D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerVector2D>;

    static Ptr createWithPointAndVector(_Point2D p, _Vector2D v) {
        return std::make_shared<VQContainerVector2D>(p, v, false);
    }
    static Ptr pointXYCompXY(double x, double y, double dx, double dy) {
        return createWithPointAndVector(_Point2D{x, y}, _Vector2D{dx, dy});
    }
    static Ptr createWithVector(_Vector2D v) { return createWithPointAndVector(_Point2D{0, 0}, v); }
    static Ptr createEmpty() { return std::make_shared<VQContainerVector2D>(_Point2D{0, 0}, _Vector2D{0, 0}, true); }
    // Four numbers from the stream; none without a message otherwise.
    static Ptr createFromTextFile(FILE* stream);
    static std::shared_ptr<VQContainer> readVector2D(VQDataStorage& storage, const std::string& name);

    VQContainerVector2D(_Point2D p, _Vector2D v, bool empty) : point_(p), vector_(v), isEmpty_(empty) {}
    std::string className() const override { return "VQContainerVector2D"; }

    bool isEmpty() const override { return isEmpty_; }
    _Point2D point2d() const { return point_; }
    _Vector2D vector() const { return vector_; }
    double x() const { return point_.x; }
    double y() const { return point_.y; }
    double xC() const { return vector_.x; }
    double yC() const { return vector_.y; }
    void setPoint(_Point2D p) { point_ = p; }
    void setVector(_Vector2D v) { vector_ = v; }
    void setX(double v) { point_.x = v; }
    void setY(double v) { point_.y = v; }
    void setXC(double v) { vector_.x = v; }
    void setYC(double v) { vector_.y = v; }
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    // Never empty.
    Ptr copy() const { return createWithPointAndVector(point_, vector_); }
    std::string description() const;
    // The base point only.
    VQBoundingBox2D boundingBox2D() const;
    Ptr scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& map) const;
    // The same base, the direction negated.
    Ptr flip() const { return createWithPointAndVector(point_, _Vector2D{-vector_.x, -vector_.y}); }
    int64_t memoryUsed() const override { return 30; }

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    bool appendAsText(FILE* stream) const;

private:
    _Point2D point_;
    _Vector2D vector_;
    bool isEmpty_;
};
