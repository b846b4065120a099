#pragma once
// A structured grid as a data container: stored in data files, described,
// cropped, scaled, transformed, thinned, drawn as a wire frame, and made
// from a uniform grid. Every changing operation answers a new container
// (or this one where nothing changes); none for a missing argument.
//
// Stored under a base name N as N_X and N_Y (the coordinates in their
// stored forms), N (the domain's 2 x K flat-index intervals; length 0
// without a domain), N_bbox2D (the bounding box as a region, when it is a
// valid one) and N_nonfinite (a length-0 marker, when a coordinate is not
// finite), after the container root's entries.
#include <memory>
#include <optional>
#include <string>

#include "shared/Classes/VQBoundingBox2D.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2D.h"

class VQContainerMapping2D;
class VQContainerMesh2DGrid;
class VQContainerPath2D;
class VQContainerRegion2D;
class VQContainerShiftScale2D;
class VQContainerTransform2D;

// The most points (m x n) a stored grid may span: a rectilinear grid stores
// m + n coordinates, but its mask, the marks of cropping and every
// per-point answer take one entry per point.
constexpr int64_t kStructuredGrid2DMaximumPoints = int64_t(1) << 28;

class VQContainerStructuredGrid2D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerStructuredGrid2D>;

    // ---- creation ----
    // Takes the grid; the serial number is the grid's when that is not 0.
    explicit VQContainerStructuredGrid2D(std::unique_ptr<StructuredGrid2D> grid);
    static Ptr createWithObject(const StructuredGrid2D& grid);
    static Ptr createEmpty() { return createWithObject(StructuredGrid2D()); }
    // The uniform grid's points (its mask as the domain) and its window.
    static Ptr fromGrid(const VQContainerMesh2DGrid& grid);
    // The data-storage reader (type "StructuredGrid2D"): none, after a
    // message, when an entry is missing or does not fit.
    static Ptr readStructuredGrid2D(VQDataStorage& storage, const std::string& name);
    static void registerReader();
    // "m x n", "m x n (+domain)" or "Empty", from the entries' sizes alone.
    static std::string descriptionForInFile(const std::string& name, VQDataStorage& storage);

    std::string className() const override { return "VQContainerStructuredGrid2D"; }

    // ---- queries ----
    StructuredGrid2D grid() const { return *grid_; }
    const StructuredGrid2D& gridReference() const { return *grid_; }
    bool isEmpty() const override { return grid_->IsEmpty(); }
    long m() const { return grid_->m(); }
    long n() const { return grid_->n(); }
    bool domainIsDefined() const { return grid_->HasDomain(); }
    VQBoundingBox2D boundingBox2D() const;
    std::shared_ptr<VQContainerPath2D> domainCroppingPath() const;
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    std::string description() const;
    int64_t memoryUsed() const override { return grid_->MemoryUsed() + 20; }
    int64_t sharedSize() const override { return grid_->MemoryUsed(); }
    std::shared_ptr<VQContainer> sharedPortion() const override;
    std::shared_ptr<VQContainer> overwriteSharedPortion(const std::shared_ptr<VQContainer>& shared) override;
    // Content equality with another structured grid; any other kind is reported.
    bool isEqualTo(const VQContainer& other) const override;

    // ---- derived containers ----
    Ptr cropWith2D(const std::shared_ptr<VQContainerRegion2D>& region) const;
    Ptr cropOutside2D(const std::shared_ptr<VQContainerRegion2D>& region) const;
    Ptr maskOutNanAndInfPoints() const;
    Ptr scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& shiftScale) const;
    Ptr transform2D(const std::shared_ptr<VQContainerTransform2D>& transform) const;
    Ptr sparsifyStartXStrideXStartYStrideY(int32_t startX, int32_t strideX, int32_t startY, int32_t strideY) const;
    // The grid lines (runs of in-domain points with a domain); none without
    // a line of two points on a grid without a domain.
    std::shared_ptr<VQContainerPath2D> wireFrame() const;
    // Every point mapped; none when the mapping answers none or another count.
    Ptr map2D(const std::shared_ptr<VQContainerMapping2D>& mapping) const;

    // ---- files ----
    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;

private:
    Ptr self() const {
        return std::const_pointer_cast<VQContainerStructuredGrid2D>(
            std::static_pointer_cast<const VQContainerStructuredGrid2D>(shared_from_this()));
    }

    std::unique_ptr<StructuredGrid2D> grid_;
};
