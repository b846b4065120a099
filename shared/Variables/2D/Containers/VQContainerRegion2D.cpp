/*
 * Holds a rectangle as one bounding-box record, four bounds plus an empty and a found flag, and
 * creates, compares, maps and stores it. Plain boxes, rects and text input all pass through
 * initWithBox, which refuses bad bounds. The geometry methods and the file reader instead hand a
 * finished record to createWithBoundingBox, which checks nothing, so whoever builds the record
 * answers for its bounds and flags. saveIntoFile and readRegion2D share one array layout and have
 * to change together, as do appendAsText and createFromTextFile.
 */
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"

#include <algorithm>
#include <cmath>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/VQContainerTextForm.h"

VQContainerRegion2D::Ptr VQContainerRegion2D::initWithBox(const Box2D& b) {
    // NaN needs its own test: every ordering comparison with NaN is false, so the range check
    // below would let it through.
    if (std::isnan(b.xmin) || std::isnan(b.xmax) || std::isnan(b.ymin) || std::isnan(b.ymax)) {
        VQMessageCenter::seriousErrorMessage(
            "VQContainerRegion2D - (id)initWithBox: one or more of the entries in Box2D is a NaN");
        return nullptr;
    }
    // Equal bounds pass, so a line or a single point is an accepted region; only a minimum above
    // its maximum is refused.
    if (b.xmin > b.xmax || b.ymin > b.ymax) {
        VQMessageCenter::seriousErrorMessage("VQContainerRegion2D - (id)initWithBox: Invalid Box2D variable (empty).");
        return nullptr;
    }
    return initWithBoundingBox(VQBoundingBox2DCreate(b.xmin, b.xmax, b.ymin, b.ymax));
}

VQContainerRegion2D::Ptr VQContainerRegion2D::createWithRect(const VQRect& r) {
    // Caught before the conversion so that the message speaks of a rect. Zero sizes pass: x 2 with
    // width 0 becomes xmin 2, xmax 2. A NaN size also passes here and is refused by initWithBox.
    if (r.width < 0 || r.height < 0) {
        VQMessageCenter::addMessage("Internal error, invalid rect");
        return nullptr;
    }
    return createWithRegion(CreateBox2D(r.x, r.x + r.width, r.y, r.y + r.height));
}

VQContainerRegion2D::Ptr VQContainerRegion2D::createFromTextFile(FILE* stream) {
    double v[4];
    if (!VQScanDoubles(stream, v, 4)) return nullptr;
    // The numbers come in the order appendAsText writes them, both x bounds and then both y
    // bounds. Sorting each pair accepts either order: "5 2 0 1" gives x from 2 to 5 and y from 0
    // to 1.
    return createWithRegion(
        CreateBox2D(std::min(v[0], v[1]), std::max(v[0], v[1]), std::min(v[2], v[3]), std::max(v[2], v[3])));
}

bool VQContainerRegion2D::isEqualTo(const VQContainer& other) const {
    auto o = dynamic_cast<const VQContainerRegion2D*>(&other);
    if (!o) {
        VQMessageCenter::addMessage("Internal Error: isEqualTo called for a VQContainerRegion2D with an invalid argument");
        return false;
    }
    const VQBoundingBox2D &a = box_, &b = o->box_;
    // Two empty regions are equal whatever bounds they hold. Past this line both must be found,
    // and the bounds are compared exactly, without tolerance; two regions that were not found and
    // are not both empty are therefore unequal even with the same bounds.
    if (a.isEmpty && b.isEmpty) return true;
    return a.couldBeFound && b.couldBeFound && a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin &&
           a.ymax == b.ymax;
}

// Answers the names derived from the bounds and leaves a missing or unknown name to the base
// class. The flags are not consulted. For x from 0 to 4 and y from 2 to 6, "Center" is (2, 4) and
// "Width" is 4.
VQValue VQContainerRegion2D::returnParameter(const std::optional<std::string>& name) const {
    if (name) {
        const VQBoundingBox2D& b = box_;
        auto point = [](double x, double y) { return std::shared_ptr<VQContainer>(VQContainerPoint2D::pointXY(x, y)); };
        if (*name == "Origin") return point(b.xmin, b.ymin);
        if (*name == "Center") return point((b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2);
        if (*name == "Maximum Point") return point(b.xmax, b.ymax);
        if (*name == "Width") return VQNumber::real(b.xmax - b.xmin);
        if (*name == "Height") return VQNumber::real(b.ymax - b.ymin);
        const std::pair<const char*, double> bounds[] = {
            {"xmin", b.xmin}, {"xmax", b.xmax}, {"ymin", b.ymin}, {"ymax", b.ymax}};
        for (const auto& [key, value] : bounds)
            if (*name == key) return VQNumber::real(value);
    }
    return VQContainer::returnParameter(name);
}

std::string VQContainerRegion2D::description() const {
    // The empty flag is tested first, so a record that is both empty and not found reads "Empty".
    if (box_.isEmpty) return "Empty";
    if (!box_.couldBeFound) return "Invalid";
    return VQRangeText(box_.xmin, box_.xmax) + "x" + VQRangeText(box_.ymin, box_.ymax);
}

VQContainerRegion2D::Ptr VQContainerRegion2D::scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& map) const {
    if (!map) return nullptr;
    const _Point2D p = map->point2d();
    // Starts from a copy of the record so that both flags carry over; only the bounds are replaced
    // below.
    VQBoundingBox2D b = box_;
    double x0 = b.xmin * map->scaleX() + p.x, x1 = b.xmax * map->scaleX() + p.x;
    double y0 = b.ymin * map->scaleY() + p.y, y1 = b.ymax * map->scaleY() + p.y;
    // A negative scale swaps the ends, so they are sorted again. With x from 1 to 3, scale -2 and
    // shift 10, the ends become 8 and 4, stored as xmin 4 and xmax 8.
    b.xmin = std::min(x0, x1);
    b.xmax = std::max(x0, x1);
    b.ymin = std::min(y0, y1);
    b.ymax = std::max(y0, y1);
    return createWithBoundingBox(b);
}

