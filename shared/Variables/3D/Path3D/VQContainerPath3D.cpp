/*
 * Wraps a Path3D in a shared container and answers each request by calling the path or a free path
 * operation, then putting the result into a new container. Nearly all makers pass through
 * createPathFromObject, which copies the path it is given. A missing argument mostly gives null,
 * but a few makers give an empty container or array instead. Property lists and data files both
 * hold the path as the double array from MatlabFormat, and convertFromRawFormat and readPath3D
 * rebuild it from there. The raw dictionary can also carry a cropping box, which is applied again
 * on reading.
 */
#include "shared/Variables/3D/Path3D/VQContainerPath3D.h"

#include "platform/PropertyList/PropertyList.h"
#include "shared/Arrays/ArrayTypeConversions.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/3D/Path3D/Path3DCrop.h"
#include "shared/Variables/3D/Path3D/Path3DOperations.h"
#include "shared/Variables/3D/PointCollection3D/VQContainerPointCollection3D.h"
#include "shared/Variables/3D/Region3D/VQContainerRegion3D.h"
#include "shared/Variables/3D/ShiftScale3D/VQContainerShiftScale3D.h"
#include "shared/Variables/3D/Transform3D/VQContainerTransform3D.h"

using Ptr = VQContainerPath3D::Ptr;

// Atomic so that containers made and released on different threads still leave a correct count.
std::atomic<long> VQContainerPath3D::live_{0};

// Puts an empty path in place of a null pointer, so path_ is never null and the other methods can
// dereference it without a check.
VQContainerPath3D::VQContainerPath3D(std::unique_ptr<Path3D> path)
    : path_(path ? std::move(path) : std::make_unique<Path3D>()) {
    // The unique_ptr member rules out copying a container, so each one is counted here once and
    // taken off once in the destructor.
    ++live_;
}

VQContainerPath3D::~VQContainerPath3D() { --live_; }

// The container gets a Path3D object of its own, so the caller's path may go away or be reassigned
// afterwards.
Ptr VQContainerPath3D::createPathFromObject(const Path3D& path) {
    return std::make_shared<VQContainerPath3D>(std::make_unique<Path3D>(path));
}

// Only reports the null pointer; the constructor is what replaces it with an empty path, so the
// result is a usable container either way.
Ptr VQContainerPath3D::overtakePointer(std::unique_ptr<Path3D> path) {
    if (!path) VQMessageCenter::addMessage("VQContainerPath3D: Creating a path with a NULL pointer.");
    return std::make_shared<VQContainerPath3D>(std::move(path));
}

// A missing array gives an empty container, not null, unlike the plane makers below.
Ptr VQContainerPath3D::createPathFromArray(const std::shared_ptr<VQFloatArrayContainer>& array) {
    return createPathFromObject(array ? Path3D(array->floatArray()) : Path3D());
}

// With one side missing no new container is made and the caller shares the existing one. With both
// missing the first test returns second, which is null.
Ptr VQContainerPath3D::combineFirstSecond(const Ptr& first, const Ptr& second) {
    if (!first) return second;
    if (!second) return first;
    return createPathFromObject(Combine(first->path3D(), second->path3D()));
}

// Null in, null out. With v = 5 the plane point (2, 3) becomes (2, 3, 5).
Ptr VQContainerPath3D::putPathIntoXYPlane(const std::shared_ptr<VQContainerPath2D>& path, double v) {
    return path ? createPathFromObject(PathInXYPlane(path->path2D(), v)) : nullptr;
}

// The fixed value goes into the middle coordinate: with v = 5 the point (2, 3) becomes (2, 5, 3).
Ptr VQContainerPath3D::putPathIntoXZPlane(const std::shared_ptr<VQContainerPath2D>& path, double v) {
    return path ? createPathFromObject(PathInXZPlane(path->path2D(), v)) : nullptr;
}

// The fixed value comes first and the plane's x moves to y: with v = 5 the point (2, 3) becomes
// (5, 2, 3).
Ptr VQContainerPath3D::putPathIntoYZPlane(const std::shared_ptr<VQContainerPath2D>& path, double v) {
    return path ? createPathFromObject(PathInYZPlane(path->path2D(), v)) : nullptr;
}

// Works on a bare segment array without building a path. A missing array, a missing region and an
// empty region all give an array of length 0, so the caller needs no null check.
std::shared_ptr<VQFloatArrayContainer> VQContainerPath3D::cropLineSegmentsWithRegion(
    const std::shared_ptr<VQFloatArrayContainer>& segments, const std::shared_ptr<VQContainerRegion3D>& region) {
    if (!segments || !region || region->isEmpty()) return VQFloatArrayContainer::createArrayOfLength(0);
    return VQFloatArrayContainer::createArrayWithConstObject(CropLineSegments(segments->floatArray(), region->box()));
}

