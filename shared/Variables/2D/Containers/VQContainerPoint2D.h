#pragma once
// A single plane point as a data container, which may be empty (no value):
// the closest point on a path, a corner of a region. Stored as a double
// array of 0 (empty) or 2 values; archived under "x", "y" and "Empty".
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingBox2D.h"
#include "shared/Support/Misc/Container/VQContainer.h"

class VQContainerShiftScale2D;
class VQContainerRegion2D;
class VQContainerTransform2D;

class VQContainerPoint2D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerPoint2D>;

    // No check of the values.
    static Ptr pointXY(double x, double y) { return std::make_shared<VQContainerPoint2D>(_Point2D{x, y}, false); }
    static Ptr createWithPoint(_Point2D p) { return std::make_shared<VQContainerPoint2D>(p, false); }
    static Ptr createEmpty() { return std::make_shared<VQContainerPoint2D>(_Point2D{0, 0}, true); }
    // Two numbers from the stream; none without a message otherwise.
    static Ptr createFromTextFile(FILE* stream);
    static std::shared_ptr<VQContainer> readPoint2D(VQDataStorage& storage, const std::string& name);
    static Ptr initWithCoder(const platform::KeyedUnarchiver& coder);

    VQContainerPoint2D(_Point2D p, bool empty) : point_(p), isEmpty_(empty) {}
    std::string className() const override { return "VQContainerPoint2D"; }

    bool isEmpty() const override { return isEmpty_; }
    // The coordinates; asking an empty point is reported first.
    _Point2D point2d() const;
    double x() const;
    double y() const;
    // Overwriting an empty point is reported; it keeps the new value and stays empty.
    void setPoint(_Point2D p);
    void setX(double x);
    void setY(double y);
    std::optional<VQNumber> x_py() const;
    std::optional<VQNumber> y_py() const;
    // "x" or "y"; any other name is reported and gives NaN.
    VQNumber numericalPropertyNamed(const std::string& name) const;
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    bool isEqualTo(const VQContainer& other) const override;
    Ptr copy() const { return std::make_shared<VQContainerPoint2D>(point_, isEmpty_); }
    std::string description() const;
    std::string variableDescription() const { return description(); }
    VQBoundingBox2D boundingBox2D() const;

    Ptr scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& map) const;
    // This point when it lies in the region (edges included); else a new empty point.
    Ptr cropWith2D(const std::shared_ptr<VQContainerRegion2D>& region);
    Ptr transform2D(const std::shared_ptr<VQContainerTransform2D>& transform);
    int64_t memoryUsed() const override { return 36; }

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    // The stored coordinates (an empty point has no other text form).
    bool appendAsText(FILE* stream) const;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;

private:
    Ptr self() { return std::static_pointer_cast<VQContainerPoint2D>(shared_from_this()); }

    _Point2D point_;
    bool isEmpty_;
};
