/*
 * Builds an arrow from text, from a stored array or from another arrow, and writes it out again as
 * base x, base y, direction x, direction y. The numbers carry no labels, so the writers and
 * readers here must keep to that one order. A failed read or a missing map gives a null pointer,
 * which a caller has to test for.
 */
#include "shared/Variables/2D/Vector2D/VQContainerVector2D.h"

#include <cmath>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/VQContainerTextForm.h"

VQContainerVector2D::Ptr VQContainerVector2D::createFromTextFile(FILE* stream) {
    double v[4];
    if (!VQScanDoubles(stream, v, 4)) return nullptr;
    return pointXYCompXY(v[0], v[1], v[2], v[3]);
}

// Names are matched exactly, capitals and spaces included; a missing or different name is left to
// the base class.
VQValue VQContainerVector2D::returnParameter(const std::optional<std::string>& name) const {
    if (name) {
        if (*name == "X") return VQNumber::real(point_.x);
        if (*name == "Y") return VQNumber::real(point_.y);
        if (*name == "X Direction") return VQNumber::real(vector_.x);
        if (*name == "Y Direction") return VQNumber::real(vector_.y);
    }
    return VQContainer::returnParameter(name);
}

std::string VQContainerVector2D::description() const {
    std::string direction = "(" + VQTextG(vector_.x) + "," + VQTextG(vector_.y) + ")";
    if (point_.x == 0 && point_.y == 0) return direction;
    return direction + " at (" + VQTextG(point_.x) + "," + VQTextG(point_.y) + ")";
}

VQBoundingBox2D VQContainerVector2D::boundingBox2D() const {
    // The box has equal lower and upper bounds, as a point has no extent; a NaN or infinite base
    // gives the invalid box instead.
    if (!std::isfinite(point_.x) || !std::isfinite(point_.y)) return VQBoundingBox2DCreateInvalid();
    return VQBoundingBox2DCreate(point_.x, point_.x, point_.y, point_.y);
}

VQContainerVector2D::Ptr VQContainerVector2D::scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& map) const {
    if (!map) return nullptr;
    // A direction is a difference of two points, so it takes the scales but not the shift: (3,4)
    // under scales 2 and -1 becomes (6,-4).
    return createWithPointAndVector(map->mapPoint(point_),
                                    _Vector2D{vector_.x * map->scaleX(), vector_.y * map->scaleY()});
}

void VQContainerVector2D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    auto a = VQDoubleArrayContainer::createArrayOfLength(4);
    const double v[4] = {point_.x, point_.y, vector_.x, vector_.y};
    for (uint64_t i = 0; i < 4; ++i) a->setValueAtIndex(v[i], i);
    storage.writeDoubleArray(*a, name);
}

bool VQContainerVector2D::appendAsText(FILE* stream) const {
    return VQWriteText(stream, VQText16(point_.x) + " " + VQText16(point_.y) + " " + VQText16(vector_.x) + " " +
                                   VQText16(vector_.y) + "\n");
}

std::shared_ptr<VQContainer> VQContainerVector2D::readVector2D(VQDataStorage& storage, const std::string& name) {
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    auto a = storage.readDoubleArray(resolved);
    // An absent array returns null without adding a message here; an array of the wrong length is
    // reported below.
    if (!a) return nullptr;
    Ptr v;
    if (a->length() == 4)
        v = pointXYCompXY(a->valueAtIndex(0), a->valueAtIndex(1), a->valueAtIndex(2), a->valueAtIndex(3));
    else if (a->length() == 2)
        v = createWithVector(_Vector2D{a->valueAtIndex(0), a->valueAtIndex(1)});
    if (!v) {
        VQMessageCenter::addMessage("Error when reading a vector, incorrect length stored in file.");
        return nullptr;
    }
    // Takes the resolved name, as the array did, so that both come from the same entry after a
    // redirection.
    v->readFromFile(storage, resolved);
    return v;
}
