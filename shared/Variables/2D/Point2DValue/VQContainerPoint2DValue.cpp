/*
 * Builds, moves, crops and stores one plane point with its value. Construction by coordinates goes
 * through pointXYValue, which leaves the empty mark unset. Scaling and transforming make a new
 * object, while cropping hands back the same one or null. Saving and reading share one convention:
 * the length of the stored array, 0 or 3, tells an empty point from a filled one.
 */
#include "shared/Variables/2D/Point2DValue/VQContainerPoint2DValue.h"

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/2D/Transform2D/VQContainerTransform2D.h"
#include "shared/Variables/VQContainerTextForm.h"

VQContainerPoint2DValue::Ptr VQContainerPoint2DValue::createEmpty() {
    auto p = pointXYValue(0, 0, 0);
    p->isEmpty_ = true;
    return p;
}

VQContainerPoint2DValue::Ptr VQContainerPoint2DValue::pointXYValue(double x, double y, double value) {
    return std::make_shared<VQContainerPoint2DValue>(_Point2DValue{_Point2D{x, y}, value});
}

// Names match exactly, case included; a request without a name goes straight to the base class.
VQValue VQContainerPoint2DValue::returnParameter(const std::optional<std::string>& name) const {
    if (name) {
        if (*name == "X") return VQNumber::real(x());
        if (*name == "Y") return VQNumber::real(y());
        if (*name == "Value") return VQNumber::real(doubleValue());
        if (*name == "Point") return std::shared_ptr<VQContainer>(VQContainerPoint2D::createWithPoint(point2d()));
    }
    return VQContainer::returnParameter(name);
}

// The box has zero width and height, each coordinate serving as both minimum and maximum.
VQBoundingBox2D VQContainerPoint2DValue::boundingBox2D() const { return VQBoundingBox2DCreate(x(), x(), y(), y()); }

std::string VQContainerPoint2DValue::description() const {
    return "(" + VQTextG(x()) + "," + VQTextG(y()) + ") = " + VQTextG(doubleValue());
}

// Scales first, then shifts: x = 3 with a scale of 2 and a shift of 1 gives 7.
VQContainerPoint2DValue::Ptr VQContainerPoint2DValue::scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& map) const {
    if (!map) return nullptr;
    const _Point2D s = map->point2d();
    return createWithPointValue(_Point2D{x() * map->scaleX() + s.x, y() * map->scaleY() + s.y}, doubleValue());
}

VQContainerPoint2DValue::Ptr VQContainerPoint2DValue::transform2D(const std::shared_ptr<VQContainerTransform2D>& transform) const {
    if (!transform) return nullptr;
    return createWithPointValue(transform->transformPoint(point2d()), doubleValue());
}

std::shared_ptr<const VQContainerPoint2DValue> VQContainerPoint2DValue::cropWith2D(
    const std::shared_ptr<VQContainerRegion2D>& region) const {
    if (!region) return nullptr;
    const Box2D b = region->box();
    // Testing for outside rather than inside is what lets NaN stay, since each comparison with NaN
    // is false.
    if (b.xmax < x() || b.ymax < y() || x() < b.xmin || y() < b.ymin) return nullptr;
    // No copy is made, so later setter calls on this point show in the result. shared_from_this
    // needs the object to be owned by a shared_ptr already, as the factories ensure.
    return std::static_pointer_cast<const VQContainerPoint2DValue>(shared_from_this());
}

void VQContainerPoint2DValue::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    auto array = VQDoubleArrayContainer::createArrayOfLength(isEmpty_ ? 0 : 3);
    if (!isEmpty_) {
        array->setValueAtIndex(x(), 0);
        array->setValueAtIndex(y(), 1);
        array->setValueAtIndex(doubleValue(), 2);
    }
    storage.writeDoubleArray(*array, name);
}

VQContainerPoint2DValue::Ptr VQContainerPoint2DValue::readPoint2DValue(VQDataStorage& storage, const std::string& name) {
    // The array and the later readFromFile call must use the same resolved name, or the two could
    // read different entries.
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    auto array = storage.readDoubleArray(resolved);
    if (!array) return nullptr;
    if (array->length() == 0) return createEmpty();
    // Length 0 was handled above, so what arrives here is neither empty nor x, y and value.
    if (array->length() != 3) {
        VQMessageCenter::addMessage("Error when reading a point, incorrect length stored in file.");
        return nullptr;
    }
    auto point = pointXYValue(array->valueAtIndex(0), array->valueAtIndex(1), array->valueAtIndex(2));
    point->readFromFile(storage, resolved);
    return point;
}

void VQContainerPoint2DValue::registerReader() {
    // The lambda widens the pointer to the base type the registry takes; a failed read stays null.
    VQDataStorage::registerContainerReader("Point2DValue", [](VQDataStorage& s, const std::string& n) {
        return std::shared_ptr<VQContainer>(readPoint2DValue(s, n));
    });
}
