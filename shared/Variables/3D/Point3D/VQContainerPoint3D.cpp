/*
 * Makes, maps, stores and restores a single point kept in doubles. Points that come from data
 * files, text or a shift-scale map are rounded to single precision, while those from a transform
 * or a keyed archive keep full doubles. Emptiness is a separate flag beside the coordinates, so
 * each storage form needs its own way to carry it: an array of length 0 in data files and a flag
 * in archives. Operations return new points, except that a crop may return the point itself.
 */
#include "shared/Variables/3D/Point3D/VQContainerPoint3D.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/PropertyList/KeyedArchive.h"
#include "shared/Classes/VQSinglePrecision.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/3D/ShiftScale3D/VQContainerShiftScale3D.h"
#include "shared/Variables/3D/Transform3D/VQContainerTransform3D.h"
#include "shared/Variables/VQContainerTextForm.h"

// The constructor makes only non-empty points, so the mark is set afterwards. Each call gives a
// new object, which matters because the setters change a point in place.
VQContainerPoint3D::Ptr VQContainerPoint3D::createEmpty() {
    auto p = pointXYZ(0, 0, 0);
    p->isEmpty_ = true;
    return p;
}

VQContainerPoint3D::Ptr VQContainerPoint3D::createWithPoint(_Point3D p) {
    return pointXYZ(VQSinglePrecision(p.x), VQSinglePrecision(p.y), VQSinglePrecision(p.z));
}

// Narrows to float, so 0.1 comes back as about 0.100000001. The empty mark is not carried over.
_Point3D VQContainerPoint3D::point3d() const {
    return _Point3D{static_cast<float>(point_.x), static_cast<float>(point_.y), static_cast<float>(point_.z)};
}

// Takes lower-case names, where returnParameter takes upper-case ones. An unknown name still
// returns a number, NaN, after the report, so the caller's arithmetic goes on.
VQNumber VQContainerPoint3D::numericalPropertyNamed(const std::string& name) const {
    if (name == "x") return VQNumber::real(point_.x);
    if (name == "y") return VQNumber::real(point_.y);
    if (name == "z") return VQNumber::real(point_.z);
    VQMessageCenter::seriousErrorMessage("Asking for an invalid extension");
    return VQNumber::real(std::numeric_limits<double>::quiet_NaN());
}

// A name that is absent or not one of the three capitals is left to the base class.
VQValue VQContainerPoint3D::returnParameter(const std::optional<std::string>& name) const {
    if (name) {
        if (*name == "X") return VQNumber::real(point_.x);
        if (*name == "Y") return VQNumber::real(point_.y);
        if (*name == "Z") return VQNumber::real(point_.z);
    }
    return VQContainer::returnParameter(name);
}

// The box has no extent: (1, 2, 3) gives 1 to 1, 2 to 2 and 3 to 3. One NaN or infinite coordinate
// is enough to make it invalid, which keeps such values out of any bounds built from it.
VQBoundingBox3D VQContainerPoint3D::boundingBox3D() const {
    if (!std::isfinite(point_.x) || !std::isfinite(point_.y) || !std::isfinite(point_.z))
        return VQBoundingBox3DCreateInvalid();
    return VQBoundingBox3DCreate(point_.x, point_.x, point_.y, point_.y, point_.z, point_.z);
}

std::string VQContainerPoint3D::description() const {
    if (isEmpty_) return "Empty";
    return "(" + VQTextG(point_.x) + "," + VQTextG(point_.y) + "," + VQTextG(point_.z) + ")";
}

// Scales first, then shifts: x = 2 with scale 3 and shift 1 gives 7. The sum is rounded once more
// at the end, so the result again holds single-precision values.
VQContainerPoint3D::Ptr VQContainerPoint3D::scaleWith3D(const std::shared_ptr<VQContainerShiftScale3D>& map) const {
    if (!map) return nullptr;
    // The point is taken in single precision, as the map's shift is.
    const _Point3D s = map->point3d();
    const double x = VQSinglePrecision(point_.x), y = VQSinglePrecision(point_.y), z = VQSinglePrecision(point_.z);
    return pointXYZ(VQSinglePrecision(x * map->scaleX() + s.x), VQSinglePrecision(y * map->scaleY() + s.y),
                    VQSinglePrecision(z * map->scaleZ() + s.z));
}

// Stays in double precision throughout, unlike scaleWith3D.
VQContainerPoint3D::Ptr VQContainerPoint3D::transform3D(const std::shared_ptr<VQContainerTransform3D>& transform) const {
    if (!transform) return nullptr;
    return createWithDoublePoint(transform->transformDoublePoint(point_));
}

// The empty cases come first, so an empty point or region never reaches the comparison of
// coordinates.
std::shared_ptr<const VQContainerPoint3D> VQContainerPoint3D::cropWith3D(const Box3D* region) const {
    if (!region) return nullptr;
    if (isEmpty_ || region->isEmpty) return createEmpty();
    const Box3D& b = *region;
    const double x = point_.x, y = point_.y, z = point_.z;
    // Written as a test for being outside. Every comparison with NaN is false, so a NaN coordinate
    // never counts as outside; turning the test round to "inside" would drop such points.
    if (b.xmin > x || x > b.xmax || b.ymin > y || y > b.ymax || b.zmin > z || z > b.zmax) return createEmpty();
    // Returns this very object, not a copy, hence the pointer to const. shared_from_this needs the
    // point to be held by a shared_ptr already, as the static makers ensure.
    return std::static_pointer_cast<const VQContainerPoint3D>(shared_from_this());
}

