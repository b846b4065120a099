/*
 * Joins a point collection to geometry, storage, archive and text. The geometry methods run a
 * PointCollection3D function on the held collection and wrap the result in a new container, so the
 * source keeps its points. Saving and archiving copy the points bytewise into 3 x N arrays and put
 * the point numbers in a separate integer array. The matching readers rebuild the collection from
 * both and drop numbers whose count differs from that of the points. Float or double precision
 * survives these two paths, while the text form is single precision.
 */
#include "shared/Variables/3D/PointCollection3D/VQContainerPointCollection3D.h"

#include <cstring>
#include <vector>

#include "shared/Classes/ArrayOfConversions.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/3D/PointCollection3D/VQArchiveKeys3D.h"
#include "shared/Variables/3D/Region3D/VQContainerRegion3D.h"
#include "shared/Variables/3D/ShiftScale3D/VQContainerShiftScale3D.h"
#include "shared/Variables/3D/Transform3D/VQContainerTransform3D.h"
#include "shared/Variables/VQContainerTextForm.h"

using Ptr = VQContainerPointCollection3D::Ptr;

// A null argument is replaced by an empty collection, so points_ is set from here on and the other
// methods dereference it without a check.
VQContainerPointCollection3D::VQContainerPointCollection3D(std::unique_ptr<PointCollection3D> collection)
    : points_(collection ? std::move(collection) : std::make_unique<PointCollection3D>()) {
    // The container takes over the serial number of its collection, so wrapping a copy keeps the
    // identity of the content. A number of 0 is not passed on.
    if (points_->SerialNumber() != 0) setSerialNumber(points_->SerialNumber());
}

Ptr VQContainerPointCollection3D::createWithObject(const PointCollection3D& collection) {
    return std::make_shared<VQContainerPointCollection3D>(std::make_unique<PointCollection3D>(collection));
}

Ptr VQContainerPointCollection3D::overtakePointer(std::unique_ptr<PointCollection3D> collection) {
    // This only reports. The null pointer still goes to the constructor, which puts an empty
    // collection in its place.
    if (!collection)
        VQMessageCenter::addMessage("VQContainerPointCollection3D: Creating a collection with a NULL pointer.");
    return std::make_shared<VQContainerPointCollection3D>(std::move(collection));
}

Ptr VQContainerPointCollection3D::createCollectionFromArray(const std::shared_ptr<VQFloatArrayContainer>& array) {
    if (!array) return createEmpty();
    return createWithObject(PointCollection3D(array->floatArray()));
}

// The pointer leads into the stored array and is no copy, so it must not be used after that
// storage is gone. Readers step through it as consecutive floats, which relies on _Point3D being
// three floats without padding.
const float* VQContainerPointCollection3D::pointPointer() const {
    const ArrayOf<_Point3D>& p = points_->StoredFloatPoints();
    return p.Length() > 0 ? &p.Pointer()[0].x : nullptr;
}

std::shared_ptr<VQFloatArrayContainer> VQContainerPointCollection3D::pointsAsAnArray() const {
    // Points() converts a double collection, so the result is single precision for both kinds.
    const ArrayOf<_Point3D> p = points_->Points();
    auto a = VQFloatArrayContainer::createArrayOfSizeMN(3, p.Length());
    // One block copy suffices because a column of the 3 x N array is laid out like one _Point3D:
    // x, y, z. Changing the struct's layout would break this copy and the similar ones for
    // _DoublePoint3D.
    if (p.Length() > 0) std::memcpy(a->mutableFloatPointer(), p.Pointer(), sizeof(_Point3D) * p.Length());
    return a;
}

VQBoundingBox3D VQContainerPointCollection3D::boundingBox3D() const {
    // isEmpty() only asks whether storage exists, so the count is tested as well. Without points
    // the stored box is not consulted.
    if (isEmpty() || points_->NumberOfPoints() == 0) return VQBoundingBox3DCreateEmpty();
    const Box3D& b = points_->GetBoundingBox();
    return VQBoundingBox3DCreate(b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax);
}

Ptr VQContainerPointCollection3D::stripPointNumbers() const { return createWithObject(RemovePointNumbers(*points_)); }

