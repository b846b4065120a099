#pragma once
// A scalar field on a uniform grid as a data container: what data-file
// columns, the scalar-field command, expressions and structured meshes pass
// around. Holds the field as a whole mesh (Mesh2D) or as a band (Mesh2DBand),
// at most one of them; a container made by the default constructor holds
// neither ("without a mesh"). Apart from the two grid-setting operations
// nothing changes the held field; every transforming operation answers a new
// container (or this one where nothing changes), or none.
//
// Stored under a base name N as N (the values: m x n for a whole mesh, the
// domain-order vector for a band), N + "_dom" and N + "_dom_dim" (the
// domain's 2 x k intervals and m, n, for a band or a masked mesh) and
// N + "_loc" (xzero, yzero, dx, dy), after the container root's entries.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shared/Classes/VQBoundingBox2D.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Variables/2D/Mesh2D/Mesh2D.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DBand.h"

namespace platform {
class PropertyList;
}  // namespace platform
class VQCharacterArrayContainer;
class VQContainerArray;
class VQContainerPath2D;
class VQContainerRegion2D;
class VQContainerShiftScale2D;
class VQExpression;
class VQProgressCPP;
class VQContainerMesh2DGrid;
class VQContainerPlot1D;
class VQContainerPoint2D;
class VQContainerPoint2DValue;
class VQDoubleArrayContainer;
class VQFloatArrayContainer;
class VQIntArrayContainer;

