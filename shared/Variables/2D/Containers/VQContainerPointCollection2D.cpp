/*
 * Wraps one point collection, which may be absent, and passes it through mapping, cropping,
 * thinning, storage and text. Most methods work on the copy that pointCollection() returns, which
 * turns an absent collection into an empty one, so they need no null check of their own. Results
 * are built as new containers through createWithObject, leaving this one unchanged. Storage keeps
 * the points and their optional numbers as two separate arrays, which the reader joins again only
 * if their lengths agree.
 */
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

#include <cmath>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/DataStorage/VQDataStorageSharedReadWrite.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Mapping2D/VQContainerMapping2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/2D/Transform2D/VQContainerTransform2D.h"
#include "shared/Variables/VQContainerTextForm.h"

using Ptr = VQContainerPointCollection2D::Ptr;

namespace {
const char* const kFormatError = "Format error for 2D Point Collection";
}

VQContainerPointCollection2D::VQContainerPointCollection2D(std::unique_ptr<PointCollection2D> collection)
    : points_(std::move(collection)) {
    // A serial number of 0 counts as not set, so the container then keeps its own; otherwise it
    // takes over that of the collection.
    if (points_ && points_->SerialNumber() != 0) setSerialNumber(points_->SerialNumber());
}

Ptr VQContainerPointCollection2D::createWithObject(const PointCollection2D& collection) {
    return std::make_shared<VQContainerPointCollection2D>(std::make_unique<PointCollection2D>(collection));
}

Ptr VQContainerPointCollection2D::overtakePointer(std::unique_ptr<PointCollection2D> collection) {
    if (!collection)
        VQMessageCenter::addMessage("VQContainerPointCollection2D: Creating a collection with a NULL pointer.");
    return std::make_shared<VQContainerPointCollection2D>(std::move(collection));
}

// Builds a one-element array first, because the collection is constructed from an array of points.
Ptr VQContainerPointCollection2D::createWithOnePoint(_Point2D p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return nullptr;
    ArrayOf<_Point2D> one(1);
    one.Pointer()[0] = p;
    return createWithObject(PointCollection2D(one));
}

// The array is passed on without a check of its shape here; readPointCollection2D tests for 2 x N
// before it builds its points.
Ptr VQContainerPointCollection2D::createCollectionFromDoubleArray(const std::shared_ptr<VQDoubleArrayContainer>& a) {
    if (!a) return nullptr;
    return createWithObject(PointCollection2D(a->doubleArray()));
}

VQBoundingBox2D VQContainerPointCollection2D::boundingBox2D() const {
    if (isEmpty()) return VQBoundingBox2DCreateEmpty();
    const Box2D& b = points_->BoundingBox();
    // One limit that is not finite makes the whole box invalid, so callers never get a box with
    // mixed limits.
    for (double v : {b.xmin, b.xmax, b.ymin, b.ymax})
        if (!std::isfinite(v)) return VQBoundingBox2DCreateInvalid();
    return VQBoundingBox2DCreate(b.xmin, b.xmax, b.ymin, b.ymax);
}

// Turns limits into origin and size: x from -1 to 4 and y from 2 to 5 give the origin (-1,2),
// width 5 and height 3. The limits of an empty or invalid box go through the same subtraction.
VQRect VQContainerPointCollection2D::boundingRectangle() const {
    VQBoundingBox2D b = boundingBox2D();
    return VQRect{b.xmin, b.ymin, b.xmax - b.xmin, b.ymax - b.ymin};
}

Ptr VQContainerPointCollection2D::scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& map) const {
    if (!map) return nullptr;
    return createWithObject(ScaleAndShift(pointCollection(), map->point2d(), map->scaleX(), map->scaleY()));
}

Ptr VQContainerPointCollection2D::transform2D(const std::shared_ptr<VQContainerTransform2D>& transform) const {
    if (!transform) return nullptr;
    return createWithObject(Transform(pointCollection(), transform->transform2D()));
}

Ptr VQContainerPointCollection2D::cropWith2D(const std::shared_ptr<VQContainerRegion2D>& region) const {
    if (!region) return nullptr;
    return createWithObject(Crop(pointCollection(), region->box()));
}

