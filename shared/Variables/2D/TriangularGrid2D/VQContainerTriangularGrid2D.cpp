/*
 * Wraps one triangle grid as a reference-counted data container and hands the geometry on to the
 * grid's own functions. Moving, scaling and cropping leave this object alone: each takes the
 * result of a grid function and wraps it in a new container through createWithObject. Comparison
 * rests on the grid's equality, and the outline and wire frame come from the grid as plain paths
 * that are wrapped before return.
 */
#include "shared/Variables/2D/TriangularGrid2D/VQContainerTriangularGrid2D.h"

#include <limits>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/2D/Transform2D/VQContainerTransform2D.h"

// A null grid is replaced by an empty one, so grid_ can be dereferenced without a check in the
// methods below.
VQContainerTriangularGrid2D::VQContainerTriangularGrid2D(std::unique_ptr<VQTriangularGrid2D> grid)
    : grid_(grid ? std::move(grid) : std::make_unique<VQTriangularGrid2D>()) {
    if (grid_->serial() != 0) setSerialNumber(grid_->serial());
}

VQContainerTriangularGrid2D::Ptr VQContainerTriangularGrid2D::initByOvertakingMeshPointer(
    std::unique_ptr<VQTriangularGrid2D> grid) {
    return std::make_shared<VQContainerTriangularGrid2D>(std::move(grid));
}

VQContainerTriangularGrid2D::Ptr VQContainerTriangularGrid2D::createWithObject(const VQTriangularGrid2D& grid) {
    return initByOvertakingMeshPointer(std::make_unique<VQTriangularGrid2D>(grid));
}

// Emptiness is judged by triangles, so a grid with points but no triangles gives the empty box.
VQBoundingBox2D VQContainerTriangularGrid2D::boundingBox2D() const {
    if (isEmpty()) return VQBoundingBox2DCreateEmpty();
    const Box2D& b = grid_->boundingBox();
    return VQBoundingBox2DCreate(b.xmin, b.xmax, b.ymin, b.ymax);
}

// Counts 16 bytes a point and 4 an index, plus 64: 4 points and 2 triangles give 64 + 24 + 64 =
// 152, or 168 with point numbers. Outline, wire frame and neighbours are not counted.
int64_t VQContainerTriangularGrid2D::sharedSize() const {
    const int64_t P = grid_->NumberOfPoints(), M = grid_->NumberOfTriangles();
    const int64_t Q = grid_->HasPointNumbers() ? grid_->NumberOfPoints() : 0;
    return 16 * P + 4 * (3 * M + Q) + 64;
}

int64_t VQContainerTriangularGrid2D::memoryUsed() const {
    return std::min<int64_t>(sharedSize(), std::numeric_limits<int32_t>::max());
}

VQValue VQContainerTriangularGrid2D::returnParameter(const std::optional<std::string>& name) const {
    if (name == "Triangles") return VQNumber::integer(numberOfTriangles());
    if (name == "Points") return VQNumber::real(static_cast<double>(totalNumberOfPoints()));
    return VQContainer::returnParameter(name);
}

std::string VQContainerTriangularGrid2D::description() const {
    if (isEmpty()) return "Empty";
    return std::to_string(static_cast<int32_t>(numberOfTriangles())) + " Triangles, " +
           std::to_string(totalNumberOfPoints()) + " vertices";
}

bool VQContainerTriangularGrid2D::isEqualTo(const VQContainer& other) const {
    const auto* grid = dynamic_cast<const VQContainerTriangularGrid2D*>(&other);
    if (!grid) {
        VQMessageCenter::addMessage("Internal error, not comparing to TriangularGrid, please report");
        return false;
    }
    return *grid_ == *grid->grid_;
}

// Stricter than isEmpty: three points without a triangle are empty, yet differ from a null
// container.
bool VQContainerTriangularGrid2D::sameAs(const VQContainerTriangularGrid2D* other) const {
    if (!other) return grid_->NumberOfPoints() == 0 && grid_->NumberOfTriangles() == 0;
    return *grid_ == *other->grid_;
}

std::shared_ptr<VQContainer> VQContainerTriangularGrid2D::sharedPortion() const {
    return std::const_pointer_cast<VQContainer>(shared_from_this());
}

// This object is not changed, so the caller has to go on with the returned pointer. Null or
// another container type gives this object back.
std::shared_ptr<VQContainer> VQContainerTriangularGrid2D::overwriteSharedPortion(
    const std::shared_ptr<VQContainer>& shared) {
    if (std::dynamic_pointer_cast<VQContainerTriangularGrid2D>(shared)) return shared;
    return shared_from_this();
}

VQContainerTriangularGrid2D::Ptr VQContainerTriangularGrid2D::transform2D(
    const std::shared_ptr<VQContainerTransform2D>& transform) const {
    return transform ? createWithObject(Transform(*grid_, transform->transform2D())) : nullptr;
}

VQContainerTriangularGrid2D::Ptr VQContainerTriangularGrid2D::transform2D(
    const std::shared_ptr<VQContainerShiftScale2D>& shiftScale) const {
    return shiftScale ? createWithObject(Transform(*grid_, shiftScale->transform2D())) : nullptr;
}

// With unit scales and no shift the grid comes back as it is, so the new container has the same
// serial number.
VQContainerTriangularGrid2D::Ptr VQContainerTriangularGrid2D::scaleWith2D(
    const std::shared_ptr<VQContainerShiftScale2D>& s) const {
    return s ? createWithObject(ScaleAndShift(*grid_, s->point2d(), s->scaleX(), s->scaleY())) : nullptr;
}

// Triangles that cross the region's edge are dropped whole, not cut. A null region gives null,
// while a region that holds no complete triangle gives an empty container.
VQContainerTriangularGrid2D::Ptr VQContainerTriangularGrid2D::cropWith2D(
    const std::shared_ptr<VQContainerRegion2D>& region) const {
    if (!region) return nullptr;
    const Box2D b = region->box();
    return createWithObject(Region(*grid_, b.xmin, b.xmax, b.ymin, b.ymax));
}

std::shared_ptr<VQContainerPath2D> VQContainerTriangularGrid2D::wireFrame() const {
    return VQContainerPath2D::createPathFromObject(grid_->WireFrame());
}

std::shared_ptr<VQContainerPath2D> VQContainerTriangularGrid2D::domainCroppingPath() const {
    return VQContainerPath2D::createPathFromObject(grid_->DomainPath());
}
