/*
 * Holds an axis-parallel box in space as a container and moves it between checked input, scaling,
 * named parameters, storage and text. The bounds travel in the order xmin, xmax, ymin, ymax, zmin,
 * zmax, which the array and text writers share with their readers. Next to the bounds the box
 * carries two flags, isEmpty and couldBeFound, and an ordinary region is stored without them.
 * Saving and reading must therefore agree on the two array lengths, 6 and 8.
 */
#include "shared/Variables/3D/Region3D/VQContainerRegion3D.h"

#include <algorithm>
#include <cmath>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/3D/Point3D/VQContainerPoint3D.h"
#include "shared/Variables/3D/ShiftScale3D/VQContainerShiftScale3D.h"
#include "shared/Variables/VQContainerTextForm.h"

VQContainerRegion3D::Ptr VQContainerRegion3D::initWithBox(const Box3D& b) {
    // NaN has to be ruled out before the order test below: each comparison with NaN is false, so
    // such a box would pass as correctly ordered.
    for (double v : {b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax})
        if (std::isnan(v)) {
            VQMessageCenter::addMessageLongVersion(
                "Internal error", "VQContainerRegion3D - (id)initWithBox: one or more of the entries in Box3D is a NaN");
            return nullptr;
        }
    // Equal bounds are accepted, so a flat box or a single point is a valid region.
    if (b.xmin > b.xmax || b.ymin > b.ymax || b.zmin > b.zmax) {
        VQMessageCenter::addMessageLongVersion("Internal error",
                                               "VQContainerRegion3D - (id)initWithBox: Invalid Box3D variable (empty).");
        return nullptr;
    }
    return initWithBoundingBox(VQBoundingBox3DCreate(b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax));
}

VQContainerRegion3D::Ptr VQContainerRegion3D::createEmpty() { return initWithBoundingBox(VQBoundingBox3DCreateInvalid()); }

VQContainerRegion3D::Ptr VQContainerRegion3D::createFromTextFile(FILE* stream) {
    double v[6];
    if (!VQScanDoubles(stream, v, 6)) return nullptr;
    // The two values of an axis may come in either order. The text "5 1 0 2 3 3" gives x from 1 to
    // 5, y from 0 to 2 and z from 3 to 3.
    return createWithRegion(Box3D{std::min(v[0], v[1]), std::max(v[0], v[1]), std::min(v[2], v[3]),
                                  std::max(v[2], v[3]), std::min(v[4], v[5]), std::max(v[4], v[5]), 0});
}

VQContainerRegion3D::Ptr VQContainerRegion3D::scaleWith3D(const std::shared_ptr<VQContainerShiftScale3D>& map) const {
    if (!map) return nullptr;
    const _Point3D p = map->point3d();
    // A negative scale swaps the ends of an axis, so they are sorted again after mapping. Bounds 1
    // and 3 with shift 10 and scale -2 become 8 and 4, stored as 4 and 8.
    auto axis = [](double a, double b, double shift, double scale, double& lo, double& hi) {
        double u = shift + scale * a, w = shift + scale * b;
        lo = std::min(u, w);
        hi = std::max(u, w);
    };
    // Starting from a copy carries the two flags over; the calls below replace only the six
    // bounds.
    VQBoundingBox3D r = box_;
    axis(box_.xmin, box_.xmax, p.x, map->scaleX(), r.xmin, r.xmax);
    axis(box_.ymin, box_.ymax, p.y, map->scaleY(), r.ymin, r.ymax);
    axis(box_.zmin, box_.zmax, p.z, map->scaleZ(), r.zmin, r.zmax);
    return createWithBoundingBox(r);
}

bool VQContainerRegion3D::isEmpty() const {
    // A region counts as empty when its box could not be found or has shrunk to a single point. A
    // box with extent along just one axis is not empty. The isEmpty flag of the box is separate
    // and is what description() and saveIntoFile go by.
    return !box_.couldBeFound || (box_.xmin == box_.xmax && box_.ymin == box_.ymax && box_.zmin == box_.zmax);
}