Ptr VQContainerPointCollection3D::scaleWith3D(const std::shared_ptr<VQContainerShiftScale3D>& map) const {
    // A missing map gives no container at all, which callers must tell apart from a container
    // without points. transform3D and cropWith3D treat a missing argument the same way.
    if (!map) return nullptr;
    return createWithObject(ScaleAndShift(*points_, map->point3d(), map->scaleX(), map->scaleY(), map->scaleZ()));
}

Ptr VQContainerPointCollection3D::transform3D(const std::shared_ptr<VQContainerTransform3D>& transform) const {
    if (!transform) return nullptr;
    return createWithObject(Transform(*points_, transform->transform3D()));
}

Ptr VQContainerPointCollection3D::cropWith3D(const std::shared_ptr<VQContainerRegion3D>& region) const {
    if (!region) return nullptr;
    return createWithObject(Crop(*points_, region->box()));
}

Ptr VQContainerPointCollection3D::sparsifyStartStride(int start, int stride) const {
    // An empty collection always ends here, since even start 0 is not below a count of 0. With 10
    // points, start 10 gives none, while start -3 goes on as 0.
    if (stride <= 0 || start >= numberOfPoints()) return nullptr;
    return createWithObject(Sparsify(*points_, start < 0 ? 0 : start, stride));
}

bool VQContainerPointCollection3D::isEqualTo(const VQContainer& other) const {
    auto o = dynamic_cast<const VQContainerPointCollection3D*>(&other);
    if (!o) {
        VQMessageCenter::addMessage("VQContainerCollection3D-isEqual called with an incompatible type.");
        return false;
    }
    return *points_ == *o->points_;
}

VQValue VQContainerPointCollection3D::returnParameter(const std::optional<std::string>& name) const {
    // "Points" is answered here as an integer count; other names, and no name, go to the base
    // class.
    if (name && *name == "Points") return VQNumber::integer(numberOfPoints());
    return VQContainer::returnParameter(name);
}

int64_t VQContainerPointCollection3D::memoryUsed() const {
    // A double point takes three 8-byte values, a float point three 4-byte values and a point
    // number 4 bytes. For example, 1000 numbered float points give 12000 + 4000 + 74 = 16074.
    return 24 * points_->StoredDoublePoints().Length() + 12 * points_->StoredFloatPoints().Length() +
           4 * points_->StoredPointNumbers().Length() + 74;
}

std::shared_ptr<VQContainer> VQContainerPointCollection3D::sharedPortion() const {
    // shared_from_this needs this object to be owned by a shared_ptr already, as the create
    // functions ensure. The cast only removes const, so the caller receives this same container
    // and not a copy.
    return std::const_pointer_cast<VQContainer>(shared_from_this());
}

std::shared_ptr<VQContainer> VQContainerPointCollection3D::overwriteSharedPortion(
    const std::shared_ptr<VQContainer>& shared) {
    // Nothing is overwritten in place: the answer is the container to use from now on. That is the
    // given one if it is a point collection container, otherwise this one, so the caller must keep
    // the returned pointer.
    if (std::dynamic_pointer_cast<VQContainerPointCollection3D>(shared)) return shared;
    return shared_from_this();
}

std::string VQContainerPointCollection3D::description() const {
    const long n = points_->NumberOfPoints();
    if (n == 0) return "No points";
    if (n == 1) {
        // A float point is widened to double so that both precisions share the text below.
        const _DoublePoint3D p = points_->HasDoublePoints()
                                     ? points_->StoredDoublePoints()(0)
                                     : _DoublePoint3D{points_->StoredFloatPoints()(0).x, points_->StoredFloatPoints()(0).y,
                                                      points_->StoredFloatPoints()(0).z};
        return "1 point - (" + VQTextG(p.x) + "," + VQTextG(p.y) + "," + VQTextG(p.z) + ")";
    }
    return VQNumberFormatter::convertToLocalizedCount(n) + " points";
}

// Works from the stored dimensions alone, without loading the points. The second dimension n is
// the number of columns and hence of points; that is why a single point is shown without its
// coordinates, unlike in description().
std::string VQContainerPointCollection3D::descriptionFor(const std::string& name, VQDataStorage& storage) {
    int64_t m = 0, n = 0, o = 0;
    if (!storage.getSizeOfVariable(name, m, n, o)) return "(Empty)";
    if (n == 0) return "No points";
    if (n == 1) return "1 point";
    return VQNumberFormatter::convertToLocalizedCount(n) + " points";
}

