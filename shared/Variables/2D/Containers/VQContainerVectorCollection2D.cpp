/*
 * Keeps a set of arrows as one owned VectorCollection2D, in which base point i belongs to
 * direction i. Most operations take a copy through vectorCollection(), which gives an empty
 * collection when none is held, and wrap their result with createFromObject in a new container.
 * Code that uses the owned pointer directly has to test it first. In storage the points are
 * written by the point container and the directions in an array beside them, and reading joins the
 * two again by index.
 */
#include "shared/Variables/2D/Containers/VQContainerVectorCollection2D.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/2D/Transform2D/VQContainerTransform2D.h"
#include "shared/Variables/VQContainerTextForm.h"

using Ptr = VQContainerVectorCollection2D::Ptr;

namespace {
// Shared by both complaints about the directions array, so that they appear under the same
// heading.
const char* const kFormatError = "Format error for 2D Vector Collection";
}

VQContainerVectorCollection2D::VQContainerVectorCollection2D(std::unique_ptr<VectorCollection2D> collection)
    : arrows_(std::move(collection)) {
    // The container takes over the serial number of its base points, cut to the low 32 bits:
    // 0x100000005 becomes 5. A number of 0 is not copied and leaves the container's own in place.
    if (arrows_ && arrows_->PointCollection().SerialNumber() != 0)
        setSerialNumber(arrows_->PointCollection().SerialNumber() & 0xffffffffLL);
}

Ptr VQContainerVectorCollection2D::createFromObject(const VectorCollection2D& collection) {
    return std::make_shared<VQContainerVectorCollection2D>(std::make_unique<VectorCollection2D>(collection));
}

Ptr VQContainerVectorCollection2D::overtakePointer(std::unique_ptr<VectorCollection2D> collection) {
    // Only reports; the container is still made, and the methods below handle the missing
    // collection.
    if (!collection)
        VQMessageCenter::addMessage("VQContainerVectorCollection2D: Creating a collection with a NULL pointer.");
    return std::make_shared<VQContainerVectorCollection2D>(std::move(collection));
}

Ptr VQContainerVectorCollection2D::createCollectionFromArray(const std::shared_ptr<VQDoubleArrayContainer>& array) {
    if (!array) return nullptr;
    return createFromObject(VectorCollection2D(array->doubleArray()));
}

// Null without a collection, so read through it only up to numberOfPoints(), which is 0 in that
// case.
const _Point2D* VQContainerVectorCollection2D::pointPointer() const {
    return arrows_ ? arrows_->PointCollection().Points().Pointer() : nullptr;
}

const _Vector2D* VQContainerVectorCollection2D::vectorPointer() const {
    return arrows_ ? arrows_->Directions().Pointer() : nullptr;
}

std::shared_ptr<VQContainerPointCollection2D> VQContainerVectorCollection2D::pointCollection2D() const {
    return VQContainerPointCollection2D::createWithObject(vectorCollection().PointCollection());
}

VQBoundingBox2D VQContainerVectorCollection2D::boundingBox2D() const {
    // isEmpty() also covers a missing collection, which makes the dereference below possible.
    // Directions do not count: an arrow at (0,0) with direction (5,0) adds only (0,0) to the box.
    if (isEmpty()) return VQBoundingBox2DCreateEmpty();
    const Box2D& b = arrows_->PointCollection().BoundingBox();
    return VQBoundingBox2DCreate(b.xmin, b.xmax, b.ymin, b.ymax);
}

VQRect VQContainerVectorCollection2D::boundingRectangle() const {
    VQBoundingBox2D b = boundingBox2D();
    return VQRect{b.xmin, b.ymin, b.xmax - b.xmin, b.ymax - b.ymin};
}

std::optional<double> VQContainerVectorCollection2D::maximumLength() const {
    if (isEmpty()) return std::nullopt;
    return arrows_->MaximumLength();
}

Ptr VQContainerVectorCollection2D::scaleWith2D(const std::shared_ptr<VQContainerShiftScale2D>& map) const {
    if (!map) return nullptr;
    // A missing map gives none, but a missing collection gives an empty container, since
    // vectorCollection() supplies an empty one.
    return createFromObject(ScaleAndShift(vectorCollection(), map->point2d(), map->scaleX(), map->scaleY()));
}

Ptr VQContainerVectorCollection2D::transform2D(const std::shared_ptr<VQContainerTransform2D>& transform) const {
    if (!transform) return nullptr;
    return createFromObject(Transform(vectorCollection(), transform->transform2D()));
}

Ptr VQContainerVectorCollection2D::cropWith2D(const std::shared_ptr<VQContainerRegion2D>& region) const {
    if (!region) return nullptr;
    // Only the four bounds reach the crop; the region's empty and found flags are not passed on.
    return createFromObject(Region(vectorCollection(), region->box()));
}

