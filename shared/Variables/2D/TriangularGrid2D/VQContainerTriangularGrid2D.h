#pragma once
// A triangle grid as a data container: read from and written to data files
// (type "TriangularGrid2D"), cached, compared, moved and cropped, and asked
// for its outline and wire frame as paths. Its serial number is the grid's,
// so the container and every copy of its grid share one.
//
// Stored under a base name N as N_pts (2 x P points), N_bdry (the outline in
// loop form, when computed), N_next (the neighbours, when computed; never
// read back), N_ptno (explicit point numbers), N_bbox2D (the box as a
// region), N_nonfinite (a marker when a point is not finite) and last N
// itself (the 3 x M connections), after the container root's entries.
#include <memory>
#include <optional>
#include <string>

#include "shared/Classes/VQBoundingBox2D.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Variables/2D/TriangularGrid2D/VQTriangularGrid2D.h"

class VQContainerPath2D;
class VQContainerRegion2D;
class VQContainerShiftScale2D;
class VQContainerTransform2D;
class VQDataStorageSharedReadWrite;

class VQContainerTriangularGrid2D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerTriangularGrid2D>;

    explicit VQContainerTriangularGrid2D(std::unique_ptr<VQTriangularGrid2D> grid);
    static Ptr initByOvertakingMeshPointer(std::unique_ptr<VQTriangularGrid2D> grid);
    static Ptr createWithObject(const VQTriangularGrid2D& grid);
    static Ptr createEmpty() { return createWithObject(VQTriangularGrid2D()); }
    // An empty container (never none) after a format message when the
    // entries do not make a grid; through the sharing store when given.
    static Ptr readTriangularGrid2D(VQDataStorage& storage, const std::string& name,
                                    VQDataStorageSharedReadWrite* info = nullptr);
    static void registerReader();
    // "M Triangles, P vertices", "Empty" or "Invalid", from the entries' sizes alone.
    static std::string descriptionForInFile(const std::string& name, VQDataStorage& storage);

    std::string className() const override { return "VQContainerTriangularGrid2D"; }

    VQTriangularGrid2D triGrid() const { return *grid_; }
    const VQTriangularGrid2D& gridReference() const { return *grid_; }
    int64_t numberOfTriangles() const { return grid_->NumberOfTriangles(); }
    int32_t totalNumberOfPoints() const { return static_cast<int32_t>(grid_->NumberOfPoints()); }
    bool isEmpty() const override { return grid_->NumberOfTriangles() == 0; }
    VQBoundingBox2D boundingBox2D() const;
    int64_t sharedSize() const override;
    int64_t memoryUsed() const override;
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    std::string description() const;
    // Grid equality with another triangle grid; any other kind is reported.
    bool isEqualTo(const VQContainer& other) const override;
    // Grid equality; none compares as a grid without points and triangles.
    bool sameAs(const VQContainerTriangularGrid2D* other) const;

    std::shared_ptr<VQContainer> sharedPortion() const override;
    std::shared_ptr<VQContainer> overwriteSharedPortion(const std::shared_ptr<VQContainer>& shared) override;

    Ptr transform2D(const std::shared_ptr<VQContainerTransform2D>& transform) const;
    Ptr transform2D(const std::shared_ptr<VQContainerShiftScale2D>& shiftScale) const;
    Ptr scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& shiftScale) const;
    Ptr cropWith2D(const std::shared_ptr<VQContainerRegion2D>& region) const;
    std::shared_ptr<VQContainerPath2D> wireFrame() const;
    std::shared_ptr<VQContainerPath2D> domainCroppingPath() const;

    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    // With a sharing store the whole container goes to it. False, after a
    // message, when the entries could not all be written.
    bool saveIntoFileWithInfo(VQDataStorage& storage, const std::string& name,
                              VQDataStorageSharedReadWrite* info) const;

private:
    std::unique_ptr<VQTriangularGrid2D> grid_;
};