// The mapping receives this container itself, so the object must already be owned by a shared
// pointer.
Ptr VQContainerPointCollection2D::map2D(const std::shared_ptr<VQContainerMapping2D>& mapping) {
    if (!mapping) return nullptr;
    return mapping->mapPoints(self());
}

Ptr VQContainerPointCollection2D::sparsifyStartStride(int start, int stride) const {
    // A start at or past the end gives none, so an empty collection gives none for start 0. A
    // negative start passes this test and is raised to 0 below.
    if (stride <= 0 || start >= numberOfPoints()) return nullptr;
    return createWithObject(Sparsify(pointCollection(), start > 0 ? start : 0, stride));
}

// Rebuilding from the points alone is what drops the numbers.
Ptr VQContainerPointCollection2D::stripPointNumbers() const {
    return createWithObject(PointCollection2D(pointCollection().Points()));
}

// Another container type is reported as well as unequal. A container without a collection equals
// one holding an empty collection, since both compare as empty.
bool VQContainerPointCollection2D::isEqualTo(const VQContainer& other) const {
    auto o = dynamic_cast<const VQContainerPointCollection2D*>(&other);
    if (!o) {
        VQMessageCenter::addMessage("Internal error, not comparing to PointCollection, please report");
        return false;
    }
    return pointCollection() == o->pointCollection();
}

VQValue VQContainerPointCollection2D::returnParameter(const std::optional<std::string>& name) const {
    if (name && *name == "Points") return VQNumber::integer(numberOfPoints());
    return VQContainer::returnParameter(name);
}

// Counts 16 bytes for a point (two doubles), 4 for a stored number and 74 fixed: 100 numbered
// points give 1600 + 400 + 74 = 2074, and without numbers 1674.
int64_t VQContainerPointCollection2D::memoryUsed() const {
    const long n = points_ ? points_->Length() : 0;
    const long numbers = points_ ? points_->StoredPointNumbers().Length() : 0;
    return 16 * n + 4 * numbers + 74;
}

// The whole container is the shared part, which is why sharedSize equals memoryUsed. The cast is
// needed because the method is const.
std::shared_ptr<VQContainer> VQContainerPointCollection2D::sharedPortion() const {
    return std::const_pointer_cast<VQContainer>(shared_from_this());
}

std::shared_ptr<VQContainer> VQContainerPointCollection2D::overwriteSharedPortion(
    const std::shared_ptr<VQContainer>& shared) {
    // A null pointer or another container type fails the cast, and this container is kept.
    if (std::dynamic_pointer_cast<VQContainerPointCollection2D>(shared)) return shared;
    return shared_from_this();
}

std::string VQContainerPointCollection2D::description() const {
    if (!points_) return "(Empty - NULL pointer)";
    const long n = points_->Length();
    if (n == 0) return "No points";
    if (n == 1) {
        _Point2D p = points_->Points()(0);
        return "1 point - (" + VQTextG(p.x) + "," + VQTextG(p.y) + ")";
    }
    return VQNumberFormatter::convertToLocalizedCount(n) + " points";
}

std::string VQContainerPointCollection2D::variableDescription() const {
    if (!points_) {
        VQMessageCenter::seriousErrorMessage("point collection in 2D empty");
        return "Empty";
    }
    const long n = points_->Length();
    if (n == 0) return "No points";
    if (n == 1) {
        _Point2D p = points_->Points()(0);
        return VQTextG(p.x) + "," + VQTextG(p.y);
    }
    return VQNumberFormatter::convertToLocalizedCount(n) + " points";
}

// Works from the stored dimensions without reading the points. They are stored as 2 x N, so the
// second dimension is the count: a 2 x 250 entry reads "250 points".
std::string VQContainerPointCollection2D::descriptionFor(const std::string& name, VQDataStorage& storage) {
    int64_t m = 0, n = 0, o = 0;
    if (!storage.getSizeOfVariable(name, m, n, o)) return "(Empty)";
    if (n == 0) return "No points";
    if (n == 1) return "1 point";
    return std::to_string(n) + " points";
}

