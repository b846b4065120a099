/*
 * Keeps one plane point together with a flag that says whether it has a value, and moves it
 * between text, keyed archives and a data storage. The constructor alone sets the flag; the
 * setters change coordinates and leave it as it is. Reading an empty point is therefore possible:
 * some queries report it and go on, others answer none. The geometric operations answer none for a
 * missing argument and otherwise give a point container, which may be this one.
 */
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

#include <cmath>

#include "platform/PropertyList/KeyedArchive.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/2D/Transform2D/VQContainerTransform2D.h"
#include "shared/Variables/VQContainerTextForm.h"

namespace {
const char* const kOverwriting = "Internal error: Overwriting an empty 2D Point";
}

// The text holds two numbers and no flag, so what is read here has a value even if an empty point
// was written.
VQContainerPoint2D::Ptr VQContainerPoint2D::createFromTextFile(FILE* stream) {
    double v[2];
    if (!VQScanDoubles(stream, v, 2)) return nullptr;
    return pointXY(v[0], v[1]);
}

// The message does not stop the call: an empty point still answers its stored coordinates, which
// are (0,0) from createEmpty until a setter replaces them.
_Point2D VQContainerPoint2D::point2d() const {
    if (isEmpty_) VQMessageCenter::addMessage("Internal error: Asking an empty 2D point for the point value");
    return point_;
}

double VQContainerPoint2D::x() const {
    if (isEmpty_) VQMessageCenter::addMessage("Internal error: Asking an empty 2D point for x coordinate");
    return point_.x;
}

double VQContainerPoint2D::y() const {
    if (isEmpty_) VQMessageCenter::addMessage("Internal error: Asking an empty 2D point for y coordinate");
    return point_.y;
}

// A value set on an empty point is not written by saveIntoFile, which goes by the flag, while the
// text and archive forms write the coordinates regardless.
void VQContainerPoint2D::setPoint(_Point2D p) {
    if (isEmpty_) VQMessageCenter::addMessage(kOverwriting);
    point_ = p;
}

void VQContainerPoint2D::setX(double x) {
    if (isEmpty_) VQMessageCenter::addMessage(kOverwriting);
    point_.x = x;
}

void VQContainerPoint2D::setY(double y) {
    if (isEmpty_) VQMessageCenter::addMessage(kOverwriting);
    point_.y = y;
}

std::optional<VQNumber> VQContainerPoint2D::x_py() const {
    if (isEmpty_) return std::nullopt;
    return VQNumber::real(point_.x);
}

std::optional<VQNumber> VQContainerPoint2D::y_py() const {
    if (isEmpty_) return std::nullopt;
    return VQNumber::real(point_.y);
}

// Takes lower-case names and ignores the empty flag, whereas returnParameter takes upper-case ones
// and gives an empty value for an empty point.
VQNumber VQContainerPoint2D::numericalPropertyNamed(const std::string& name) const {
    if (name == "x") return VQNumber::real(point_.x);
    if (name == "y") return VQNumber::real(point_.y);
    VQMessageCenter::seriousErrorMessage("Asking for an invalid extension");
    return VQNumber::real(std::nan(""));
}

VQValue VQContainerPoint2D::returnParameter(const std::optional<std::string>& name) const {
    if (name && (*name == "X" || *name == "Y")) {
        if (isEmpty_) return {};
        return VQNumber::real(*name == "X" ? point_.x : point_.y);
    }
    return VQContainer::returnParameter(name);
}

// Two empty points are equal whatever coordinates they hold. The comparison is exact, so a point
// with a NaN coordinate is not equal even to itself.
bool VQContainerPoint2D::isEqualTo(const VQContainer& other) const {
    auto o = dynamic_cast<const VQContainerPoint2D*>(&other);
    if (!o || isEmpty_ != o->isEmpty_) return false;
    if (isEmpty_) return true;
    return point_.x == o->point_.x && point_.y == o->point_.y;
}