// The length carries the empty mark: 0 for an empty point, 3 otherwise. readPoint3D relies on this
// to tell an empty point from one at the origin.
void VQContainerPoint3D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    auto array = VQDoubleArrayContainer::createArrayOfLength(isEmpty_ ? 0 : 3);
    if (!isEmpty_) {
        array->setValueAtIndex(point_.x, 0);
        array->setValueAtIndex(point_.y, 1);
        array->setValueAtIndex(point_.z, 2);
    }
    storage.writeDoubleArray(*array, name);
}

// Null means there is no such entry. A length other than 0 or 3 is reported and gives an empty
// point, so a caller can tell a missing entry from a malformed one.
VQContainerPoint3D::Ptr VQContainerPoint3D::readPoint3D(VQDataStorage& storage, const std::string& name) {
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    auto array = storage.readDoubleArray(resolved);
    if (!array) return nullptr;
    // Must come before the test for 3, or each saved empty point would be reported as an error.
    if (array->length() == 0) return createEmpty();
    if (array->length() != 3) {
        VQMessageCenter::addMessage("Error when reading a point, array in file had an incorrect length.");
        return createEmpty();
    }
    auto point = pointXYZ(VQSinglePrecision(array->valueAtIndex(0)), VQSinglePrecision(array->valueAtIndex(1)),
                          VQSinglePrecision(array->valueAtIndex(2)));
    // The base part is read under the resolved name, the same entry the coordinates came from.
    point->readFromFile(storage, resolved);
    return point;
}

// Looks at the stored size first, so the array itself is read only when it holds three numbers.
std::string VQContainerPoint3D::descriptionForInFile(const std::string& name, VQDataStorage& storage) {
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    int64_t m = 0, n = 0, o = 0;
    if (!storage.getSizeOfVariable(resolved, m, n, o)) return "(Empty)";
    // Only the product counts, so 3 by 1 and 1 by 3 both pass. A stored empty point has no
    // elements and reads "Invalid".
    if (m * n * o != 3) return "Invalid";
    auto point = readPoint3D(storage, name);
    return point ? point->description() : "Invalid";
}

void VQContainerPoint3D::registerReaders() {
    // The lambda converts the returned pointer to the base container type that the registry works
    // with.
    VQDataStorage::registerContainerReader("Point3D", [](VQDataStorage& s, const std::string& n) {
        return std::shared_ptr<VQContainer>(readPoint3D(s, n));
    });
    VQContainerShiftScale3D::registerReader();
    VQContainerTransform3D::registerReader();
}

// Nine decimals for each coordinate, separated by blanks: 1.5 is written as 1.500000000.
bool VQContainerPoint3D::appendAsText(FILE* stream) const {
    // "%.9f" is locale-free only in the C locale: build it from fixed notation.
    auto fixed9 = [](double v) {
        // NaN and infinities have no fixed notation, so they take the general text form.
        if (!std::isfinite(v)) return VQTextG(v);
        // The largest double has 309 digits before the point; with sign, point and nine decimals
        // that is 320 characters, so the conversion always fits and its error code needs no test.
        char buffer[400];
        auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 9);
        return std::string(buffer, r.ptr);
    };
    return VQWriteText(stream, fixed9(point_.x) + " " + fixed9(point_.y) + " " + fixed9(point_.z) + "\n");
}

// Fewer than three readable numbers give null, so v is never used half filled.
VQContainerPoint3D::Ptr VQContainerPoint3D::createFromTextFile(FILE* stream) {
    double v[3];
    if (!VQScanDoubles(stream, v, 3)) return nullptr;
    return pointXYZ(VQSinglePrecision(v[0]), VQSinglePrecision(v[1]), VQSinglePrecision(v[2]));
}

// Stores the doubles unrounded. The keys must stay the same as those in initWithCoder.
void VQContainerPoint3D::encodeWithCoder(platform::KeyedArchiver& coder) const {
    encodeSerialNumber(coder);
    coder.encodeDouble("x", point_.x);
    coder.encodeDouble("y", point_.y);
    coder.encodeDouble("z", point_.z);
    coder.encodeBool("Empty", isEmpty_);
}

// No rounding here, so an archived point comes back with the doubles it was saved with. The empty
// mark is set after construction because the constructor can't take it.
VQContainerPoint3D::Ptr VQContainerPoint3D::initWithCoder(const platform::KeyedUnarchiver& coder) {
    auto p = pointXYZ(coder.decodeDouble("x"), coder.decodeDouble("y"), coder.decodeDouble("z"));
    p->initWithSerialNumberCoder(coder);
    p->isEmpty_ = coder.decodeBool("Empty");
    return p;
}