Ptr VQContainerVectorCollection2D::onlyVectorsThatAffectGivenScale(const std::shared_ptr<VQContainerRegion2D>& region,
                                                                   double s) {
    // The region's isEmpty() means a single point here, so a region with width but no height still
    // goes through the test below.
    if (!region || region->isEmpty()) return createEmpty();
    const Box2D b = region->box();
    const long n = numberOfPoints();
    const _Point2D* p = pointPointer();
    const _Vector2D* v = vectorPointer();
    std::vector<_Point2D> points;
    std::vector<_Vector2D> directions;
    for (long i = 0; i < n; ++i) {
        // The tip as drawn: base (1,2) with direction (3,0) and scale 2 ends at (7,2).
        const _Point2D t{p[i].x + s * v[i].x, p[i].y + s * v[i].y};
        // An arrow is dropped only when base and tip lie beyond the same side, which keeps arrows
        // that cross the region with both ends outside. The test is deliberately coarse at the
        // corners: for a box from 0 to 10 on both axes, an arrow from (-2,9) to (3,14) is kept,
        // although it passes outside the corner. An end exactly on a bound counts as inside.
        const bool away = (b.xmin > p[i].x && b.xmin > t.x) || (b.ymin > p[i].y && b.ymin > t.y) ||
                          (p[i].x > b.xmax && t.x > b.xmax) || (p[i].y > b.ymax && t.y > b.ymax);
        if (away) continue;
        points.push_back(p[i]);
        directions.push_back(v[i]);
    }
    // With nothing dropped the container itself is returned, which saves a copy. This also covers
    // a collection without arrows.
    if (static_cast<long>(points.size()) == n) return self();
    // The number kept is known only after the loop, so the arrays are sized here and filled from
    // the vectors. Both vectors grew together, which keeps point and direction paired.
    ArrayOf<_Point2D> keptPoints(static_cast<long>(points.size()));
    ArrayOf<_Vector2D> keptDirections(static_cast<long>(directions.size()));
    std::copy(points.begin(), points.end(), keptPoints.Pointer());
    std::copy(directions.begin(), directions.end(), keptDirections.Pointer());
    return createFromObject(VectorCollection2D(keptPoints, keptDirections));
}

Ptr VQContainerVectorCollection2D::sparsifyStartStride(int start, int stride) const {
    // A start at or past the end gives none, so start 0 on a collection without arrows gives none
    // and not an empty container. A negative start is treated as 0 below.
    if (stride <= 0 || start >= numberOfPoints()) return nullptr;
    return createFromObject(Sparsify(vectorCollection(), start > 0 ? start : 0, stride));
}

Ptr VQContainerVectorCollection2D::stripPointNumbers() const {
    VectorCollection2D c = vectorCollection();
    // Rebuilding from the bare points leaves the stored point numbers behind; the directions stay
    // as they are.
    return createFromObject(VectorCollection2D(c.PointCollection().Points(), c.Directions()));
}

std::string VQContainerVectorCollection2D::description() const {
    // A missing collection is told apart from one of length 0, though numberOfPoints() is 0 for
    // both.
    if (!arrows_) return "(Empty - NULL pointer)";
    const long n = arrows_->Length();
    if (n == 0) return "No vectors";
    if (n == 1) return "1 vector";
    return std::to_string(n) + " vectors";
}

int64_t VQContainerVectorCollection2D::memoryUsed() const {
    if (!arrows_) return 20;
    // A point and a direction take 16 bytes each, two doubles, and a stored point number takes 4.
    // Ten arrows without numbers give 16 * 20 + 124 = 444.
    return 16 * (arrows_->Length() + arrows_->Directions().Length()) +
           4 * arrows_->PointCollection().StoredPointNumbers().Length() + 124;
}

// The base points are the part that can be shared between containers; the directions stay with
// this one.
std::shared_ptr<VQContainer> VQContainerVectorCollection2D::sharedPortion() const { return pointCollection2D(); }

int64_t VQContainerVectorCollection2D::sharedSize() const {
    if (!arrows_) return 74;
    // Must count what sharedPortion() returns, so the directions are left out: ten arrows without
    // point numbers give 16 * 10 + 74 = 234.
    return 16 * arrows_->Length() + 4 * arrows_->PointCollection().StoredPointNumbers().Length() + 74;
}

std::shared_ptr<VQContainer> VQContainerVectorCollection2D::overwriteSharedPortion(
    const std::shared_ptr<VQContainer>& shared) {
    auto points = std::dynamic_pointer_cast<VQContainerPointCollection2D>(shared);
    // Something other than a point collection, or none, leaves the container unchanged.
    if (!points) return shared_from_this();
    const VectorCollection2D c = vectorCollection();
    // Equal points need no new container. Otherwise the given points are joined with the present
    // directions, so they must be as many and in the same order.
    if (points->pointCollection() == c.PointCollection()) return shared_from_this();
    return createFromObject(VectorCollection2D(points->pointCollection(), c.Directions()));
}

