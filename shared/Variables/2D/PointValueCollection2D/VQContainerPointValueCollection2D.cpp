/*
 * Wraps one point-value collection, owned through a pointer, as a data container. The geometric
 * operations unwrap their argument, call the matching free function on the collection and put the
 * result in a new container, leaving this one unchanged; a null argument gives null. The point set
 * can be shared with other containers: its serial number identifies it, the size methods count it
 * separately from the values, and the last two methods hand it out or exchange it.
 */
#include "shared/Variables/2D/PointValueCollection2D/VQContainerPointValueCollection2D.h"

#include <cmath>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/Mapping2D/VQContainerMapping2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/2D/Transform2D/VQContainerTransform2D.h"
#include "shared/Variables/VQContainerTextForm.h"

// The collection must not be null, since the body dereferences it at once. The body has to use
// points_, because the parameter is empty after the move.
VQContainerPointValueCollection2D::VQContainerPointValueCollection2D(std::unique_ptr<PointValueCollection2D> collection)
    : points_(std::move(collection)) {
    // The container takes over the low 32 bits of the point set's serial number, so 0x100000005
    // becomes 5. A serial number of 0 leaves the container's own number alone.
    if (points_->Points().SerialNumber() != 0) setSerialNumber(points_->Points().SerialNumber() & 0xffffffffLL);
}

VQContainerPointValueCollection2D::Ptr VQContainerPointValueCollection2D::createWithObject(
    const PointValueCollection2D& collection) {
    return std::make_shared<VQContainerPointValueCollection2D>(std::make_unique<PointValueCollection2D>(collection));
}

// Takes ownership without copying the collection. The null check must come before construction, as
// the constructor does not test its argument.
VQContainerPointValueCollection2D::Ptr VQContainerPointValueCollection2D::overtakePointer(
    std::unique_ptr<PointValueCollection2D> collection) {
    if (!collection) {
        VQMessageCenter::seriousErrorMessage("VQContainerPointValueCollection2D: Creating a collection with a NULL pointer.");
        return nullptr;
    }
    return std::make_shared<VQContainerPointValueCollection2D>(std::move(collection));
}

VQContainerPointValueCollection2D::Ptr VQContainerPointValueCollection2D::createCollectionFromArray(
    const std::shared_ptr<VQDoubleArrayContainer>& array) {
    if (!array) return nullptr;
    // The array's shape is checked by the collection: a wrong row count gives a container with no
    // points, not null.
    return createWithObject(PointValueCollection2D(array->doubleArray()));
}

std::shared_ptr<VQDoubleArrayContainer> VQContainerPointValueCollection2D::valuesArray() const {
    return VQDoubleArrayContainer::createArrayWithConstObject(points_->Values());
}

std::shared_ptr<VQContainerPointCollection2D> VQContainerPointValueCollection2D::pointCollection2D() const {
    return VQContainerPointCollection2D::createWithObject(points_->Points());
}

VQBoundingBox2D VQContainerPointValueCollection2D::boundingBox2D() const {
    if (points_->Length() == 0) return VQBoundingBox2DCreateEmpty();
    const Box2D& b = points_->Points().BoundingBox();
    // One infinite or NaN edge makes the whole box invalid, which callers can distinguish from the
    // empty box of a collection without points.
    if (!std::isfinite(b.xmin) || !std::isfinite(b.xmax) || !std::isfinite(b.ymin) || !std::isfinite(b.ymax))
        return VQBoundingBox2DCreateInvalid();
    return VQBoundingBox2DCreate(b.xmin, b.xmax, b.ymin, b.ymax);
}

VQValue VQContainerPointValueCollection2D::returnParameter(const std::optional<std::string>& name) const {
    // The name is optional, so it is tested before being compared; an absent name goes to the base
    // class like an unknown one.
    if (name && *name == "Points") return VQNumber::integer(numberOfPoints());
    return VQContainer::returnParameter(name);
}