VQValue VQContainerRegion3D::returnParameter(const std::optional<std::string>& name) const {
    if (name) {
        const VQBoundingBox3D& b = box_;
        // "Origin" is the corner with the smallest coordinates, not the zero point of the axes.
        if (*name == "Origin") return std::shared_ptr<VQContainer>(VQContainerPoint3D::pointXYZ(b.xmin, b.ymin, b.zmin));
        if (*name == "Center")
            return std::shared_ptr<VQContainer>(
                VQContainerPoint3D::pointXYZ((b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2, (b.zmin + b.zmax) / 2));
        if (*name == "Maximum Point")
            return std::shared_ptr<VQContainer>(VQContainerPoint3D::pointXYZ(b.xmax, b.ymax, b.zmax));
        const std::pair<const char*, double> bounds[] = {{"xmin", b.xmin}, {"xmax", b.xmax}, {"ymin", b.ymin},
                                                         {"ymax", b.ymax}, {"zmin", b.zmin}, {"zmax", b.zmax}};
        for (const auto& [key, value] : bounds)
            if (*name == key) return VQNumber::real(value);
    }
    return VQContainer::returnParameter(name);
}

std::string VQContainerRegion3D::description() const {
    // Invalid is tested first, so a box that could not be found reads "Invalid" whatever its
    // isEmpty flag says.
    if (!box_.couldBeFound) return "Invalid";
    if (box_.isEmpty) return "Empty";
    return VQRangeText(box_.xmin, box_.xmax) + "x" + VQRangeText(box_.ymin, box_.ymax) + "x" +
           VQRangeText(box_.zmin, box_.zmax);
}

void VQContainerRegion3D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    // A found, non-empty box needs only its six bounds. Any other box gets two more entries,
    // isEmpty at index 6 and couldBeFound at index 7, and readRegion3D relies on these positions.
    const bool plain = box_.couldBeFound && !box_.isEmpty;
    auto a = VQDoubleArrayContainer::createArrayOfLength(plain ? 6 : 8);
    const double v[8] = {box_.xmin, box_.xmax, box_.ymin, box_.ymax, box_.zmin, box_.zmax,
                         box_.isEmpty ? 1.0 : 0.0, box_.couldBeFound ? 1.0 : 0.0};
    for (uint64_t i = 0; i < (plain ? 6u : 8u); ++i) a->setValueAtIndex(v[i], i);
    storage.writeDoubleArray(*a, name);
}

bool VQContainerRegion3D::appendAsText(FILE* stream) const {
    std::string line;
    // Only the bounds are written, so the two flags do not survive the text form.
    for (double v : {box_.xmin, box_.xmax, box_.ymin, box_.ymax, box_.zmin, box_.zmax})
        line += (line.empty() ? "" : " ") + VQText16(v);
    return VQWriteText(stream, line + "\n");
}

std::shared_ptr<VQContainer> VQContainerRegion3D::readRegion3D(VQDataStorage& storage, const std::string& name) {
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    auto a = storage.readDoubleArray(resolved);
    // A missing array gives no region, whereas an array of length 0 gives the region of
    // createEmpty().
    if (!a) return nullptr;
    const int64_t n = a->length();
    if (n == 0) return createEmpty();
    if (n != 6 && n != 8) {
        VQMessageCenter::addMessage("Error when reading a region, incorrect length stored in file.");
        return nullptr;
    }
    double v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = a->valueAtIndex(static_cast<uint64_t>(i));
        // NaN is refused in the bounds for both lengths, but infinite bounds pass this test.
        if (std::isnan(v[i])) {
            VQMessageCenter::addMessage("Error when reading a region, incorrect length stored in file (contained NaN).");
            return nullptr;
        }
    }
    VQBoundingBox3D box;
    // Six values carry no flags, so the box is built from the bounds alone, with infinite ones
    // allowed. With eight values the flags come from the file, and the finished box must pass the
    // validity check before it is used.
    if (n == 6) {
        box = VQBoundingBox3DCreateAllowInf(v[0], v[1], v[2], v[3], v[4], v[5]);
    } else {
        box = VQBoundingBox3D{v[0], v[1], v[2], v[3], v[4], v[5], static_cast<int>(a->valueAtIndex(6)) != 0,
                              static_cast<int>(a->valueAtIndex(7)) != 0};
        if (!VQBoundingBox3DCheckValidity(box)) return nullptr;
    }
    auto region = createWithBoundingBox(box);
    region->readFromFile(storage, resolved);
    return region;
}

void VQContainerRegion3D::registerReader() { VQDataStorage::registerContainerReader("Region3D", readRegion3D); }