void VQContainerPointCollection2D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    const PointCollection2D c = pointCollection();
    // An empty collection is written as a zero-length array, with no number list, and reads back
    // as an empty collection.
    if (c.Length() == 0) {
        storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayOfLength(0), name);
        return;
    }
    if (c.HasPointNumbers())
        storage.writeIntArray(*VQIntArrayContainer::createArrayWithConstObject(c.StoredPointNumbers()), name + "_ptN");
    auto a = VQDoubleArrayContainer::createArrayOfSizeMN(2, static_cast<uint64_t>(c.Length()));
    // Copies the points as raw memory, so _Point2D must be exactly two doubles, x then y. The
    // points (1,2) and (3,4) become 1, 2, 3, 4, one column for each point.
    std::memcpy(a->mutableDoublePointer(), c.Points().Pointer(), sizeof(_Point2D) * c.Length());
    storage.writeDoubleArray(*a, name);
}

std::shared_ptr<VQContainer> VQContainerPointCollection2D::readPointCollection2D(VQDataStorage& storage,
                                                                                 const std::string& name,
                                                                                 VQDataStorageSharedReadWrite* info) {
    if (info) return VQAsContainer(info->readType("PointCollection2D", name));
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    auto a = storage.readDoubleArray(resolved);
    // A missing array gives an empty collection here, not none; none is kept for an array of the
    // wrong shape.
    if (!a || a->length() == 0) return createEmpty();
    if (a->m() != 2 || a->o() != 1) {
        VQMessageCenter::addMessageLongVersion(kFormatError,
                                               "The point array \"" + resolved + "\" needs to have the size 2xN.");
        return nullptr;
    }
    PointCollection2D points(a->doubleArray());
    const std::string numbersName = storage.resolveNameAllowingRedirection(name + "_ptN");
    // The numbers are optional. A list that cannot be read or has another length is reported and
    // dropped, and the points are still returned, because a partial match could attach numbers to
    // the wrong points.
    if (storage.contains(numbersName)) {
        auto numbers = storage.readIntArray(numbersName);
        if (numbers && numbers->length() == points.Length())
            points = PointCollection2D(points.Points(), numbers->intArray());
        else
            VQMessageCenter::addMessageLongVersion(
                kFormatError, "The point number list \"" + resolved +
                                  "_ptN\" needs to have the same length as the point collection.  Ignoring the point "
                                  "numbers.");
    }
    auto container = createWithObject(points);
    container->readFromFile(storage, name);
    return container;
}

// Writes the count first, as createFromTextFile needs it to know when to stop. Point numbers are
// not part of the text form, and the first failed write ends the loop.
bool VQContainerPointCollection2D::appendAsText(FILE* stream) const {
    const PointCollection2D c = pointCollection();
    bool ok = VQWriteText(stream, std::to_string(c.Length()) + "\n");
    const _Point2D* p = c.Points().Pointer();
    for (long i = 0; ok && i < c.Length(); ++i) ok = VQWriteText(stream, VQText16(p[i].x) + " " + VQText16(p[i].y) + "\n");
    return ok;
}

Ptr VQContainerPointCollection2D::createFromTextFile(FILE* stream) {
    int count = 0;
    if (!VQScanInt(stream, count) || count < 0) {
        VQMessageCenter::addMessage("Error when reading a 2D Point Collection from a text file (invalid length).");
        return nullptr;
    }
    // The points gather in a growing vector, so memory follows what has really been read: a count
    // of a million before three points fails at the fourth, without room made for the rest. The
    // exact array is allocated only once all pairs are in.
    std::vector<_Point2D> read;
    for (int i = 0; i < count; ++i) {
        double v[2];
        if (!VQScanDoubles(stream, v, 2)) {
            VQMessageCenter::addMessage("Internal error when reading a 2D Point Collection from a text file (file ended).");
            return nullptr;
        }
        read.push_back(_Point2D{v[0], v[1]});
    }
    ArrayOf<_Point2D> points(count);
    std::copy(read.begin(), read.end(), points.Pointer());
    return createWithObject(PointCollection2D(points));
}
