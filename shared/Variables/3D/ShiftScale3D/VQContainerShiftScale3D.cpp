/*
 * Applies a scale and then a shift to points, vectors and boxes, and carries the six numbers to
 * and from storage and text. The inverse, the storage reader and the text reader build their
 * result through createWithPoint, so its finiteness check covers all of them and a refused value
 * reaches the caller as a null pointer. No operation changes the mapping after construction.
 * Saving and reading depend on one shared order of the six values, so the two sides must change
 * together.
 */
#include "shared/Variables/3D/ShiftScale3D/VQContainerShiftScale3D.h"

#include <cmath>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/VQContainerTextForm.h"

namespace {

// The product and the sum are formed in double and rounded to float once, at the end, so a double
// scale keeps its precision until then.
float mapped(float c, double s, float p) { return static_cast<float>(static_cast<double>(c) * s + p); }

}  // namespace

VQContainerShiftScale3D::Ptr VQContainerShiftScale3D::createWithPoint(_Point3D shift, double sx, double sy, double sz) {
    for (double v : {static_cast<double>(shift.x), static_cast<double>(shift.y), static_cast<double>(shift.z), sx, sy, sz})
        if (!std::isfinite(v)) return nullptr;
    return std::make_shared<VQContainerShiftScale3D>(shift, sx, sy, sz);
}

double VQContainerShiftScale3D::scale() const {
    // The message does not stop the call: with scales 2, 3, 2 the caller still receives 2.
    if (scaleX_ != scaleY_ || scaleX_ != scaleZ_) VQMessageCenter::addMessage("Scale is not the same in each direction.");
    return scaleX_;
}

// Solves q = p·s + t for p, which gives scale 1/s and shift -t/s. Scale 2 with shift 6 becomes
// scale 0.5 with shift -3: 5 maps to 16, and 16·0.5 - 3 is 5 again. There is no test for zero
// here; 1/0 is infinite and createWithPoint refuses it.
VQContainerShiftScale3D::Ptr VQContainerShiftScale3D::inverse() const {
    const _Point3D shift{static_cast<float>(-static_cast<double>(point_.x) / scaleX_),
                         static_cast<float>(-static_cast<double>(point_.y) / scaleY_),
                         static_cast<float>(-static_cast<double>(point_.z) / scaleZ_)};
    return createWithPoint(shift, 1 / scaleX_, 1 / scaleY_, 1 / scaleZ_);
}

_Point3D VQContainerShiftScale3D::mapPoint(_Point3D p) const {
    return _Point3D{mapped(p.x, scaleX_, point_.x), mapped(p.y, scaleY_, point_.y), mapped(p.z, scaleZ_, point_.z)};
}

_Vector3D VQContainerShiftScale3D::mapVector(_Vector3D v) const {
    return _Vector3D{mapped(v.x, scaleX_, point_.x), mapped(v.y, scaleY_, point_.y), mapped(v.z, scaleZ_, point_.z)};
}

// A negative scale leaves the minimum above the maximum: bounds 1 and 3 with scale -1 and no shift
// become -1 and -3. A caller that needs ordered bounds has to sort them.
Box3D VQContainerShiftScale3D::mapBox(const Box3D& b) const {
    Box3D r = b;
    r.xmin = b.xmin * scaleX_ + point_.x;
    r.xmax = b.xmax * scaleX_ + point_.x;
    r.ymin = b.ymin * scaleY_ + point_.y;
    r.ymax = b.ymax * scaleY_ + point_.y;
    r.zmin = b.zmin * scaleZ_ + point_.z;
    r.zmax = b.zmax * scaleZ_ + point_.z;
    return r;
}

VQBoundingBox3D VQContainerShiftScale3D::mapBoundingBox(const VQBoundingBox3D& b) const {
    const Box3D m = mapBox(Box3D{b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax, 0});
    // Starting from a copy of b carries over whatever it holds besides the six bounds; the Box3D
    // above is only a vehicle for mapBox.
    VQBoundingBox3D r = b;
    r.xmin = m.xmin;
    r.xmax = m.xmax;
    r.ymin = m.ymin;
    r.ymax = m.ymax;
    r.zmin = m.zmin;
    r.zmax = m.zmax;
    return r;
}