void VQContainerPointCollection3D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    const PointCollection3D& c = *points_;
    const long n = c.NumberOfPoints();
    // An empty collection still gets an entry under its name, a float array of length 0, and no
    // numbers entry.
    if (n == 0) {
        storage.writeFloatArray(*VQFloatArrayContainer::createArrayOfLength(0), name);
        return;
    }
    if (c.HasPointNumbers())
        storage.writeIntArray(*VQIntArrayContainer::createArrayWithConstObject(c.StoredPointNumbers()), name + "_ptN");
    if (c.HasDoublePoints()) {
        auto a = VQDoubleArrayContainer::createArrayOfSizeMN(3, static_cast<uint64_t>(n));
        // The doubles are copied directly because pointsAsAnArray() would reduce them to single
        // precision.
        std::memcpy(a->mutableDoublePointer(), c.StoredDoublePoints().Pointer(), sizeof(_DoublePoint3D) * n);
        storage.writeDoubleArray(*a, name);
    } else {
        storage.writeFloatArray(*pointsAsAnArray(), name);
    }
}

Ptr VQContainerPointCollection3D::readPointCollection3D(VQDataStorage& storage, const std::string& name) {
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    std::shared_ptr<VQFloatArrayContainer> floats;
    std::shared_ptr<VQDoubleArrayContainer> doubles;
    if (storage.isADoubleArray(resolved))
        doubles = storage.readDoubleArray(resolved);
    else
        floats = storage.readFloatArray(resolved);
    // The row count m decides whether there is anything to read. An unreadable array and one with
    // zero rows both lead to an empty container.
    const long m = doubles ? doubles->m() : (floats ? floats->m() : 0);
    if (m == 0) return createEmpty();
    IntArray numbers;
    // The suffix is added to the name as given and the result resolved by itself, so a redirection
    // of the points does not carry over to their numbers.
    const std::string numbersName = storage.resolveNameAllowingRedirection(name + "_ptN");
    if (storage.contains(numbersName)) {
        auto stored = storage.readIntArray(numbersName);
        const long n = doubles ? doubles->n() : floats->n();
        // Numbers are used only with exactly one entry per point. With 5 points and 4 numbers the
        // message appears and the points are kept without numbers.
        if (stored && stored->length() == n)
            numbers = stored->intArray();
        else
            VQMessageCenter::addMessage("Format error for a 3D Point Collection - point numbers");
    }
    PointCollection3D points;
    if (doubles) {
        const ArrayOf<_DoublePoint3D> list = ConvertToPoint3DArray(doubles->doubleArray());
        // The list length is tested too, because a conversion that yields no points must not reach
        // the constructor that demands one number per point.
        points = numbers.Length() > 0 && list.Length() > 0 ? PointCollection3D(list, numbers) : PointCollection3D(list);
    } else {
        const ArrayOf<_Point3D> list = ConvertToPoint3DArray(floats->floatArray());
        points = numbers.Length() > 0 && list.Length() > 0 ? PointCollection3D(list, numbers) : PointCollection3D(list);
    }
    auto container = createWithObject(points);
    container->readFromFile(storage, name);
    return container;
}

void VQContainerPointCollection3D::registerReader() {
    VQDataStorage::registerContainerReader(
        "PointCollection3D", [](VQDataStorage& s, const std::string& n) { return readPointCollection3D(s, n); });
}

bool VQContainerPointCollection3D::appendAsText(FILE* stream) const {
    // A double collection is converted to single precision here, so its text can hold fewer digits
    // than the collection. Point numbers are not written.
    const ArrayOf<_Point3D> p = points_->Points();
    bool ok = VQWriteText(stream, std::to_string(p.Length()) + "\n");
    // The loop ends at the first failed write, and the result is then false although part of the
    // text may already be in the stream.
    for (long i = 0; ok && i < p.Length(); ++i) {
        const _Point3D& q = p.Pointer()[i];
        ok = VQWriteText(stream, VQTextE(q.x, 10) + " " + VQTextE(q.y, 10) + " " + VQTextE(q.z, 10) + "\n");
    }
    return ok;
}

