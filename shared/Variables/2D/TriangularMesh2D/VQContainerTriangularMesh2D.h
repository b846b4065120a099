#pragma once
// A triangle mesh as a data container (type "TriangularMesh2D"): read from
// and written to data files, cached with its grid shared, cropped, contoured
// and rasterised onto uniform grids. Its serial number is the grid's.
//
// Stored under a base name N as N_V (one value per point) and the grid's
// own entries under N; the older form has the grid under N_gr and the
// values under N.
#include <memory>
#include <optional>
#include <string>

#include "shared/Classes/VQBoundingBox2D.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Variables/2D/TriangularMesh2D/VQTriangularMesh2D.h"

class VQContainerMesh2D;
class VQContainerMesh2DGrid;
class VQContainerPath2D;
class VQContainerRegion2D;
class VQContainerShiftScale2D;
class VQContainerTransform2D;
class VQContainerTriangularGrid2D;
class VQDataStorageSharedReadWrite;

class VQContainerTriangularMesh2D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerTriangularMesh2D>;

    explicit VQContainerTriangularMesh2D(std::unique_ptr<VQTriangularMesh2D> mesh);
    static Ptr initByOvertakingMeshPointer(std::unique_ptr<VQTriangularMesh2D> mesh);
    static Ptr createWithObject(const VQTriangularMesh2D& mesh);
    static Ptr createEmpty() { return createWithObject(VQTriangularMesh2D()); }
    // None when the grid reader gives none; an empty container after a
    // format message when the values do not fit.
    static Ptr readTriangularMesh2D(VQDataStorage& storage, const std::string& name,
                                    VQDataStorageSharedReadWrite* info = nullptr);
    static void registerReader();
    static std::string descriptionForInFile(const std::string& name, VQDataStorage& storage);

    std::string className() const override { return "VQContainerTriangularMesh2D"; }

    VQTriangularMesh2D triMesh() const { return *mesh_; }
    const VQTriangularMesh2D& meshReference() const { return *mesh_; }
    std::shared_ptr<VQContainerTriangularGrid2D> grid() const;
    int32_t totalNumberOfPoints() const { return static_cast<int32_t>(mesh_->grid().NumberOfPoints()); }
    bool isEmpty() const override { return mesh_->IsEmpty(); }
    VQBoundingBox2D boundingBox2D() const;
    VQBoundingRange valueRange() const;
    VQNumber minimumValue() const { return VQNumber::real(mesh_->Minimum()); }
    VQNumber maximumValue() const { return VQNumber::real(mesh_->Maximum()); }
    int64_t memoryUsed() const override;
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    std::string description() const;
    bool isEqualTo(const VQContainer& other) const override;

    std::shared_ptr<VQContainer> sharedPortion() const override;
    int64_t sharedSize() const override;
    std::shared_ptr<VQContainer> overwriteSharedPortion(const std::shared_ptr<VQContainer>& shared) override;

    Ptr transform2D(const std::shared_ptr<VQContainerTransform2D>& transform) const;
    Ptr scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& shiftScale) const;
    Ptr transpose() const;
    Ptr cropWith2D(const std::shared_ptr<VQContainerRegion2D>& region) const;
    Ptr cropOutside2D(const std::shared_ptr<VQContainerRegion2D>& region) const;
    // This one for no number or when nothing is removed.
    Ptr removeValue(const std::optional<VQNumber>& value) const;
    std::shared_ptr<VQContainerPath2D> contourAt(double level) const;
    std::shared_ptr<VQContainerPath2D> domainCroppingPath() const;

    // Barycentric values at the nodes each triangle covers (with a small
    // tolerance), plus a fringe of one node round the covered area.
    // Onto a grid: double values, the covered nodes as its mask; none for no nodes.
    std::shared_ptr<VQContainerMesh2D> interpolateOntoGrid(const std::shared_ptr<VQContainerMesh2DGrid>& grid) const;
    // m x n float samples without a mask; an empty container for no nodes.
    std::shared_ptr<VQContainerMesh2D> sampleAtGridOriginDxDyMN(_Point2D origin, double dx, double dy, long m,
                                                               long n) const;
    std::shared_ptr<VQContainerMesh2D> sampleAtGridOriginHMN(_Point2D origin, double h, long m, long n) const {
        return sampleAtGridOriginDxDyMN(origin, h, h, m, n);
    }

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    bool saveIntoFileWithInfo(VQDataStorage& storage, const std::string& name,
                              VQDataStorageSharedReadWrite* info) const;

private:
    Ptr self() const {
        return std::const_pointer_cast<VQContainerTriangularMesh2D>(
            std::static_pointer_cast<const VQContainerTriangularMesh2D>(shared_from_this()));
    }

    std::unique_ptr<VQTriangularMesh2D> mesh_;
};
