#pragma once
// An axis-aligned box in space as a data container, for the paths and
// surfaces in three dimensions. Stored as a double array of 6 bounds (a
// found, non-empty box) or 8 values (the bounds, then the empty and found
// flags as 0 or 1); written as one text line of the six bounds.
#include <cstdio>
#include <memory>
#include <string>

#include "shared/Classes/Box2D.h"
#include "shared/Classes/VQBoundingBox3D.h"
#include "shared/Support/Misc/Container/VQContainer.h"

class VQContainerShiftScale3D;

class VQContainerRegion3D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerRegion3D>;

    static Ptr initWithBoundingBox(const VQBoundingBox3D& box) { return std::make_shared<VQContainerRegion3D>(box); }
    // None (after a message) for a NaN bound or a minimum above its maximum.
    static Ptr initWithBox(const Box3D& box);
    // A region that could not be found.
    static Ptr createEmpty();
    static Ptr createWithRegion(const Box3D& box) { return initWithBox(box); }
    static Ptr createWithBoundingBox(const VQBoundingBox3D& box) { return initWithBoundingBox(box); }
    // Six numbers, each pair sorted; none unless all six are read.
    static Ptr createFromTextFile(FILE* stream);
    static std::shared_ptr<VQContainer> readRegion3D(VQDataStorage& storage, const std::string& name);
    static void registerReader();

    explicit VQContainerRegion3D(const VQBoundingBox3D& box) : box_(box) {}
    std::string className() const override { return "VQContainerRegion3D"; }

    // Each axis p + s·bound, the ends sorted; the flags are kept.
    Ptr scaleWith3D(const std::shared_ptr<VQContainerShiftScale3D>& map) const;
    int64_t memoryUsed() const override { return 40; }
    const VQBoundingBox3D& boundingBox3D() const { return box_; }
    Box3D box() const { return Box3D{box_.xmin, box_.xmax, box_.ymin, box_.ymax, box_.zmin, box_.zmax, 0}; }
    double xmin() const { return box_.xmin; }
    double xmax() const { return box_.xmax; }
    double ymin() const { return box_.ymin; }
    double ymax() const { return box_.ymax; }
    double zmin() const { return box_.zmin; }
    double zmax() const { return box_.zmax; }
    // Not found, or no extent on any of the three axes.
    bool isEmpty() const override;
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    // "Invalid", "Empty", or the three ranges joined by "x".
    std::string description() const;
    std::string variableDescription() const { return description(); }

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    bool appendAsText(FILE* stream) const;

private:
    VQBoundingBox3D box_;
};