class VQContainerMesh2D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerMesh2D>;

    // ---- creation ----
    // Without a mesh, with a fresh serial number.
    VQContainerMesh2D();
    static Ptr overtakeMeshPointer(std::unique_ptr<Mesh2D> mesh);
    static Ptr overtakeMeshBandPointer(std::unique_ptr<Mesh2DBand> band);
    static Ptr createWithMesh2DObject(const Mesh2D& mesh);
    static Ptr createWithMesh2DBandObject(const Mesh2DBand& band);
    static Ptr createEmpty() { return createWithMesh2DObject(Mesh2D()); }
    // A whole mesh of the array's values on VQMesh2DGrid(xzero, yzero, dx, dy); none for none.
    static Ptr createFromFloatArrayXzeroYzeroDxDy(const std::shared_ptr<VQFloatArrayContainer>& values, double xzero,
                                                  double yzero, double dx, double dy);
    static Ptr createFromDoubleArrayXzeroYzeroDxDy(const std::shared_ptr<VQDoubleArrayContainer>& values, double xzero,
                                                   double yzero, double dx, double dy);
    // On the grid container's grid (mask included); none when either is missing.
    static Ptr createFromFloatArrayGrid(const std::shared_ptr<VQFloatArrayContainer>& values,
                                        const std::shared_ptr<VQContainerMesh2DGrid>& grid);
    static Ptr createFromDoubleArrayGrid(const std::shared_ptr<VQDoubleArrayContainer>& values,
                                         const std::shared_ptr<VQContainerMesh2DGrid>& grid);
    static Ptr convertFromRawFormat(const platform::PropertyList& raw);
    // The data-storage reader (type "Mesh2D"): none when the value entry
    // cannot be read, an empty container after a reported format error.
    static Ptr readMesh2D(VQDataStorage& storage, const std::string& name);
    static void registerReader();
    // The description of a stored mesh from its sizes and location only.
    static std::string descriptionForInFile(const std::string& name, VQDataStorage& storage);

    std::string className() const override { return "VQContainerMesh2D"; }

    // ---- accessors ----
    uint64_t m() const;
    uint64_t n() const;
    double xzero() const;
    double yzero() const;
    double dx() const;
    double dy() const;
    int32_t iMin() const;
    int32_t iStride() const;
    int32_t jMin() const;
    int32_t jStride() const;
    int32_t offsetStrideM() const;
    int32_t offsetStrideN() const;
    int32_t totalNumberOfPoints() const;
    bool domainIsDefined() const;
    bool isDoublePrecision() const;
    bool isFloatPrecision() const;
    bool isEmpty() const override;
    bool storedAsMeshBand() const { return band_ != nullptr; }
    bool meshBandSpecified() const { return band_ != nullptr; }
    const Mesh2D* meshPointer() const { return mesh_.get(); }
    const Mesh2DBand* meshBandPointer() const { return band_.get(); }
    bool containsNonFiniteNumbers() const;
    VQBoundingRange valueRange() const;
    VQBoundingBox2D boundingBox2D() const;
    std::shared_ptr<VQCharacterArrayContainer> mask() const;
    std::shared_ptr<VQIntArrayContainer> theIntervals() const;
    std::shared_ptr<VQFloatArrayContainer> dataArrayFloat() const;
    std::shared_ptr<VQDoubleArrayContainer> dataArrayDouble() const;
    std::shared_ptr<VQFloatArrayContainer> fullFloatArray() const;
    std::shared_ptr<VQDoubleArrayContainer> fullDoubleArray() const;
    std::shared_ptr<VQContainerArray> asArray() const;
    Mesh2D mesh2D() const;
    Mesh2DBand mesh2DBand() const;
    std::shared_ptr<VQContainerMesh2DGrid> grid() const;
    std::shared_ptr<VQDoubleArrayContainer> xCoordinates() const;
    std::shared_ptr<VQDoubleArrayContainer> yCoordinates() const;

    // ---- grid settings (the only changes after creation) ----
    void setIMinIStrideJMinJStride(int32_t iMin, int32_t iStride, int32_t jMin, int32_t jStride);
    void setOffsetStrideMN(int32_t offsetStrideM, int32_t offsetStrideN);

    // ---- derived containers and tests ----
    Ptr compact() const;
    Ptr transpose() const;
    bool differentLocation(const VQContainerMesh2D& other) const;
    int64_t memoryUsed() const override;
    std::string description() const;
    VQValue returnParameter(const std::optional<std::string>& name) const override;
    double normNumber(int32_t kind) const;
    VQNumber infinityNorm() const { return norm(0); }
    VQNumber oneNorm() const { return norm(1); }
    VQNumber twoNorm() const { return norm(2); }
    VQNumber oneNormAveraged() const { return norm(3); }
    VQNumber twoNormAveraged() const { return norm(4); }
    VQNumber integrate() const;
    platform::PropertyList convertToRawFormat() const override;
    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;

    // ---- value removal and slices ----
    std::shared_ptr<VQContainerPlot1D> sliceFixX(double x) const;
    std::shared_ptr<VQContainerPlot1D> sliceFixY(double y) const;
    Ptr removeValuesOutsideIntervalTo(double low, double high) const;
    Ptr removeValuesInsideIntervalTo(double low, double high) const;
    Ptr truncateValuesOutsideIntervalTo(float low, float high) const;
    Ptr subtractMesh(const Ptr& other) const;
    // None for a value that is none: answered with this container.
    Ptr removeValue(const std::optional<double>& value) const;
    Ptr removeValues(const std::shared_ptr<VQDoubleArrayContainer>& values) const;

    // ---- interpolation ----
    Ptr interpolateOntoGridWithInterpolationType(const std::shared_ptr<VQContainerMesh2DGrid>& target,
                                                 int32_t type) const;
    std::shared_ptr<VQFloatArrayContainer> extractValuesAtPointsXYInterpolationType(
        const std::shared_ptr<VQFloatArrayContainer>& x, const std::shared_ptr<VQFloatArrayContainer>& y,
        int32_t type) const;
    std::shared_ptr<VQContainerPoint2DValue> pointValueForSnapToGridInterpolationType(
        const std::shared_ptr<VQContainerPoint2D>& point, bool snapToGrid, int32_t type) const;
    std::optional<VQNumber> valueAtPointInterpolationType(const std::shared_ptr<VQContainerPoint2D>& point,
                                                          int32_t type) const;

    // ---- drawing and analysis ----
    // None without a mesh or an argument.
    Ptr scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& shiftScale) const;
    // Reported and none without a mesh.
    std::optional<VQNumber> minimumValue() const;
    std::optional<VQNumber> maximumValue() const;
    // This container when no value is NaN or infinite (every band).
    Ptr maskOutNonFinite() const;
    // The outline of the domain (the grid's rectangle without a mask).
    std::shared_ptr<VQContainerPath2D> domainCroppingPath() const;
    std::shared_ptr<VQContainerPath2D> contourAt(double level) const;
    // Boundary pieces (a non-zero edge type) are refused for a band.
    std::shared_ptr<VQContainerPath2D> contourAtEdgeType(double level, int32_t edgeType) const;
    std::shared_ptr<VQContainerPath2D> cubicContourAt(double level) const;
    // Restricted to the region's box; the second form first widens the box
    // outward onto grid lines so that every cut cell keeps its corners.
    Ptr cropWith2D(const std::shared_ptr<VQContainerRegion2D>& region) const;
    Ptr cropOutside2D(const std::shared_ptr<VQContainerRegion2D>& region) const;
    Ptr sparsifyStartXStrideXStartYStrideY(int64_t startX, int64_t strideX, int64_t startY, int64_t strideY) const;
    Ptr sparsifyStartXStrideXEndXStartYStrideYEndY(int64_t startX, int64_t strideX, int64_t endX, int64_t startY,
                                                   int64_t strideY, int64_t endY) const;
    // factor x v + shift as a whole single-precision mesh (a band converted).
    Ptr scaleValuesByMultiplyingAndShifting(float factor, float shift) const;
    // The expression in "x" and "y" at the grid's nodes, a whole double mesh;
    // above 30,000 nodes evaluated in chunks, with progress and abort.
    static Ptr computeExpressionOnGridProgress(const std::shared_ptr<const VQExpression>& expression,
                                               const std::shared_ptr<VQContainerMesh2DGrid>& grid,
                                               const VQProgressCPP* progress);
    static Ptr computeExpressionOnGridProgress(const std::shared_ptr<const VQExpression>& expression,
                                               const Ptr& grid, const VQProgressCPP* progress);

private:
    Ptr self() const {
        return std::const_pointer_cast<VQContainerMesh2D>(
            std::static_pointer_cast<const VQContainerMesh2D>(shared_from_this()));
    }
    // The whole mesh of either form (a band converted); empty without a mesh.
    Mesh2D wholeMesh() const;
    VQNumber norm(int32_t kind) const;
    Ptr removeByInterval(double low, double high, bool inside) const;
    Ptr cropToBox(double xmin, double xmax, double ymin, double ymax) const;
    static Ptr computeExpressionOnNodes(const VQExpression& expression, double xzero, double yzero, double dx,
                                        double dy, int64_t m, int64_t n, const VQProgressCPP* progress);

    std::unique_ptr<Mesh2D> mesh_;
    std::unique_ptr<Mesh2DBand> band_;
};