std::string VQContainerPoint2D::description() const {
    if (isEmpty_) return "Empty";
    return "(" + VQTextG(point_.x) + "," + VQTextG(point_.y) + ")";
}

VQBoundingBox2D VQContainerPoint2D::boundingBox2D() const {
    if (isEmpty_) return VQBoundingBox2DCreateEmpty();
    if (!std::isfinite(point_.x) || !std::isfinite(point_.y)) return VQBoundingBox2DCreateInvalid();
    // The order is both x limits, then both y limits: the point (3,5) gives 3, 3, 5, 5, a box of
    // no extent.
    return VQBoundingBox2DCreate(point_.x, point_.x, point_.y, point_.y);
}

VQContainerPoint2D::Ptr VQContainerPoint2D::scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& map) const {
    if (!map) return nullptr;
    if (isEmpty_) return createEmpty();
    return createWithPoint(map->mapPoint(point_));
}

VQContainerPoint2D::Ptr VQContainerPoint2D::cropWith2D(const std::shared_ptr<VQContainerRegion2D>& region) {
    if (!region) return nullptr;
    if (isEmpty_ || region->isEmpty()) return createEmpty();
    const Box2D b = region->box();
    // Tests for being outside, with strict comparisons: for x limits 0 and 10, x = 10 stays and x
    // = 10.5 gives an empty point. A NaN coordinate fails these comparisons and does not exclude
    // the point.
    if (point_.x < b.xmin || point_.x > b.xmax || point_.y < b.ymin || point_.y > b.ymax) return createEmpty();
    return self();
}

VQContainerPoint2D::Ptr VQContainerPoint2D::transform2D(const std::shared_ptr<VQContainerTransform2D>& transform) {
    if (!transform) return nullptr;
    if (isEmpty_) return self();
    return createWithPoint(transform->transformPoint(point_));
}

// The array length is what records emptiness, and readPoint2D tells the two cases apart by it.
void VQContainerPoint2D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    auto a = VQDoubleArrayContainer::createArrayOfLength(isEmpty_ ? 0 : 2);
    if (!isEmpty_) {
        a->setValueAtIndex(point_.x, 0);
        a->setValueAtIndex(point_.y, 1);
    }
    storage.writeDoubleArray(*a, name);
}

bool VQContainerPoint2D::appendAsText(FILE* stream) const {
    return VQWriteText(stream, VQText16(point_.x) + " " + VQText16(point_.y) + "\n");
}

void VQContainerPoint2D::encodeWithCoder(platform::KeyedArchiver& coder) const {
    VQContainer::encodeWithCoder(coder);
    coder.encodeDouble("x", point_.x);
    coder.encodeDouble("y", point_.y);
    coder.encodeBool("Empty", isEmpty_);
}

// The keys must stay the same as in encodeWithCoder, or archived points lose their values.
VQContainerPoint2D::Ptr VQContainerPoint2D::initWithCoder(const platform::KeyedUnarchiver& coder) {
    auto p = std::make_shared<VQContainerPoint2D>(_Point2D{coder.decodeDouble("x"), coder.decodeDouble("y")},
                                                  coder.decodeBool("Empty"));
    p->initWithSerialNumberCoder(coder);
    return p;
}

std::shared_ptr<VQContainer> VQContainerPoint2D::readPoint2D(VQDataStorage& storage, const std::string& name) {
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    auto a = storage.readDoubleArray(resolved);
    if (!a) return nullptr;
    // Length 0 is a valid empty point, not an error; lengths other than 0 and 2 are reported and
    // give none.
    if (a->length() == 0) return createEmpty();
    if (a->length() != 2) {
        VQMessageCenter::addMessage("Error when reading a point, incorrect length stored in file.");
        return nullptr;
    }
    auto p = pointXY(a->valueAtIndex(0), a->valueAtIndex(1));
    p->readFromFile(storage, resolved);
    return p;
}
