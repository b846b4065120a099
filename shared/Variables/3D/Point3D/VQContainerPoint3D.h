#pragma once
// A single point in space as a data container, in double precision, with an
// empty mark (an empty point's coordinates are 0). Stored as a double array
// of the three coordinates (of length 0 when empty); written as one text
// line. The setters change the point in place; nothing else does.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "shared/Classes/Box2D.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingBox3D.h"
#include "shared/Support/Misc/Container/VQContainer.h"

class VQContainerShiftScale3D;
class VQContainerTransform3D;

class VQContainerPoint3D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerPoint3D>;

    static Ptr pointXYZ(double x, double y, double z) { return std::make_shared<VQContainerPoint3D>(x, y, z); }
    static Ptr createWithDoublePoint(_DoublePoint3D p) { return pointXYZ(p.x, p.y, p.z); }
    // Widened to doubles.
    static Ptr createWithPoint(_Point3D p);
    static Ptr createEmpty();
    static Ptr readPoint3D(VQDataStorage& storage, const std::string& name);
    // "(Empty)" for a missing entry, "Invalid" for one not of three numbers.
    static std::string descriptionForInFile(const std::string& name, VQDataStorage& storage);
    // Three numbers, rounded to single precision; none unless all three are read.
    static Ptr createFromTextFile(FILE* stream);
    static Ptr initWithCoder(const platform::KeyedUnarchiver& coder);
    static bool supportsSecureCoding() { return true; }
    // The readers of the 3D point, shift-scale and transform containers.
    static void registerReaders();

    VQContainerPoint3D(double x, double y, double z) : point_{x, y, z} {}
    std::string className() const override { return "VQContainerPoint3D"; }
    // Made from the coordinates alone: never empty.
    Ptr copy() const { return createWithDoublePoint(point_); }

    double x() const { return point_.x; }
    double y() const { return point_.y; }
    double z() const { return point_.z; }
    _DoublePoint3D doublePoint3D() const { return point_; }
    _Point3D point3d() const;
    void setX(double v) { point_.x = v; }
    void setY(double v) { point_.y = v; }
    void setZ(double v) { point_.z = v; }
    void setPoint(_Point3D p) { point_ = _DoublePoint3D{p.x, p.y, p.z}; }
    // The coordinate as a number; none when empty.
    std::optional<VQNumber> x_py() const { return coordinate(point_.x); }
    std::optional<VQNumber> y_py() const { return coordinate(point_.y); }
    std::optional<VQNumber> z_py() const { return coordinate(point_.z); }
    // "x", "y", "z"; anything else is a serious report and NaN.
    VQNumber numericalPropertyNamed(const std::string& name) const;
    // "X", "Y", "Z"; anything else goes to the extra parameters.
    VQValue returnParameter(const std::optional<std::string>& name) const override;

    bool isEmpty() const override { return isEmpty_; }
    int64_t memoryUsed() const override { return 24; }
    // The point as a box when all three coordinates are finite; else not found.
    VQBoundingBox3D boundingBox3D() const;
    // "Empty" or "(x,y,z)".
    std::string description() const;
    std::string variableDescription() const { return description(); }

    // None for none. Rounded to single precision, as the map's shift is.
    Ptr scaleWith3D(const std::shared_ptr<VQContainerShiftScale3D>& map) const;
    Ptr transform3D(const std::shared_ptr<VQContainerTransform3D>& transform) const;
    // With a region's box (its empty mark set for an empty region): this point
    // when inside (bounds inclusive, NaN stays), else an empty point; none for none.
    std::shared_ptr<const VQContainerPoint3D> cropWith3D(const Box3D* region) const;

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    bool appendAsText(FILE* stream) const;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;

private:
    std::optional<VQNumber> coordinate(double v) const {
        if (isEmpty_) return std::nullopt;
        return VQNumber::real(v);
    }
    _DoublePoint3D point_;
    bool isEmpty_ = false;
};
