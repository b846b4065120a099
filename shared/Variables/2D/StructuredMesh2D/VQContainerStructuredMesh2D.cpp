/*
 * Wraps a StructuredMesh2D as an immutable, reference-counted container. The creation functions
 * all end in the constructor, which hands out the serial number. Operations that derive a mesh
 * call a free function on the held one and wrap its result through createWithObject, so the source
 * stays untouched and the result has its own serial. Where nothing would change, some methods
 * return self() instead, which relies on shared_from_this, so the container must already be owned
 * by a shared_ptr. The grid is the portion that several meshes can share when stored.
 */
#include "shared/Variables/2D/StructuredMesh2D/VQContainerStructuredMesh2D.h"

#include <cmath>

#include "shared/Classes/MeshDomain.h"
#include "shared/VariableClasses/VQVariableCachingInformation.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/Mesh2D/Mesh2DBand.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2DOutline.h"
#include "shared/Variables/2D/StructuredGrid2D/VQContainerStructuredGrid2D.h"
#include "shared/Variables/2D/StructuredMesh2D/StructuredMesh2D_Contour.h"
#include "shared/Variables/2D/Transform2D/VQContainerTransform2D.h"

// A null pointer is replaced by an empty mesh, so mesh_ is never null and the other methods
// dereference it without a check. The serial is new for each container, even when two hold equal
// meshes.
VQContainerStructuredMesh2D::VQContainerStructuredMesh2D(std::unique_ptr<StructuredMesh2D> mesh)
    : mesh_(mesh ? std::move(mesh) : std::make_unique<StructuredMesh2D>()) {
    setSerialNumber(VQVariableCachingInformation::newSerialNumberAsInteger());
}

VQContainerStructuredMesh2D::Ptr VQContainerStructuredMesh2D::initByOvertaking(std::unique_ptr<StructuredMesh2D> mesh) {
    return std::make_shared<VQContainerStructuredMesh2D>(std::move(mesh));
}

// Copies the mesh first, so the caller keeps its own; initByOvertaking takes ownership without
// that copy.
VQContainerStructuredMesh2D::Ptr VQContainerStructuredMesh2D::createWithObject(const StructuredMesh2D& mesh) {
    return initByOvertaking(std::make_unique<StructuredMesh2D>(mesh));
}

VQContainerStructuredMesh2D::Ptr VQContainerStructuredMesh2D::fromMesh(const VQContainerMesh2D& uniform) {
    const std::shared_ptr<VQContainerMesh2DGrid> q = uniform.grid();
    // Without a grid there is nothing to place the values on, so the answer is an empty container,
    // not null.
    if (!q) return createEmpty();
    const _Point2D origin{q->xzero(), q->yzero()};
    const float dx = static_cast<float>(q->dx()), dy = static_cast<float>(q->dy());
    const long m = static_cast<long>(q->m()), n = static_cast<long>(q->n());
    // The mask overload is chosen only when the uniform grid has a domain; otherwise the
    // structured grid is built without a mask.
    StructuredGrid2D grid = q->domainIsDefined() ? StructuredGrid2D(origin, dx, dy, m, n, Mask(q->domain()))
                                                 : StructuredGrid2D(origin, dx, dy, m, n);
    // Both start indices come first, then both strides. This has to happen before the mesh is
    // built below, because the mesh takes the grid as it is at that moment.
    grid.SetStrides(q->iMin(), q->jMin(), q->iStride(), q->jStride(), q->offsetStride());
    const Mesh2D whole = uniform.storedAsMeshBand() ? uniform.mesh2DBand().ConvertToFullMesh() : uniform.mesh2D();
    return createWithObject(StructuredMesh2D(grid, whole.GetFloatArray()));
}

std::shared_ptr<VQContainerStructuredGrid2D> VQContainerStructuredMesh2D::grid() const {
    return VQContainerStructuredGrid2D::createWithObject(mesh_->grid());
}

// An empty mesh is answered before its grid is asked for a box. The box is passed on as the x
// pair, then the y pair.
VQBoundingBox2D VQContainerStructuredMesh2D::boundingBox2D() const {
    if (isEmpty()) return VQBoundingBox2DCreateEmpty();
    const Box2D& b = mesh_->grid().bbox();
    return VQBoundingBox2DCreate(b.xmin, b.xmax, b.ymin, b.ymax);
}

VQBoundingRange VQContainerStructuredMesh2D::valueRange() const {
    if (isEmpty()) return VQBoundingRangeCreateEmpty();
    const VQBoundingRange& r = mesh_->valueRange();
    return VQBoundingRangeCreate(static_cast<float>(r.minR), static_cast<float>(r.maxR));
}

// Gives the point counts, with a suffix when the grid has a mask: 200 by 100 points with a mask
// read "200 x 100 (+mask)".
std::string VQContainerStructuredMesh2D::description() const {
    if (isEmpty()) return "Empty";
    const std::string size =
        std::to_string(static_cast<int32_t>(m())) + " x " + std::to_string(static_cast<int32_t>(n()));
    return mesh_->grid().mask().NotEmpty() ? size + " (+mask)" : size;
}

// Another kind of container fails the cast and counts as unequal. Serial numbers play no part, so
// separately created containers with equal meshes are equal.
bool VQContainerStructuredMesh2D::isEqualTo(const VQContainer& other) const {
    const auto* mesh = dynamic_cast<const VQContainerStructuredMesh2D*>(&other);
    if (!mesh || mesh->isEmpty() != isEmpty()) return false;
    return *mesh_ == *mesh->mesh_;
}

