/*
 * Gives a triangle mesh the container interface: queries, sharing of its grid, and operations that
 * produce new containers. The factories move or copy a mesh into a container, and the constructor
 * takes over the grid's serial number. An operation unwraps its argument container, calls the
 * matching free function on the mesh and wraps the result, so the mesh held here is left as it
 * was. Serial numbers tell whether a grid is the same one, which lets two of the methods hand back
 * this object instead of building another.
 */
#include "shared/Variables/2D/TriangularMesh2D/VQContainerTriangularMesh2D.h"

#include <limits>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/2D/Transform2D/VQContainerTransform2D.h"
#include "shared/Variables/2D/TriangularGrid2D/VQContainerTriangularGrid2D.h"

// A null pointer is replaced by an empty mesh, so mesh_ is never null after construction and the
// other methods dereference it without a test.
VQContainerTriangularMesh2D::VQContainerTriangularMesh2D(std::unique_ptr<VQTriangularMesh2D> mesh)
    : mesh_(mesh ? std::move(mesh) : std::make_unique<VQTriangularMesh2D>()) {
    // Serial 0, which an unnumbered grid reports, must not replace the number the base class has
    // set.
    if (mesh_->grid().serial() != 0) setSerialNumber(mesh_->grid().serial());
}

VQContainerTriangularMesh2D::Ptr VQContainerTriangularMesh2D::initByOvertakingMeshPointer(
    std::unique_ptr<VQTriangularMesh2D> mesh) {
    return std::make_shared<VQContainerTriangularMesh2D>(std::move(mesh));
}

VQContainerTriangularMesh2D::Ptr VQContainerTriangularMesh2D::createWithObject(const VQTriangularMesh2D& mesh) {
    return initByOvertakingMeshPointer(std::make_unique<VQTriangularMesh2D>(mesh));
}

// Builds a new container on each call, so compare grids by serial number and not by the pointer
// returned here.
std::shared_ptr<VQContainerTriangularGrid2D> VQContainerTriangularMesh2D::grid() const {
    return VQContainerTriangularGrid2D::createWithObject(mesh_->grid());
}

VQBoundingBox2D VQContainerTriangularMesh2D::boundingBox2D() const {
    if (isEmpty()) return VQBoundingBox2DCreateEmpty();
    const Box2D& b = mesh_->grid().boundingBox();
    return VQBoundingBox2DCreate(b.xmin, b.xmax, b.ymin, b.ymax);
}

// An empty range means there are no triangles; an invalid one means there are triangles but no
// finite value to span.
VQBoundingRange VQContainerTriangularMesh2D::valueRange() const {
    if (isEmpty()) return VQBoundingRangeCreateEmpty();
    double lo, hi;
    return mesh_->calculateMinMax(lo, hi) ? VQBoundingRangeCreate(lo, hi) : VQBoundingRangeCreateInvalid();
}

// Capped at 2147483647 although the return type is wider, so larger meshes report that figure.
int64_t VQContainerTriangularMesh2D::memoryUsed() const {
    return std::min<int64_t>(mesh_->MemoryUsed(), std::numeric_limits<int32_t>::max());
}

// An absent name compares unequal to both strings and falls through to the base class.
VQValue VQContainerTriangularMesh2D::returnParameter(const std::optional<std::string>& name) const {
    if (name == "Triangles") return VQNumber::integer(mesh_->grid().NumberOfTriangles());
    if (name == "Points") return VQNumber::real(static_cast<double>(totalNumberOfPoints()));
    return VQContainer::returnParameter(name);
}

std::string VQContainerTriangularMesh2D::description() const {
    if (isEmpty()) return "Empty";
    return std::to_string(static_cast<int32_t>(mesh_->grid().NumberOfTriangles())) + " Triangles, " +
           std::to_string(totalNumberOfPoints()) + " vertices";
}