Ptr VQContainerPointCollection3D::createFromTextFile(FILE* stream) {
    int count = 0;
    if (!stream || !VQScanInt(stream, count) || count < 0) {
        VQMessageCenter::addMessage("Error when reading a 3D Point Collection from a text file (invalid length).");
        return nullptr;
    }
    // Grown as points arrive, so a count larger than the text holds asks for no memory up front.
    std::vector<_Point3D> read;
    for (int i = 0; i < count; ++i) {
        double v[3];
        // Stops at the first incomplete triple. With a count of 3 and text for only 2 points, two
        // are collected and the length test below rejects the whole list.
        if (!VQScanDoubles(stream, v, 3)) break;
        read.push_back(_Point3D{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])});
    }
    if (static_cast<int>(read.size()) < count) {
        VQMessageCenter::addMessage("Internal error when reading a 3D Point Collection from a text file (file ended).");
        return nullptr;
    }
    // Here the number of points read equals count, so the copy fills the array exactly.
    ArrayOf<_Point3D> points(count);
    std::copy(read.begin(), read.end(), points.Pointer());
    return createWithObject(PointCollection3D(points));
}

// Exactly one of the two point keys is written. A collection without points takes the second
// branch and is archived as a 3 x 0 array under "DoublePoints".
void VQContainerPointCollection3D::encodeWithCoder(platform::KeyedArchiver& coder) const {
    encodeSerialNumber(coder);
    const PointCollection3D& c = *points_;
    if (c.StoredFloatPoints().Length() > 0) {
        platform::KeyedArchiver nested;
        pointsAsAnArray()->encodeWithCoder(nested);
        coder.encodeObject("FloatPoints", nested.root());
    } else {
        const long n = c.StoredDoublePoints().Length();
        auto a = VQDoubleArrayContainer::createArrayOfSizeMN(3, static_cast<uint64_t>(n));
        if (n > 0) std::memcpy(a->mutableDoublePointer(), c.StoredDoublePoints().Pointer(), sizeof(_DoublePoint3D) * n);
        platform::KeyedArchiver nested;
        a->encodeWithCoder(nested);
        coder.encodeObject("DoublePoints", nested.root());
    }
    if (c.HasPointNumbers()) {
        platform::KeyedArchiver nested;
        VQIntArrayContainer::createArrayWithConstObject(c.StoredPointNumbers())->encodeWithCoder(nested);
        coder.encodeObject("PointNumbers", nested.root());
    }
}

Ptr VQContainerPointCollection3D::initWithCoder(const platform::KeyedUnarchiver& coder) {
    const char* owner = "3D Point Collection";
    IntArray numbers;
    // The numbers are decoded first because withNumbers needs them when it builds the collection
    // from either kind of points.
    if (auto nested = DecodeNestedArchive(coder, "PointNumbers", owner))
        numbers = VQIntArrayContainer::initWithCoder(*nested)->intArray();
    PointCollection3D points;
    // Generic, so that float and double lists pass through the same length check. A mismatch is
    // reported and costs only the numbers, not the points.
    auto withNumbers = [&](const auto& list) {
        if (numbers.Length() == 0) return PointCollection3D(list);
        if (numbers.Length() == list.Length()) return PointCollection3D(list, numbers);
        VQMessageCenter::addMessage("Format error for a 3D Point Collection - point numbers");
        return PointCollection3D(list);
    };
    // "FloatPoints" is tried first, and "DoublePoints" is looked at only if that gives nothing. If
    // both are missing, the collection stays empty.
    if (auto nested = DecodeNestedArchive(coder, "FloatPoints", owner))
        points = withNumbers(ConvertToPoint3DArray(VQFloatArrayContainer::initWithCoder(*nested)->floatArray()));
    else if (auto doubles = DecodeNestedArchive(coder, "DoublePoints", owner))
        points = withNumbers(ConvertToPoint3DArray(VQDoubleArrayContainer::initWithCoder(*doubles)->doubleArray()));
    auto container = createWithObject(points);
    // This must follow createWithObject, whose constructor has already set the number of the newly
    // built collection. The archived number, or none, is applied on top of it.
    container->setSerialNumber(DecodeArchivedSerialNumber(coder, owner));
    return container;
}
