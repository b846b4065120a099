#pragma once
// A uniform grid as a data container: the target of a resampling, the grid
// of a mesh container, the grid an expression is evaluated on. Owns one
// VQMesh2DGrid, fixed at creation except through setMask, setDomain and
// setMinIMinJStrideIStrideJOffsetStride; every other operation answers a new
// container.
//
// Stored under a name N as N + "_size" (two 32-bit integers m, n) and N (four
// doubles xzero, yzero, dx, dy; six are read too, the third and sixth
// skipped) after the container root's entries. The mask, window and offset
// strides are not stored. The text form is one line "xzero yzero dx dy m n".
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "shared/Classes/MeshDomain.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingBox2D.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Variables/2D/Mesh2DGrid/VQMesh2DGrid.h"

class VQCharacterArrayContainer;
class VQContainerPath2D;
class VQContainerRegion2D;
class VQContainerShiftScale2D;

class VQContainerMesh2DGrid : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerMesh2DGrid>;

    // ---- creation ----
    explicit VQContainerMesh2DGrid(const VQMesh2DGrid& grid) : grid_(grid) {}
    // The grid of this origin and these steps (0 becomes 1) sized m x n; a
    // negative size is reported and leaves it without size.
    static Ptr createWithOriginStepXStepYMN(_Point2D origin, double dx, double dy, int64_t m, int64_t n);
    static Ptr createWithOriginStepsizeMN(_Point2D origin, double step, int64_t m, int64_t n) {
        return createWithOriginStepXStepYMN(origin, step, step, m, n);
    }
    static Ptr createWithGrid(const VQMesh2DGrid& grid) { return std::make_shared<VQContainerMesh2DGrid>(grid); }
    static Ptr createEmpty() { return createWithOriginStepXStepYMN(_Point2D{0, 0}, 1.0, 1.0, 0, 0); }
    // The data-storage reader (type "Mesh2DGrid"); none, reported for a bad entry.
    static std::shared_ptr<VQContainerMesh2DGrid> readMesh2DGrid(VQDataStorage& storage, const std::string& name);
    static void registerReader();
    // One text line as appendAsText writes it; none when it cannot be read.
    static Ptr createFromTextFile(FILE* stream);

    std::string className() const override { return "VQContainerMesh2DGrid"; }

    // ---- queries ----
    int64_t m() const { return grid_.m(); }
    int64_t n() const { return grid_.n(); }
    _Point2D origin() const { return _Point2D{grid_.xzero(), grid_.yzero()}; }
    double xzero() const { return grid_.xzero(); }
    double yzero() const { return grid_.yzero(); }
    double dx() const { return grid_.dx(); }
    double dy() const { return grid_.dy(); }
    int32_t iMin() const;
    int32_t iStride() const;
    int32_t jMin() const;
    int32_t jStride() const;
    int32_t offsetStride() const;
    bool domainIsDefined() const { return grid_.domainIsDefined(); }
    bool isEmpty() const override { return grid_.m() == 0 || grid_.n() == 0; }
    bool isFinite() const;
    VQMesh2DGrid gridClass() const { return grid_; }
    int64_t memoryUsed() const override;
    // The mask's domain; without a mask reported and the zero domain.
    MeshDomain domain() const;
    // None without a mask; else a const container sharing it.
    std::shared_ptr<VQCharacterArrayContainer> mask() const;
    VQBoundingBox2D boundingBox2D() const;
    bool isEqualToGrid(const Ptr& other) const;
    bool compatibleWith(const Ptr& other) const;
    std::string description() const;
    VQValue returnParameter(const std::optional<std::string>& name) const override;

    // ---- changes to this grid ----
    // A mask or domain of another size (or three-dimensional) is reported and
    // changes nothing.
    void setMask(const CharacterArray& mask);
    void setDomain(const MeshDomain& domain);
    // The window (a stride below 2 is stored as 1), then offsetStrideM.
    void setMinIMinJStrideIStrideJOffsetStride(int64_t minI, int64_t minJ, int64_t strideI, int64_t strideJ,
                                               int64_t offsetStride);

    // ---- derived containers ----
    Ptr scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& map) const;
    // The part inside the region's box; none when no node lies inside.
    Ptr cropWith2D(const std::shared_ptr<VQContainerRegion2D>& region) const;
    Ptr sparsifyStartXStrideXEndXStartYStrideYEndY(int32_t startX, int32_t strideX, int32_t endX, int32_t startY,
                                                   int32_t strideY, int32_t endY) const;
    // The outline of the mask's cells; without a mask reported and none.
    std::shared_ptr<VQContainerPath2D> domainCroppingPath() const;

    // ---- files ----
    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;
    bool appendAsText(FILE* stream) const;

private:
    VQMesh2DGrid grid_;
};