// Comparing with another container type counts as a caller's error: it is reported and the answer
// is false.
bool VQContainerTriangularMesh2D::isEqualTo(const VQContainer& other) const {
    const auto* mesh = dynamic_cast<const VQContainerTriangularMesh2D*>(&other);
    if (!mesh) {
        VQMessageCenter::addMessage("Internal error, not comparing to TriangularMesh, please report");
        return false;
    }
    return *mesh_ == *mesh->mesh_;
}

// The grid is the part that several meshes can have in common; the values stay with this
// container.
std::shared_ptr<VQContainer> VQContainerTriangularMesh2D::sharedPortion() const { return grid(); }

int64_t VQContainerTriangularMesh2D::sharedSize() const { return grid()->sharedSize(); }

// Swaps the grid while keeping the values, in a new container that carries the new grid's serial.
// The values are matched to points by position, so the incoming grid needs the same point order.
// If its point count differs, the mesh constructor reports it and the result is empty.
std::shared_ptr<VQContainer> VQContainerTriangularMesh2D::overwriteSharedPortion(
    const std::shared_ptr<VQContainer>& shared) {
    const auto g = std::dynamic_pointer_cast<VQContainerTriangularGrid2D>(shared);
    // A wrong type, a null pointer or the same grid leaves nothing to swap. self() relies on this
    // object being owned by a shared_ptr, as those from the factories are.
    if (!g || g->gridReference().serial() == mesh_->grid().serial()) return self();
    return createWithObject(VQTriangularMesh2D(g->gridReference(), mesh_->values()));
}

VQContainerTriangularMesh2D::Ptr VQContainerTriangularMesh2D::transform2D(
    const std::shared_ptr<VQContainerTransform2D>& transform) const {
    return transform ? createWithObject(Transform(*mesh_, transform->transform2D())) : nullptr;
}

VQContainerTriangularMesh2D::Ptr VQContainerTriangularMesh2D::scaleWith2D(
    const std::shared_ptr<VQContainerShiftScale2D>& s) const {
    return s ? createWithObject(ScaleAndShift(*mesh_, s->point2d(), s->scaleX(), s->scaleY())) : nullptr;
}

VQContainerTriangularMesh2D::Ptr VQContainerTriangularMesh2D::transpose() const {
    return createWithObject(Transpose(*mesh_));
}

// Null comes back only for a missing region; a region that misses the mesh gives an empty
// container. The same holds for cropOutside2D.
VQContainerTriangularMesh2D::Ptr VQContainerTriangularMesh2D::cropWith2D(
    const std::shared_ptr<VQContainerRegion2D>& region) const {
    if (!region) return nullptr;
    const Box2D b = region->box();
    return createWithObject(Region(*mesh_, b.xmin, b.xmax, b.ymin, b.ymax));
}

VQContainerTriangularMesh2D::Ptr VQContainerTriangularMesh2D::cropOutside2D(
    const std::shared_ptr<VQContainerRegion2D>& region) const {
    return region ? createWithObject(CropOutside(*mesh_, region->box())) : nullptr;
}

VQContainerTriangularMesh2D::Ptr VQContainerTriangularMesh2D::removeValue(const std::optional<VQNumber>& value) const {
    if (!value) return self();
    const VQTriangularMesh2D result = RemoveValue(*mesh_, value->doubleValue());
    // An unchanged serial means that no triangle was dropped, so no second container is made for
    // the same data.
    return result.grid().serial() == mesh_->grid().serial() ? self() : createWithObject(result);
}

std::shared_ptr<VQContainerPath2D> VQContainerTriangularMesh2D::contourAt(double level) const {
    return VQContainerPath2D::createPathFromObject(Contour(*mesh_, level));
}

std::shared_ptr<VQContainerPath2D> VQContainerTriangularMesh2D::domainCroppingPath() const {
    return VQContainerPath2D::createPathFromObject(mesh_->grid().DomainPath());
}
