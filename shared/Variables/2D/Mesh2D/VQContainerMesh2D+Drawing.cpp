// What the drawing commands ask of a mesh container: placement on drawing
// coordinates, cropping, thinning, extremes, the domain's outline, contours
// and a linear change of the values, for whichever form it holds.
#include <cmath>
#include <limits>

#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DContour.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DFunctions.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DOperations.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/Path2D/Path2DMeshDomain.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"

namespace {

// Index arguments beyond 32 bits are clamped: no grid has that many nodes.
int32_t ClampToInt32(int64_t v) {
    // A plain cast would wrap: 4294967297 would become 1 and select a valid but wrong node.
    // Clamped, it becomes 2147483647, which lies past the end of the grid.
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace

// The result has the same form as the source, so a band stays a band. A missing argument or a
// container without a mesh gives nullptr.
VQContainerMesh2D::Ptr VQContainerMesh2D::scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& s) const {
    if (!s) return nullptr;
    if (band_) return createWithMesh2DBandObject(ScaleAndShift(*band_, s->point2d(), s->scaleX(), s->scaleY()));
    if (mesh_) return createWithMesh2DObject(ScaleAndShift(*mesh_, s->point2d(), s->scaleX(), s->scaleY()));
    return nullptr;
}

// A container that holds no mesh gives a message and no value, so that a made-up number cannot
// enter an axis or color range. The maximum follows the same rule.
std::optional<VQNumber> VQContainerMesh2D::minimumValue() const {
    if (band_) return VQNumber::real(Mesh2DBand_Minimum(band_.get()));
    if (mesh_) return VQNumber::real(mesh_->Minimum());
    VQMessageCenter::addMessage("Asking a VQContainerMesh2D for minimumValue, but no mesh stored.");
    return std::nullopt;
}

std::optional<VQNumber> VQContainerMesh2D::maximumValue() const {
    if (band_) return VQNumber::real(Mesh2DBand_Maximum(band_.get()));
    if (mesh_) return VQNumber::real(mesh_->Maximum());
    VQMessageCenter::addMessage("Asking a VQContainerMesh2D for maximumValue, but no mesh stored.");
    return std::nullopt;
}

VQContainerMesh2D::Ptr VQContainerMesh2D::maskOutNonFinite() const {
    // The test is false for a band, so a band is returned unchanged and mesh2D() below is reached
    // only when a plain mesh is held.
    if (!containsNonFiniteNumbers()) return self();
    return createWithMesh2DObject(MaskOutNanAndInfPoints(mesh2D()));
}

// With a mask the path follows the outline of the masked domain. Without one it is the rectangle
// through the outermost nodes. A band is first expanded to a full mesh so that both forms take the
// same route.
std::shared_ptr<VQContainerPath2D> VQContainerMesh2D::domainCroppingPath() const {
    if (!band_ && !mesh_) return nullptr;
    const Mesh2D mesh = wholeMesh();
    const VQMesh2DGrid& g = mesh.grid();
    if (g.mask().NotEmpty()) return VQContainerPath2D::createPathFromObject(DomainPath(g.mask(), g.xzero(), g.yzero(), g.dx(), g.dy()));
    const double x0 = g.xzero(), y0 = g.yzero();
    // The last node lies m - 1 steps from the first: with x0 = 1, dx = 0.5 and m = 5 the right
    // edge is x1 = 3, not 3.5.
    const double x1 = x0 + static_cast<double>(mesh.m() - 1) * g.dx();
    const double y1 = y0 + static_cast<double>(mesh.n() - 1) * g.dy();
    // The array has two rows and is filled column by column. The first column (0, 5) is the header
    // of the loop, with 5 as its number of points. The five corners follow, the first one repeated
    // at the end to close the loop.
    MutableDoubleArray loop(2, 6, 1);
    const double entries[12] = {0, 5, x0, y0, x1, y0, x1, y1, x0, y1, x0, y0};
    for (long k = 0; k < 12; ++k) loop(k) = entries[k];
    return VQContainerPath2D::createPathFromObject(Path2D(loop));
}

std::shared_ptr<VQContainerPath2D> VQContainerMesh2D::contourAt(double level) const {
    if (band_) return VQContainerPath2D::createPathFromObject(Contour(*band_, level, 0));
    if (mesh_) return VQContainerPath2D::createPathFromObject(Contour(*mesh_, level, 0));
    VQMessageCenter::addMessage("No mesh defined to take a contour.");
    return nullptr;
}

std::shared_ptr<VQContainerPath2D> VQContainerMesh2D::contourAtEdgeType(double level, int32_t edgeType) const {
    // Edge type 0 is the plain contour, which contourAt can also take from a band. Handling it
    // first keeps the message below for the types that need a full mesh.
    if (edgeType == 0) return contourAt(level);
    if (band_) {
        VQMessageCenter::addMessage("Contour with edges is not supported for a banded mesh.");
        return nullptr;
    }
    return mesh_ ? VQContainerPath2D::createPathFromObject(Contour(*mesh_, level, edgeType)) : nullptr;
}

std::shared_ptr<VQContainerPath2D> VQContainerMesh2D::cubicContourAt(double level) const {
    // Unlike contourAt, a container without a mesh gives an empty path here and not nullptr, and
    // no message is raised.
    if (!band_ && !mesh_) return VQContainerPath2D::createEmpty();
    return VQContainerPath2D::createPathFromObject(CubicContour(wholeMesh(), level, 0));
}

VQContainerMesh2D::Ptr VQContainerMesh2D::cropToBox(double xmin, double xmax, double ymin, double ymax) const {
    if (band_) {
        // The helper returns a raw pointer that this method owns. The unique_ptr holds it until
        // the new container takes it over, and a null result is passed on as nullptr.
        std::unique_ptr<Mesh2DBand> cropped(Mesh2DBand_Region(band_.get(), CreateBox2D(xmin, xmax, ymin, ymax)));
        return cropped ? overtakeMeshBandPointer(std::move(cropped)) : nullptr;
    }
    return mesh_ ? createWithMesh2DObject(Region(*mesh_, xmin, xmax, ymin, ymax)) : nullptr;
}

VQContainerMesh2D::Ptr VQContainerMesh2D::cropWith2D(const std::shared_ptr<VQContainerRegion2D>& region) const {
    if (!region) return nullptr;
    const Box2D b = region->box();
    return cropToBox(b.xmin, b.xmax, b.ymin, b.ymax);
}

// Widens the box to whole grid lines before cropping, so that the cropped mesh reaches beyond the
// region on each side. With origin 0 and step 1, a box from 2.3 to 4.6 becomes floor(1.8) = 1 to
// ceil(5.1) = 6. Each side moves out by at least half a step and by less than one and a half.
VQContainerMesh2D::Ptr VQContainerMesh2D::cropOutside2D(const std::shared_ptr<VQContainerRegion2D>& region) const {
    if (!region) return nullptr;
    const Box2D b = region->box();
    const double x0 = xzero(), y0 = yzero(), sx = dx(), sy = dy();
    return cropToBox(x0 + sx * std::floor((b.xmin - x0) / sx - 0.5), x0 + sx * std::ceil((b.xmax - x0) / sx + 0.5),
                     y0 + sy * std::floor((b.ymin - y0) / sy - 0.5), y0 + sy * std::ceil((b.ymax - y0) / sy + 0.5));
}

VQContainerMesh2D::Ptr VQContainerMesh2D::sparsifyStartXStrideXStartYStrideY(int64_t startX, int64_t strideX,
                                                                            int64_t startY, int64_t strideY) const {
    // Start 0 and stride 1 in both directions keep every node, so the container itself is
    // returned, a band still as a band. Any other choice goes through the full mesh and gives a
    // plain mesh even from a band.
    if (startX == 0 && strideX == 1 && startY == 0 && strideY == 1) return self();
    if (!band_ && !mesh_) return nullptr;
    return createWithMesh2DObject(Sparsify(wholeMesh(), ClampToInt32(startX), ClampToInt32(strideX),
                                           ClampToInt32(startY), ClampToInt32(strideY)));
}

VQContainerMesh2D::Ptr VQContainerMesh2D::sparsifyStartXStrideXEndXStartYStrideYEndY(int64_t startX, int64_t strideX,
                                                                                    int64_t endX, int64_t startY,
                                                                                    int64_t strideY,
                                                                                    int64_t endY) const {
    // An end before its start selects no nodes, which is a valid request with an empty answer. It
    // is tested ahead of the missing mesh, so it gives the empty mesh in that case too.
    if (endX < startX || endY < startY) return createEmpty();
    if (!band_ && !mesh_) return nullptr;
    return createWithMesh2DObject(RegionOfIndices(wholeMesh(), ClampToInt32(startX), ClampToInt32(strideX),
                                                  ClampToInt32(endX), ClampToInt32(startY), ClampToInt32(strideY),
                                                  ClampToInt32(endY)));
}

VQContainerMesh2D::Ptr VQContainerMesh2D::scaleValuesByMultiplyingAndShifting(float factor, float shift) const {
    // The neutral change returns the container itself and avoids a copy. Otherwise the helper
    // makes a new Mesh2D, so the result is a plain mesh even when the source is a band.
    if (factor == 1 && shift == 0) return self();
    std::unique_ptr<Mesh2D> scaled(Mesh2DContainer_ScaleAndShiftValues(mesh_.get(), band_.get(), factor, shift));
    return overtakeMeshPointer(std::move(scaled));
}