std::string VQContainerPointValueCollection2D::description() const {
    const long n = points_->Length();
    if (n == 0) return "No points";
    if (n == 1) {
        const _Point2D p = points_->Points().Points().Pointer()[0];
        return "1 point - (" + VQTextG(p.x) + "," + VQTextG(p.y) + ") = " + VQTextG(points_->Values().Pointer()[0]);
    }
    return std::to_string(n) + " points";
}

VQContainerPointValueCollection2D::Ptr VQContainerPointValueCollection2D::cropWith2D(
    const std::shared_ptr<VQContainerRegion2D>& region) const {
    if (!region) return nullptr;
    // Only the region's box is used for cropping. If all points lie inside, the result is still a
    // new container, around a copy of the same collection.
    return createWithObject(Crop(*points_, region->box()));
}

VQContainerPointValueCollection2D::Ptr VQContainerPointValueCollection2D::scaleWith2D(
    const std::shared_ptr<VQContainerShiftScale2D>& map) const {
    if (!map) return nullptr;
    return createWithObject(ScaleAndShift(*points_, map->point2d(), map->scaleX(), map->scaleY()));
}

VQContainerPointValueCollection2D::Ptr VQContainerPointValueCollection2D::transform2D(
    const std::shared_ptr<VQContainerTransform2D>& transform) const {
    if (!transform) return nullptr;
    return createWithObject(Transform(*points_, transform->transform2D()));
}

VQContainerPointValueCollection2D::Ptr VQContainerPointValueCollection2D::map2D(
    const std::shared_ptr<VQContainerMapping2D>& mapping) const {
    if (!mapping) return nullptr;
    // The mapping sees the points only; the values are attached again afterwards by position, so
    // the mapping must keep the order of the points.
    auto mapped = mapping->mapPoints(pointCollection2D());
    if (!mapped) return nullptr;
    // A mapping that changes the number of points is refused by the pairing: the empty collection.
    return createWithObject(PointValueCollection2D(mapped->pointCollection(), points_->Values()));
}

VQContainerPointValueCollection2D::Ptr VQContainerPointValueCollection2D::sparsifyStartStride(int start, int stride) const {
    // Answers null where Sparsify itself would return an empty collection.
    if (stride <= 0 || start >= numberOfPoints()) return nullptr;
    return createWithObject(Sparsify(*points_, start < 0 ? 0 : start, stride));
}

VQContainerPointValueCollection2D::Ptr VQContainerPointValueCollection2D::removePointNumbers() const {
    // With nothing to remove the same container is returned, so the result may be this object and
    // not a separate one.
    if (!points_->Points().HasPointNumbers()) return self();
    return createWithObject(RemovePointNumbers(*points_));
}

// The shared point set plus 8 bytes per value and a fixed 74. For 100 points without numbers this
// is 1674 + 800 + 74 = 2548.
int64_t VQContainerPointValueCollection2D::memoryUsed() const {
    return sharedSize() + 8 * points_->Values().Length() + 74;
}

// Two doubles per point and 4 bytes per stored number; an unnumbered set adds nothing for numbers.
// 100 such points give 1600 + 74 = 1674.
int64_t VQContainerPointValueCollection2D::sharedSize() const {
    return 16 * points_->Length() + 4 * points_->Points().StoredPointNumbers().Length() + 74;
}

std::shared_ptr<VQContainer> VQContainerPointValueCollection2D::sharedPortion() const { return pointCollection2D(); }

// Exchanges the point set for an equivalent one so that both containers can share it. This
// container is not modified: the caller must go on with the returned one.
std::shared_ptr<VQContainer> VQContainerPointValueCollection2D::overwriteSharedPortion(
    const std::shared_ptr<VQContainer>& shared) {
    auto other = std::dynamic_pointer_cast<VQContainerPointCollection2D>(shared);
    if (!other || !other->pointCollectionPointer()) return self();
    const PointCollection2D& points = *other->pointCollectionPointer();
    // Equal serial numbers mean the set is already the one in use, so no new container is needed.
    if (points.SerialNumber() == points_->Points().SerialNumber()) return self();
    // The pairing constructor checks the lengths again, so a set with a different number of points
    // gives an empty collection.
    return createWithObject(PointValueCollection2D(points, points_->Values()));
}