// An empty path is answered with the empty box before the path is asked for its bounds.
VQBoundingBox3D VQContainerPath3D::boundingBox3D() const {
    if (isEmpty()) return VQBoundingBox3DCreateEmpty();
    const Box3D& b = path_->BoundingBox();
    return VQBoundingBox3DCreate(b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax);
}

// Path3D::Crop changes the path it is called on, so the work is done on a copy and this container
// keeps its path whole. A missing region gives null, not the uncropped path.
Ptr VQContainerPath3D::cropWith3D(const std::shared_ptr<VQContainerRegion3D>& region) const {
    if (!region) return nullptr;
    Path3D copy(*path_);
    copy.Crop(region->box());
    return createPathFromObject(copy);
}

// A missing transform gives null, so a caller can't mistake the untouched path for a transformed
// one.
Ptr VQContainerPath3D::transform3D(const std::shared_ptr<VQContainerTransform3D>& transform) const {
    return transform ? createPathFromObject(Transform(*path_, transform->transform3D())) : nullptr;
}

// Takes the map apart into its shift and three scale factors, because the path operation works on
// plain values and knows nothing of containers.
Ptr VQContainerPath3D::scaleWith3D(const std::shared_ptr<VQContainerShiftScale3D>& map) const {
    if (!map) return nullptr;
    return createPathFromObject(ScaleAndShift(*path_, map->point3d(), map->scaleX(), map->scaleY(), map->scaleZ()));
}

Ptr VQContainerPath3D::flip() const { return createPathFromObject(Flip(*path_)); }

Ptr VQContainerPath3D::simplifyAllowingError(double tolerance) const {
    return createPathFromObject(SimplifyPathAllowingMovement(*path_, tolerance));
}

Ptr VQContainerPath3D::removeNaNAndInfPoints() const { return createPathFromObject(RemoveNaNAndInfPoints(*path_)); }

// Type 1 keeps (y, z), so the point (2, 3, 5) becomes (3, 5).
std::shared_ptr<VQContainerPath2D> VQContainerPath3D::projectByRemovingX() const {
    return VQContainerPath2D::createPathFromObject(ProjectPath(*path_, 1));
}

// Type 2 keeps (x, z), so the point (2, 3, 5) becomes (2, 5).
std::shared_ptr<VQContainerPath2D> VQContainerPath3D::projectByRemovingY() const {
    return VQContainerPath2D::createPathFromObject(ProjectPath(*path_, 2));
}

// Type 3 falls under the default of ProjectPath, which keeps (x, y): the point (2, 3, 5) becomes
// (2, 3).
std::shared_ptr<VQContainerPath2D> VQContainerPath3D::projectByRemovingZ() const {
    return VQContainerPath2D::createPathFromObject(ProjectPath(*path_, 3));
}

// Hands over the points alone; how the path connects them is not passed on.
std::shared_ptr<VQContainerPointCollection3D> VQContainerPath3D::pointCollection3D() const {
    return VQContainerPointCollection3D::createWithObject(PointCollection3D(path_->Points()));
}

std::shared_ptr<VQFloatArrayContainer> VQContainerPath3D::segments() const {
    return VQFloatArrayContainer::createArrayWithConstObject(path_->Segments());
}

// Each call makes a serious report, because the double array is narrowed to float here, and still
// returns the narrowed array.
std::shared_ptr<VQFloatArrayContainer> VQContainerPath3D::loops() const {
    VQMessageCenter::seriousErrorMessage("Ask for double precision, not float");
    return VQFloatArrayContainer::createArrayWithConstObject(ConvertToFloatArray(MatlabFormat(*path_)));
}

std::shared_ptr<VQFloatArrayContainer> VQContainerPath3D::pointArray() const {
    return VQFloatArrayContainer::createArrayWithConstObject(path_->GetPointArray());
}

std::shared_ptr<VQIntArrayContainer> VQContainerPath3D::connectionsArray() const {
    return VQIntArrayContainer::createArrayWithConstObject(path_->GetConnectionsArray());
}

// Counts 4 bytes for each connection entry and 12 for each point, plus a fixed 20. A path with 10
// connection entries and 8 points gives 40 + 96 + 20 = 156.
int64_t VQContainerPath3D::memoryUsed() const { return 4 * path_->ConnectionsLength() + 12 * path_->NumberOfPoints() + 20; }

