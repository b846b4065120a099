/*
 * Keeps a scale per axis and a shift, and applies them to boxes, chains them and stores them.
 * Scaling comes first and the shift second, and the inverse undoes them in the opposite order.
 * Reading from text or storage and chaining two maps go through the checked creator, so they
 * return null instead of a map with an infinite or NaN number. The four numbers are saved and read
 * in one fixed order: shift x, shift y, scale x, scale y.
 */
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"

#include <cmath>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/VQContainerTextForm.h"

VQContainerShiftScale2D::Ptr VQContainerShiftScale2D::createWithPointAndScaleXY(_Point2D point, double scaleX,
                                                                                double scaleY) {
    for (double v : {point.x, point.y, scaleX, scaleY})
        if (!std::isfinite(v)) return nullptr;
    return initWithPointAndScaleXY(point, scaleX, scaleY);
}

VQContainerShiftScale2D::Ptr VQContainerShiftScale2D::createFromTextFile(FILE* stream) {
    double v[4];
    if (!VQScanDoubles(stream, v, 4)) return nullptr;
    return createWithPointAndScaleXY(_Point2D{v[0], v[1]}, v[2], v[3]);
}

double VQContainerShiftScale2D::scale() const {
    if (scaleX_ != scaleY_) VQMessageCenter::addMessage("For a shift and scale2D: scaleX!=scaleY, but asking for scale.");
    return scaleX_;
}

// With scale 2 and shift 3 on x, the interval 1 to 4 becomes 5 to 11.
VQBoundingBox2D VQContainerShiftScale2D::mapBox(const VQBoundingBox2D& b) const {
    return VQBoundingBox2DCreate(b.xmin * scaleX_ + point_.x, b.xmax * scaleX_ + point_.x, b.ymin * scaleY_ + point_.y,
                                 b.ymax * scaleY_ + point_.y);
}

// Subtracts the shift before dividing, so 5 to 11 goes back to 1 to 4 for scale 2 and shift 3.
// Both scales must be non-zero.
VQBoundingBox2D VQContainerShiftScale2D::mapWithInverse(const VQBoundingBox2D& b) const {
    return VQBoundingBox2DCreate((b.xmin - point_.x) / scaleX_, (b.xmax - point_.x) / scaleX_,
                                 (b.ymin - point_.y) / scaleY_, (b.ymax - point_.y) / scaleY_);
}

// Since (x * s + t) * S + T = x * (s * S) + (t * S + T), the combined shift is this map's shift
// sent through the other map. Scale 2, shift 3 followed by scale 10, shift 1 gives scale 20, shift
// 31: x = 1 goes to 5 and then 51, the same as 20 + 31. A product that overflows gives null.
VQContainerShiftScale2D::Ptr VQContainerShiftScale2D::mapWith(const VQContainerShiftScale2D& other) const {
    return createWithPointAndScaleXY(other.mapPoint(point_), scaleX_ * other.scaleX_, scaleY_ * other.scaleY_);
}

// Exact comparison without tolerance, so maps that differ only by rounding are unequal.
bool VQContainerShiftScale2D::isEqualToMap(const VQContainerShiftScale2D& other) const {
    return point_.x == other.point2d().x && point_.y == other.point2d().y && scaleX_ == other.scaleX() &&
           scaleY_ == other.scaleY();
}

std::string VQContainerShiftScale2D::description() const {
    const bool noShift = point_.x == 0 && point_.y == 0;
    const std::string shift = "(" + VQTextG(point_.x) + "," + VQTextG(point_.y) + ")";
    // Both scales must be 1 here; scales of 1 and 3 fall through to the next test, which names
    // each axis. After that test the scales are equal, so one number describes both.
    if (scaleX_ == 1 && scaleY_ == 1) return noShift ? "Identity mapping." : "Shift by " + shift + ".";
    if (scaleX_ != scaleY_) {
        if (noShift) return "Scale x by " + VQTextG(scaleX_) + ", y by " + VQTextG(scaleY_) + ".";
        return "Scale by (" + VQTextG(scaleX_) + "," + VQTextG(scaleY_) + ") then shift by " + shift + ".";
    }
    if (noShift) return "Scale by " + VQTextG(scaleX_);
    return "Scale by " + VQTextG(scaleX_) + " then shift by " + shift + ".";
}

void VQContainerShiftScale2D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    auto a = VQDoubleArrayContainer::createArrayOfLength(4);
    // This order must match the one in readShiftScale2D, which tells the numbers apart by position
    // alone.
    const double v[4] = {point_.x, point_.y, scaleX_, scaleY_};
    for (uint64_t i = 0; i < 4; ++i) a->setValueAtIndex(v[i], i);
    storage.writeDoubleArray(*a, name);
}

// Uses the order createFromTextFile reads. A caller that writes more after it must add its own
// separator.
bool VQContainerShiftScale2D::appendAsText(FILE* stream) const {
    return VQWriteText(stream, VQText16(point_.x) + " " + VQText16(point_.y) + " " + VQText16(scaleX_) + " " +
                                   VQText16(scaleY_));
}

std::shared_ptr<VQContainer> VQContainerShiftScale2D::readShiftScale2D(VQDataStorage& storage,
                                                                       const std::string& name) {
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    auto a = storage.readDoubleArray(resolved);
    // Any length other than 4 is refused before the values are accessed by index.
    if (!a || a->length() != 4) return nullptr;
    auto map = createWithPointAndScaleXY(_Point2D{a->valueAtIndex(0), a->valueAtIndex(1)}, a->valueAtIndex(2),
                                         a->valueAtIndex(3));
    // The base class part is read under the same resolved name as the numbers, and only once a
    // valid map exists.
    if (map) map->readFromFile(storage, resolved);
    return map;
}

void VQContainerShiftScale2D::registerReader() {
    // The reader already has the signature the registry takes, so it is passed directly.
    VQDataStorage::registerContainerReader("ShiftScale2D", readShiftScale2D);
}
