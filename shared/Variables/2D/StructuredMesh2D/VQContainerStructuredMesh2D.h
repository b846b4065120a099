#pragma once
// A structured mesh as a data container: what the scalar field drawing and
// the data-file columns hold. The mesh never changes after creation; every
// transforming operation answers a new container (or this one where nothing
// changes). The one mutable piece is the domain outline, computed once on
// first request under a lock and then shared by every caller.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "shared/Classes/VQBoundingBox2D.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Variables/2D/StructuredMesh2D/StructuredMesh2D.h"

class VQContainerMesh2D;
class VQContainerMesh2DGrid;
class VQContainerPath2D;
class VQContainerRegion2D;
class VQContainerShiftScale2D;
class VQContainerStructuredGrid2D;
class VQContainerTransform2D;
class VQDataStorageSharedReadWrite;

class VQContainerStructuredMesh2D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerStructuredMesh2D>;

    // ---- creation ----
    // Takes the mesh and a fresh serial number.
    explicit VQContainerStructuredMesh2D(std::unique_ptr<StructuredMesh2D> mesh);
    static Ptr initByOvertaking(std::unique_ptr<StructuredMesh2D> mesh);
    static Ptr createWithObject(const StructuredMesh2D& mesh);
    static Ptr createEmpty() { return createWithObject(StructuredMesh2D()); }
    // The same field on the uniform grid held as a structured one (its
    // domain as mask, its window as strides); a band is expanded first.
    static Ptr fromMesh(const VQContainerMesh2D& uniform);
    // The data-storage reader (type "StructuredMesh2D"); the grid through the
    // sharing store when given. None when an entry is missing or the values
    // do not fit the grid ("Illegal format for a structured mesh.").
    static Ptr readStructuredMesh2D(VQDataStorage& storage, const std::string& name,
                                    VQDataStorageSharedReadWrite* info = nullptr);
    static void registerReader();
    static std::string descriptionForInFile(const std::string& name, VQDataStorage& storage);

    std::string className() const override { return "VQContainerStructuredMesh2D"; }

    // ---- queries ----
    StructuredMesh2D mesh() const { return *mesh_; }
    const StructuredMesh2D& meshReference() const { return *mesh_; }
    std::shared_ptr<VQContainerStructuredGrid2D> grid() const;
    unsigned long m() const { return static_cast<unsigned long>(mesh_->m()); }
    unsigned long n() const { return static_cast<unsigned long>(mesh_->n()); }
    bool isEmpty() const override { return mesh_->IsEmpty(); }
    bool domainIsDefined() const { return mesh_->grid().HasDomain(); }
    VQBoundingBox2D boundingBox2D() const;
    // The stored pair narrowed to single precision; a mesh without usable
    // values answers (-inf, +inf), an empty one the empty range.
    VQBoundingRange valueRange() const;
    std::string description() const;
    bool isEqualTo(const VQContainer& other) const override;
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    int64_t memoryUsed() const override;

    // ---- shared portion: the grid ----
    std::shared_ptr<VQContainer> sharedPortion() const override;
    int64_t sharedSize() const override;
    // A new container on the given grid (this mesh's values and range) when
    // its serial differs; this one for the same serial or another kind.
    std::shared_ptr<VQContainer> overwriteSharedPortion(const std::shared_ptr<VQContainer>& shared) override;

    // ---- sampling and contours ----
    // Onto a uniform grid: each target point inside a source cell takes the
    // nearest corner's value, plus a pushed one-point border; the type is not used.
    std::shared_ptr<VQContainerMesh2D> interpolateOntoGridWithInterpolationType(const VQContainerMesh2DGrid& grid,
                                                                               int type) const;
    // m x n samples from the origin; none for a non-positive size.
    std::shared_ptr<VQContainerMesh2D> sampleAtGridOriginDxDyMN(_Point2D origin, double dx, double dy, long m,
                                                               long n) const;
    std::shared_ptr<VQContainerMesh2D> sampleAtGridOriginHMN(_Point2D origin, double h, long m, long n) const {
        return sampleAtGridOriginDxDyMN(origin, h, h, m, n);
    }
    std::shared_ptr<VQContainerPath2D> domainCroppingPath() const;
    std::shared_ptr<VQContainerPath2D> contourAt(double level) const;
    std::shared_ptr<VQContainerPath2D> contourAtEdgeType(double level, int edgeType) const;
    std::shared_ptr<VQContainerPath2D> cubicContourAt(double level) const;

    // ---- derived containers ----
    Ptr scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& shiftScale) const;
    Ptr transform2D(const std::shared_ptr<VQContainerTransform2D>& transform) const;
    Ptr cropWith2D(const std::shared_ptr<VQContainerRegion2D>& region) const;
    Ptr cropOutside2D(const std::shared_ptr<VQContainerRegion2D>& region) const;
    // This one for no number.
    Ptr removeValue(const std::optional<VQNumber>& value) const;
    Ptr maskOutNanAndInfPoints() const;
    Ptr sparsifyStartXStrideXStartYStrideY(int startX, int strideX, int startY, int strideY) const;
    Ptr transpose() const;

    // ---- files ----
    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    // The grid handed to the sharing store, which writes it once for equal grids.
    void saveIntoFileWithInfo(VQDataStorage& storage, const std::string& name,
                              VQDataStorageSharedReadWrite* info) const;

private:
    Ptr self() const {
        return std::const_pointer_cast<VQContainerStructuredMesh2D>(
            std::static_pointer_cast<const VQContainerStructuredMesh2D>(shared_from_this()));
    }

    std::unique_ptr<StructuredMesh2D> mesh_;
    mutable std::mutex cacheLock_;
    mutable std::shared_ptr<VQContainerPath2D> cachedDomainCroppingPath_;
};