// A missing name matches neither comparison and goes on to the base class, as does an unknown one.
VQValue VQContainerStructuredMesh2D::returnParameter(const std::optional<std::string>& name) const {
    if (name == "Number Of X-Points") return VQNumber::integer(static_cast<int64_t>(m()));
    if (name == "Number Of Y-Points") return VQNumber::integer(static_cast<int64_t>(n()));
    return VQContainer::returnParameter(name);
}

// Counts the grid plus four bytes for each single-precision value. The grid's part is included
// here although sharedPortion offers it separately.
int64_t VQContainerStructuredMesh2D::memoryUsed() const {
    return mesh_->grid().MemoryUsed() + 4 * mesh_->values().Length() + 24;
}

std::shared_ptr<VQContainer> VQContainerStructuredMesh2D::sharedPortion() const {
    return VQContainerStructuredGrid2D::createWithObject(mesh_->grid());
}

// Counts one byte per mask entry and four per coordinate, so it has to follow the element types of
// the grid's arrays if they change.
int64_t VQContainerStructuredMesh2D::sharedSize() const {
    const StructuredGrid2D& g = mesh_->grid();
    return g.mask().Length() + (g.X().Length() + g.Y().Length()) * 4 + 72;
}

std::shared_ptr<VQContainer> VQContainerStructuredMesh2D::overwriteSharedPortion(
    const std::shared_ptr<VQContainer>& shared) {
    const auto grid = std::dynamic_pointer_cast<VQContainerStructuredGrid2D>(shared);
    // A null argument also fails the cast and ends here. Equal serials mean the mesh already sits
    // on that grid, so no copy is made.
    if (!grid || grid->gridReference().serial() == mesh_->grid().serial()) return self();
    // The known value range and the non-finite flag are passed along with the values, since the
    // values stay the same and only the grid is exchanged.
    return createWithObject(StructuredMesh2D(grid->gridReference(), mesh_->values(), mesh_->valueRange(),
                                             mesh_->grid().nonFinite() ? 1 : 0));
}

std::shared_ptr<VQContainerPath2D> VQContainerStructuredMesh2D::domainCroppingPath() const {
    // The lock is held during the computation too, so simultaneous first callers wait and then
    // receive the same path. The cache needs no invalidation because the mesh does not change.
    std::lock_guard<std::mutex> hold(cacheLock_);
    if (!cachedDomainCroppingPath_)
        cachedDomainCroppingPath_ = VQContainerPath2D::createPathFromObject(DomainPath(mesh_->grid()));
    return cachedDomainCroppingPath_;
}

// The level is narrowed to single precision, so two levels that differ only beyond that give the
// same contour.
std::shared_ptr<VQContainerPath2D> VQContainerStructuredMesh2D::contourAt(double level) const {
    return VQContainerPath2D::createPathFromObject(Contour(*mesh_, static_cast<float>(level), 0));
}

std::shared_ptr<VQContainerPath2D> VQContainerStructuredMesh2D::contourAtEdgeType(double level, int edgeType) const {
    if (edgeType == 0) return contourAt(level);
    return VQContainerPath2D::createPathFromObject(Contour(*mesh_, static_cast<float>(level), edgeType));
}

std::shared_ptr<VQContainerPath2D> VQContainerStructuredMesh2D::cubicContourAt(double level) const {
    return VQContainerPath2D::createPathFromObject(CubicContour(*mesh_, static_cast<float>(level)));
}

VQContainerStructuredMesh2D::Ptr VQContainerStructuredMesh2D::scaleWith2D(
    const std::shared_ptr<VQContainerShiftScale2D>& s) const {
    // No shift and scale gives null, not this container; the transform and crop methods below
    // treat a null argument the same way.
    return s ? createWithObject(ScaleAndShift(*mesh_, s->point2d(), s->scaleX(), s->scaleY())) : nullptr;
}

VQContainerStructuredMesh2D::Ptr VQContainerStructuredMesh2D::transform2D(
    const std::shared_ptr<VQContainerTransform2D>& transform) const {
    return transform ? createWithObject(Transform(*mesh_, transform->transform2D())) : nullptr;
}

VQContainerStructuredMesh2D::Ptr VQContainerStructuredMesh2D::cropWith2D(
    const std::shared_ptr<VQContainerRegion2D>& region) const {
    return region ? createWithObject(Crop(*mesh_, region->box())) : nullptr;
}

VQContainerStructuredMesh2D::Ptr VQContainerStructuredMesh2D::cropOutside2D(
    const std::shared_ptr<VQContainerRegion2D>& region) const {
    return region ? createWithObject(CropOutside(*mesh_, region->box())) : nullptr;
}

VQContainerStructuredMesh2D::Ptr VQContainerStructuredMesh2D::removeValue(const std::optional<VQNumber>& value) const {
    // Unlike the methods above, a missing argument means there is nothing to remove, so this
    // container is returned.
    return value ? createWithObject(RemoveValue(*mesh_, value->doubleValue())) : self();
}

VQContainerStructuredMesh2D::Ptr VQContainerStructuredMesh2D::maskOutNanAndInfPoints() const {
    // Relies on the flag kept by the grid and does no scan of its own; a clear flag returns this
    // container without copying.
    if (!mesh_->grid().nonFinite()) return self();
    return createWithObject(MaskOutNanAndInfPoints(*mesh_));
}

VQContainerStructuredMesh2D::Ptr VQContainerStructuredMesh2D::sparsifyStartXStrideXStartYStrideY(
    int startX, int strideX, int startY, int strideY) const {
    // Starting at 0 with stride 1 in both directions keeps every point, so no new mesh is needed.
    if (startX == 0 && strideX == 1 && startY == 0 && strideY == 1) return self();
    return createWithObject(Sparsify(*mesh_, startX, strideX, startY, strideY));
}

VQContainerStructuredMesh2D::Ptr VQContainerStructuredMesh2D::transpose() const {
    return createWithObject(Transpose(*mesh_));
}