bool VQContainerShiftScale3D::isEqualTo(const VQContainer& other) const {
    // Another kind of container is never equal (it used to be read as a shift-scale unchecked).
    const auto* that = dynamic_cast<const VQContainerShiftScale3D*>(&other);
    if (!that) return false;
    // Exact comparison without tolerance. A container made directly with a NaN through the
    // unchecked constructor is not even equal to itself.
    return scaleX_ == that->scaleX_ && scaleY_ == that->scaleY_ && scaleZ_ == that->scaleZ_ &&
           point_.x == that->point_.x && point_.y == that->point_.y && point_.z == that->point_.z;
}

std::string VQContainerShiftScale3D::description() const {
    auto g = [](double v) { return VQTextG(v); };
    const bool noShift = point_.x == 0 && point_.y == 0 && point_.z == 0;
    const bool uniform = scaleX_ == scaleY_ && scaleX_ == scaleZ_;
    const bool unit = uniform && scaleX_ == 1;
    const std::string shift = "(" + g(point_.x) + "," + g(point_.y) + "," + g(point_.z) + ")";
    // Cases run from special to general, and `unit` implies `uniform`, so it has to be tested
    // first; otherwise an identity would be reported as "Scale by 1".
    if (noShift) {
        if (unit) return "Identity mapping.";
        if (uniform) return "Scale by " + g(scaleX_);
        return "Scale x by " + g(scaleX_) + ", y by " + g(scaleY_) + ", z by " + g(scaleZ_) + ".";
    }
    if (unit) return "Shift by " + shift + ".";
    if (uniform) return "Scale by " + g(scaleX_) + " then shift by " + shift + ".";
    return "Scale by (" + g(scaleX_) + "," + g(scaleY_) + "," + g(scaleZ_) + ") then shift by " + shift + ".";
}

void VQContainerShiftScale3D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    auto array = VQDoubleArrayContainer::createArrayOfLength(6);
    // The same order as the indices in readShiftScale3D: 0 to 2 the shift, 3 to 5 the scales.
    const double values[6] = {point_.x, point_.y, point_.z, scaleX_, scaleY_, scaleZ_};
    for (uint64_t i = 0; i < 6; ++i) array->setValueAtIndex(values[i], i);
    storage.writeDoubleArray(*array, name);
}

VQContainerShiftScale3D::Ptr VQContainerShiftScale3D::readShiftScale3D(VQDataStorage& storage, const std::string& name) {
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    auto array = storage.readDoubleArray(resolved);
    if (!array || array->length() != 6) return nullptr;
    auto v = [&](uint64_t i) { return array->valueAtIndex(i); };
    auto container = createWithPoint(
        _Point3D{static_cast<float>(v(0)), static_cast<float>(v(1)), static_cast<float>(v(2))}, v(3), v(4), v(5));
    // The base class part is read only once the six values are accepted, and under the resolved
    // name, where the array was found.
    if (container) container->readFromFile(storage, resolved);
    return container;
}

void VQContainerShiftScale3D::registerReader() {
    VQDataStorage::registerContainerReader("ShiftScale3D", [](VQDataStorage& s, const std::string& n) {
        return std::shared_ptr<VQContainer>(readShiftScale3D(s, n));
    });
}

bool VQContainerShiftScale3D::appendAsText(FILE* stream) const {
    // Nine significant digits are enough to tell any two floats apart; the scales are doubles and
    // go through VQText16 instead.
    return VQWriteText(stream, VQTextG(point_.x, 9) + " " + VQTextG(point_.y, 9) + " " + VQTextG(point_.z, 9) + " " +
                                   VQText16(scaleX_) + " " + VQText16(scaleY_) + " " + VQText16(scaleZ_));
}

VQContainerShiftScale3D::Ptr VQContainerShiftScale3D::createFromTextFile(FILE* stream) {
    double v[6];
    if (!VQScanDoubles(stream, v, 6)) return nullptr;
    return createWithPoint(_Point3D{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])}, v[3],
                           v[4], v[5]);
}