// An absent name or one not handled here goes on to the base class.
VQValue VQContainerPath3D::returnParameter(const std::optional<std::string>& name) const {
    if (name && *name == "Points") return VQNumber::integer(numberOfPoints());
    if (name && *name == "Loops") return VQNumber::integer(numberOfLoops());
    return VQContainer::returnParameter(name);
}

// Only a count of exactly 1 takes the singular; a path with points but no loops reads "0 loops".
std::string VQContainerPath3D::description() const {
    if (isEmpty()) return "Empty";
    const int loops = numberOfLoops();
    if (loops == 1) return std::to_string(numberOfPoints()) + " points, 1 loop";
    return std::to_string(numberOfPoints()) + " points, " + std::to_string(loops) + " loops";
}

// The base class and the array use the same entry name, which is why readPath3D can restore both
// from one name.
void VQContainerPath3D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayWithConstObject(MatlabFormat(*path_)), name);
}

// Writes the keys that convertFromRawFormat looks for. "CropBox" is left out when the path has no
// cropping box, and the reader takes its absence to mean no crop.
platform::PropertyList VQContainerPath3D::convertToRawFormat() const {
    platform::PropertyList raw = platform::PropertyList::dictionary();
    raw.set("MatlabForm", VQDoubleArrayContainer::createArrayWithConstObject(MatlabFormat(*path_))->convertToRawFormat());
    if (path_->HasCroppingBox()) {
        const Box3D b = path_->GetCroppingBox();
        auto box = VQDoubleArrayContainer::createArrayOfLength(6);
        // The order is minimum then maximum for each axis in turn. The reader hands the six
        // numbers to CreateBox3D by position, so both sides must change together.
        const double v[6] = {b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax};
        for (int i = 0; i < 6; ++i) box->setValueAtIndex(v[i], static_cast<uint64_t>(i));
        raw.set("CropBox", box->convertToRawFormat());
    }
    return raw;
}

// An absent value gives null silently, while a value of the wrong kind or without a readable array
// gives null after a message.
Ptr VQContainerPath3D::convertFromRawFormat(const platform::PropertyList& raw) {
    if (raw.isNone()) return nullptr;
    if (!raw.isDictionary()) {
        VQMessageCenter::addMessage("Could not extract path from raw format, wrong format.");
        return nullptr;
    }
    const platform::PropertyList* form = raw.get("MatlabForm");
    // "SegmentForm" is looked up only when "MatlabForm" is absent. Both arrays go to the same
    // Path3D constructor.
    if (!form) form = raw.get("SegmentForm");
    auto array = form ? VQDoubleArrayContainer::convertFromRawFormat(*form) : nullptr;
    if (!array) {
        VQMessageCenter::addMessage("Could not extract path, needs to be either saved as matlab or segments.");
        return nullptr;
    }
    auto path = createPathFromObject(Path3D(array->doubleArray()));
    const platform::PropertyList* crop = raw.get("CropBox");
    auto box = crop ? VQDoubleArrayContainer::convertFromRawFormat(*crop) : nullptr;
    // A missing or unreadable box is no error: the path is returned uncropped, without a message.
    if (!box) return path;
    // Checked before the loop below, which reads exactly six entries. A wrong length costs only
    // the crop, not the path.
    if (box->length() != 6) {
        VQMessageCenter::addMessage("The cropping box for the path didn't have the right format.");
        return path;
    }
    double v[6];
    for (int i = 0; i < 6; ++i) v[i] = box->valueAtIndex(static_cast<uint64_t>(i));
    auto region = VQContainerRegion3D::createWithRegion(CreateBox3D(v[0], v[1], v[2], v[3], v[4], v[5]));
    if (!region) return nullptr;
    // The crop is brought back by cropping the rebuilt path again, which makes a second container
    // and drops the first.
    return path->cropWith3D(region);
}

// A missing entry gives null, but an array of length 0 stands for a saved empty path and gives an
// empty container.
std::shared_ptr<VQContainer> VQContainerPath3D::readPath3D(VQDataStorage& storage, const std::string& name) {
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    auto array = storage.readDoubleArray(resolved);
    if (!array) return nullptr;
    if (array->length() == 0) return createEmpty();
    auto container = createPathFromObject(Path3D(array->doubleArray()));
    // Uses the resolved name, so the base class reads from the same entry the array came from.
    container->readFromFile(storage, resolved);
    return container;
}

// readPath3D already returns the base container type, so it can be registered directly without a
// wrapping lambda.
void VQContainerPath3D::registerReader() { VQDataStorage::registerContainerReader("Path3D", readPath3D); }