void VQContainerVectorCollection2D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    const VectorCollection2D c = vectorCollection();
    // The point container writes the base points under the plain name, where
    // readVectorCollection2D looks for them first.
    VQContainerPointCollection2D::createWithObject(c.PointCollection())->saveIntoFile(storage, name);
    auto d = VQDoubleArrayContainer::createArrayOfSizeMN(2, static_cast<uint64_t>(c.Length()));
    // Each _Vector2D is copied as two doubles and fills one column of the 2 x N array, so its
    // memory layout is part of the stored format. Without arrows the copy is skipped, but the
    // array is still written, because the reader treats a missing one as an error.
    if (c.Length() > 0) std::memcpy(d->mutableDoublePointer(), c.Directions().Pointer(), sizeof(_Vector2D) * c.Length());
    storage.writeDoubleArray(*d, name + "_dir");
}

std::shared_ptr<VQContainer> VQContainerVectorCollection2D::readVectorCollection2D(VQDataStorage& storage,
                                                                                   const std::string& name,
                                                                                   VQDataStorageSharedReadWrite* info) {
    auto points = std::dynamic_pointer_cast<VQContainerPointCollection2D>(
        VQContainerPointCollection2D::readPointCollection2D(storage, name, info));
    // The points come first because their count decides what shape the directions must have.
    if (!points) return nullptr;
    auto d = storage.readDoubleArray(name + "_dir");
    if (!d) {
        VQMessageCenter::addMessageLongVersion(kFormatError, "Could not read the directions \"" + name + "_dir\"");
        return nullptr;
    }
    const long n = points->numberOfPoints();
    // Five points need a 2 x 5 array with a single layer; another shape could not be paired with
    // the points by index.
    if (d->m() != 2 || d->n() != n || d->o() != 1) {
        // An empty point part reads as 0 points whatever the directions' shape says.
        if (!(n == 0 && d->length() == 0)) {
            VQMessageCenter::addMessageLongVersion(
                kFormatError, "The array \"" + name + "_dir\" needs to be 2xN, N=number of points in the point "
                              "collection.  Here N=" + std::to_string(n));
            return nullptr;
        }
    }
    ArrayOf<_Vector2D> directions(n);
    // The reverse of the copy in saveIntoFile. The shape check above ensures that the source holds
    // n pairs.
    if (n > 0) std::memcpy(static_cast<void*>(directions.Pointer()), d->constDoublePointer(), sizeof(_Vector2D) * n);
    return createFromObject(VectorCollection2D(points->pointCollection().Points(), directions));
}

bool VQContainerVectorCollection2D::appendAsText(FILE* stream) const {
    // The local copy has to outlive the loop, since both pointers below are taken from it. It also
    // lets a missing collection be written as a count of 0.
    const VectorCollection2D c = vectorCollection();
    bool ok = VQWriteText(stream, std::to_string(c.Length()) + "\n");
    const _Point2D* p = c.PointCollection().Points().Pointer();
    const _Vector2D* v = c.Directions().Pointer();
    // Each line holds base x, base y, direction x and direction y, the order createFromTextFile
    // expects. The first failed write ends the loop and becomes the result.
    for (long i = 0; ok && i < c.Length(); ++i)
        ok = VQWriteText(stream, VQTextE(p[i].x, 15) + " " + VQTextE(p[i].y, 15) + " " + VQTextE(v[i].x, 15) + " " +
                                     VQTextE(v[i].y, 15) + "\n");
    return ok;
}

Ptr VQContainerVectorCollection2D::createFromTextFile(FILE* stream) {
    int count = 0;
    // A count of 0 is accepted and gives a collection without arrows.
    if (!VQScanInt(stream, count) || count < 0) {
        VQMessageCenter::addMessage("Error when reading a 2D Vector Collection from a text file (invalid length).");
        return nullptr;
    }
    std::vector<_Point2D> points;
    std::vector<_Vector2D> directions;
    // The vectors grow as arrows are read, so a count larger than the text holds fails at the
    // first missing arrow, before arrays of that size are made. A count of 1 followed by "0 0 3 4"
    // gives base (0,0) with direction (3,4).
    for (int i = 0; i < count; ++i) {
        double v[4];
        if (!VQScanDoubles(stream, v, 4)) {
            VQMessageCenter::addMessage(
                "Internal error when reading a 2D Vector Collection from a text file (file ended).");
            return nullptr;
        }
        points.push_back(_Point2D{v[0], v[1]});
        directions.push_back(_Vector2D{v[2], v[3]});
    }
    ArrayOf<_Point2D> p(count);
    ArrayOf<_Vector2D> d(count);
    std::copy(points.begin(), points.end(), p.Pointer());
    std::copy(directions.begin(), directions.end(), d.Pointer());
    return createFromObject(VectorCollection2D(p, d));
}