VQContainerRegion2D::Ptr VQContainerRegion2D::intersect(const Ptr& other) const {
    if (!other) return nullptr;
    return createWithBoundingBox(VQBoundingBox2DIntersection(box_, other->box_));
}

VQContainerRegion2D::Ptr VQContainerRegion2D::padBox(double p) {
    // Padding must not give an extent to a region that has none. Returning self() relies on
    // shared_from_this(), so the region has to be owned by a shared pointer; one on the stack
    // would throw here.
    if (box_.isEmpty || !box_.couldBeFound) return self();
    VQBoundingBox2D b = box_;
    b.xmin -= p;
    b.xmax += p;
    b.ymin -= p;
    b.ymax += p;
    return createWithBoundingBox(b);
}

std::shared_ptr<VQContainerPath2D> VQContainerRegion2D::closedPath(int) const {
    auto loop = VQDoubleArrayContainer::createArrayOfSizeMN(2, 6);
    // The first pair heads the loop, its 5 being the number of points that follow. The first
    // corner is repeated at the end to close the loop: x from 0 to 4 and y from 0 to 2 gives
    // (0,0), (4,0), (4,2), (0,2), (0,0).
    const double v[12] = {0, 5, box_.xmin, box_.ymin, box_.xmax, box_.ymin, box_.xmax, box_.ymax,
                          box_.xmin, box_.ymax, box_.xmin, box_.ymin};
    for (uint64_t i = 0; i < 12; ++i) loop->setValueAtIndex(v[i], i);
    return VQContainerPath2D::createPathFromArray(loop);
}

void VQContainerRegion2D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    // Four values can only stand for a found, non-empty region, because the reader gets no flags
    // with them. Any other state needs the six-value form.
    const bool plain = box_.couldBeFound && !box_.isEmpty;
    auto a = VQDoubleArrayContainer::createArrayOfLength(plain ? 4 : 6);
    // The flags sit last so that the short form is simply the first four entries. The array length
    // above and the loop limit below must both follow the same choice.
    const double v[6] = {box_.xmin, box_.xmax, box_.ymin, box_.ymax, box_.isEmpty ? 1.0 : 0.0,
                         box_.couldBeFound ? 1.0 : 0.0};
    for (uint64_t i = 0; i < (plain ? 4u : 6u); ++i) a->setValueAtIndex(v[i], i);
    storage.writeDoubleArray(*a, name);
}

bool VQContainerRegion2D::appendAsText(FILE* stream) const {
    return VQWriteText(stream, VQText16(box_.xmin) + " " + VQText16(box_.xmax) + " " + VQText16(box_.ymin) + " " +
                                   VQText16(box_.ymax));
}

std::shared_ptr<VQContainer> VQContainerRegion2D::readRegion2D(VQDataStorage& storage, const std::string& name) {
    // The resolved name is used for the array, the message and readFromFile alike, so that all of
    // them refer to the same stored variable.
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    auto a = storage.readDoubleArray(resolved);
    if (!a) return nullptr;
    const int64_t n = a->length();
    if (n == 0) return createEmpty();
    if (n != 4 && n != 6) {
        VQMessageCenter::addMessage("Error when reading a region, incorrect length stored in file.");
        return nullptr;
    }
    double v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = a->valueAtIndex(static_cast<uint64_t>(i));
        // Checked here because createWithBoundingBox would accept a NaN bound without complaint.
        if (std::isnan(v[i])) {
            VQMessageCenter::addMessageLongVersion("Error when reading a region, contained NaN.",
                                                   "One or more of the numbers in the variable \"" + resolved +
                                                       "\" had a NaN value");
            return nullptr;
        }
    }
    VQBoundingBox2D box;
    if (n == 4) {
        box = VQBoundingBox2DCreateAllowInf(v[0], v[1], v[2], v[3]);
    } else {
        // The flags follow the bounds as numbers, empty first and found second. The cast cuts off
        // fractions, so 1.0 is true while 0.5 counts as false.
        box = VQBoundingBox2D{v[0], v[1], v[2], v[3], static_cast<int>(a->valueAtIndex(4)) != 0,
                              static_cast<int>(a->valueAtIndex(5)) != 0};
        // Six stored values can describe a record whose flags and bounds disagree, so it is
        // checked before use; a failure gives none, with no message added at this point.
        if (!VQBoundingBox2DCheckValidity(box)) return nullptr;
    }
    auto region = createWithBoundingBox(box);
    region->readFromFile(storage, resolved);
    return region;
}
