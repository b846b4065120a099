#pragma once
// An axis-aligned rectangle in data coordinates as a data container: the
// crop region drawing commands hand to the path operations, a value stored
// in data files and among extra parameters. Never changes after creation;
// every change makes a new container. Stored as 4 bounds (a found,
// non-empty region) or 6 values (the bounds, then the empty and found flags).
#include <cstdio>
#include <memory>
#include <string>

#include "shared/Classes/Box2D.h"
#include "shared/Classes/VQBoundingBox2D.h"
#include "shared/Classes/VQRect.h"
#include "shared/Support/Misc/Container/VQContainer.h"

class VQContainerShiftScale2D;
class VQContainerPath2D;

class VQContainerRegion2D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerRegion2D>;

    // Takes the record as it is, flags included.
    static Ptr initWithBoundingBox(const VQBoundingBox2D& box) { return std::make_shared<VQContainerRegion2D>(box); }
    static Ptr createWithBoundingBox(const VQBoundingBox2D& box) { return initWithBoundingBox(box); }
    // None (after a message) for a NaN bound or a minimum above its maximum.
    static Ptr initWithBox(const Box2D& box);
    static Ptr createWithRegion(const Box2D& box) { return initWithBox(box); }
    static Ptr createEmpty() { return createWithBoundingBox(VQBoundingBox2DCreateEmpty()); }
    // None (after a message) for a negative width or height.
    static Ptr createWithRect(const VQRect& rect);
    // Four numbers (each pair sorted); none without a message when fewer are read.
    static Ptr createFromTextFile(FILE* stream);
    static std::shared_ptr<VQContainer> readRegion2D(VQDataStorage& storage, const std::string& name);

    explicit VQContainerRegion2D(const VQBoundingBox2D& box) : box_(box) {}
    std::string className() const override { return "VQContainerRegion2D"; }

    const VQBoundingBox2D& boundingBox2D() const { return box_; }
    Box2D box() const { return CreateBox2D(box_.xmin, box_.xmax, box_.ymin, box_.ymax); }
    double xmin() const { return box_.xmin; }
    double xmax() const { return box_.xmax; }
    double ymin() const { return box_.ymin; }
    double ymax() const { return box_.ymax; }
    // A single point (no extent on either axis); the empty flag is not consulted.
    bool isEmpty() const override { return box_.xmin == box_.xmax && box_.ymin == box_.ymax; }
    int numberOfPoints() const { return 4; }
    int64_t memoryUsed() const override { return 40; }
    bool isEqualTo(const VQContainer& other) const override;
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    // "Empty", "Invalid", or the two ranges joined by "x".
    std::string description() const;
    std::string variableDescription() const { return description(); }

    Ptr scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& map) const;
    Ptr intersect(const Ptr& other) const;
    // Grown by p on every side; the region itself when empty or not found.
    Ptr padBox(double p);
    // A rectangle has nothing to simplify.
    Ptr simplifyOutside(const Ptr&) { return self(); }
    Ptr simplifyAllowingError(double) { return self(); }
    Ptr simplifyAllowingErrorXScaleYScale(double, double, double) { return self(); }

    // The outline as one closed loop of five points, counter-clockwise when
    // y grows upward (the flag is not used).
    std::shared_ptr<VQContainerPath2D> closedPath(int clockWise) const;

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    // The four bounds, without a line end.
    bool appendAsText(FILE* stream) const;

private:
    Ptr self() { return std::static_pointer_cast<VQContainerRegion2D>(shared_from_this()); }

    VQBoundingBox2D box_;
};
