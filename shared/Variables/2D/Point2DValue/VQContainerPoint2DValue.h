#pragma once
// A plane point with one value attached, as a data container, with an empty
// mark (an empty one holds zeros). Stored as a double array of x, y and the
// value (of length 0 when empty). The setters change it in place.
#include <memory>
#include <optional>
#include <string>

#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingBox2D.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Support/Misc/Container/VQContainer.h"

class VQContainerRegion2D;
class VQContainerShiftScale2D;
class VQContainerTransform2D;

struct _Point2DValue {
    _Point2D point;
    double value;
};

class VQContainerPoint2DValue : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerPoint2DValue>;

    static Ptr createEmpty();
    static Ptr pointXYValue(double x, double y, double value);
    static Ptr createWithPointValue(_Point2D p, double value) { return pointXYValue(p.x, p.y, value); }
    // None for a missing entry or one of another length (the latter reported).
    static Ptr readPoint2DValue(VQDataStorage& storage, const std::string& name);
    static void registerReader();

    explicit VQContainerPoint2DValue(_Point2DValue pv) : pointValue_(pv) {}
    std::string className() const override { return "VQContainerPoint2DValue"; }
    // Never empty.
    Ptr copy() const { return std::make_shared<VQContainerPoint2DValue>(pointValue_); }

    const _Point2DValue& pointValue() const { return pointValue_; }
    void setPointValue(_Point2DValue pv) { pointValue_ = pv; }
    _Point2D point2d() const { return pointValue_.point; }
    void setPoint(_Point2D p) { pointValue_.point = p; }
    double x() const { return pointValue_.point.x; }
    double y() const { return pointValue_.point.y; }
    void setX(double v) { pointValue_.point.x = v; }
    void setY(double v) { pointValue_.point.y = v; }
    double doubleValue() const { return pointValue_.value; }
    float floatValue() const { return static_cast<float>(pointValue_.value); }
    void setValue(double v) { pointValue_.value = v; }

    // "X", "Y", "Value", "Point" (a plane point container); others go to the extra parameters.
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    bool isEmpty() const override { return isEmpty_; }
    int64_t memoryUsed() const override { return 24; }
    VQBoundingBox2D boundingBox2D() const;
    VQBoundingRange valueRange() const { return VQBoundingRangeCreate(pointValue_.value, pointValue_.value); }
    // "(x,y) = value", also when empty.
    std::string description() const;

    // None for none; the value is kept.
    Ptr scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& map) const;
    Ptr transform2D(const std::shared_ptr<VQContainerTransform2D>& transform) const;
    // This point when inside the region's box (bounds inclusive, NaN stays), else none.
    std::shared_ptr<const VQContainerPoint2DValue> cropWith2D(const std::shared_ptr<VQContainerRegion2D>& region) const;

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;

private:
    _Point2DValue pointValue_;
    bool isEmpty_ = false;
};
