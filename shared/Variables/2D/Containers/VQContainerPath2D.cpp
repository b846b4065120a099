// The path container: creation, queries, and its stored, raw and text forms.
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Arrays/DoubleArray/DoubleArrayFunctions.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/DataStorage/VQDataStorageSharedReadWrite.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Path2D/Path2DCombine.h"
#include "shared/Variables/2D/Path2D/Path2DCrop.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/2D/Transform2D/VQContainerTransform2D.h"
#include "shared/Variables/2D/Vector2D/VQContainerVector2D.h"
#include "shared/Variables/2D/Containers/VQContainerVectorCollection2D.h"
#include "shared/Variables/VQContainerTextForm.h"

using Ptr = VQContainerPath2D::Ptr;

namespace {

std::shared_ptr<VQDoubleArrayContainer> arrayOf(std::initializer_list<double> values) {
    auto a = VQDoubleArrayContainer::createArrayOfLength(values.size());
    uint64_t i = 0;
    for (double v : values) a->setValueAtIndex(v, i++);
    return a;
}

std::string addressText(const void* p) {
    // Room for 0x, the 16 digits of a 64-bit address and the final zero, 19 characters in all.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
    return buffer;
}

}  // namespace

VQContainerPath2D::VQContainerPath2D(std::unique_ptr<Path2D> path) : path_(std::move(path)) {
    // A null pointer becomes an empty path here, since the other methods dereference path_ without
    // testing it.
    if (!path_) path_ = std::make_unique<Path2D>();
}

Ptr VQContainerPath2D::overtakePointer(std::unique_ptr<Path2D> path) {
    // A null pointer is reported but still gives a usable container, as the constructor puts an
    // empty path in its place.
    if (!path) VQMessageCenter::addMessage("VQContainerPath2D: Creating a path with a NULL pointer.");
    return std::make_shared<VQContainerPath2D>(std::move(path));
}

// Copies the path into the container, so the caller's object can change or go away afterwards.
Ptr VQContainerPath2D::createPathFromObject(const Path2D& path) {
    return std::make_shared<VQContainerPath2D>(std::make_unique<Path2D>(path));
}

Ptr VQContainerPath2D::createPathFromArray(const std::shared_ptr<VQDoubleArrayContainer>& array) {
    if (!array) return nullptr;
    return createPathFromObject(Path2D(array->doubleArray()));
}

Ptr VQContainerPath2D::createLineFromTo(_Point2D p, _Point2D q) {
    return createPathFromArray(arrayOf({p.x, p.y, q.x, q.y}));
}

Ptr VQContainerPath2D::createEllipse(double rx, double ry, double cx, double cy, int segments, double startingAngle) {
    // Tested before the finite check, so a zero radius gives an empty path even when another value
    // is NaN. Non-finite radii or centres give null; the starting angle is not checked.
    if (rx == 0 || ry == 0) return createEmpty();
    for (double v : {rx, ry, cx, cy})
        if (!std::isfinite(v)) return nullptr;
    return createPathFromObject(CreatePath2DEllipse(rx, ry, cx, cy, segments, startingAngle));
}

std::shared_ptr<VQDoubleArrayContainer> VQContainerPath2D::segments() const {
    return VQDoubleArrayContainer::createArrayWithConstObject(path_->Segments());
}

std::shared_ptr<VQDoubleArrayContainer> VQContainerPath2D::loops() const {
    return VQDoubleArrayContainer::createArrayWithConstObject(MatlabFormat(*path_));
}

VQRect VQContainerPath2D::boundingRectangle() const {
    const Box2D& b = path_->BoundingBox();
    // Tested first so that the ends of an empty box are not subtracted. Otherwise the result is
    // origin and size: xmin 2 and xmax 5 give x 2 and width 3.
    if (b.isEmpty) return VQRect{};
    return VQRect{b.xmin, b.ymin, b.xmax - b.xmin, b.ymax - b.ymin};
}

VQBoundingBox2D VQContainerPath2D::boundingBox2D() const {
    // Keeps two cases apart: a path without points is empty, while one that has points but no
    // usable box is invalid.
    if (path_->NumberOfPoints() == 0) return VQBoundingBox2DCreateEmpty();
    const Box2D& b = path_->BoundingBox();
    if (b.isEmpty) return VQBoundingBox2DCreateInvalid();
    return VQBoundingBox2DCreate(b.xmin, b.xmax, b.ymin, b.ymax);
}

// An estimate: 16 bytes for the two doubles of a point, 4 for each table entry and a constant. 100
// points and 101 entries give 1600 + 404 + 60 = 2064.
int64_t VQContainerPath2D::memoryUsed() const { return 16 * numberOfPoints() + 4 * connectionsLength() + 60; }

VQValue VQContainerPath2D::returnParameter(const std::optional<std::string>& name) const {
    if (name && *name == "Points") return VQNumber::integer(numberOfPoints());
    if (name && *name == "Loops") return VQNumber::integer(numberOfLoops());
    return VQContainer::returnParameter(name);
}

std::string VQContainerPath2D::description() const {
    const std::string address = addressText(this);
    if (isEmpty()) return address + " - Empty";
    const long loops = numberOfLoops();
    const std::string points = VQNumberFormatter::convertToLocalizedCount(numberOfPoints());
    if (loops == 1) return address + " - " + points + " points, 1 loop";
    return address + " - " + points + " points, " + VQNumberFormatter::convertToLocalizedCount(loops) + " loops";
}

std::string VQContainerPath2D::variableDescription() const {
    if (isEmpty()) return "Empty";
    const long loops = numberOfLoops();
    const std::string points = VQNumberFormatter::convertToLocalizedCount(numberOfPoints()) + " points";
    if (loops == 1) return points;
    return points + ", " + VQNumberFormatter::convertToLocalizedCount(loops) + " loops";
}

// Lists the points loop by loop, following the connections, and gives the shared end of a closed
// loop once. The first pass counts, the second fills the array.
std::shared_ptr<VQContainerPointCollection2D> VQContainerPath2D::pointCollection2D() const {
    const _Point2D* p = points();
    const int* c = connections();
    const long len = connectionsLength();
    // Compares coordinates, not indices, so a loop that ends on a separate copy of its first point
    // also counts as closed. For the entries 4 0 1 2 0 it compares point 0 with point 0.
    auto closedLoop = [&](long h) { return p[c[h + 1]].x == p[c[h + c[h]]].x && p[c[h + 1]].y == p[c[h + c[h]]].y; };
    long count = 0;
    // Must apply the same test as the filling loop, because the array gets its size from this
    // count.
    for (long h = 0; h < len; h += c[h] + 1) count += closedLoop(h) ? c[h] - 1 : c[h];
    if (count == 0) return VQContainerPointCollection2D::createEmpty();
    auto a = VQDoubleArrayContainer::createArrayOfSizeMN(2, static_cast<uint64_t>(count));
    double* out = a->mutableDoublePointer();
    long k = 0;
    // A closed loop starts at its second entry, so 4 0 1 2 0 gives the points 1, 2, 0. Each point
    // takes one column, x and then y.
    for (long h = 0; h < len; h += c[h] + 1)
        for (long i = closedLoop(h) ? h + 2 : h + 1; i <= h + c[h]; ++i) {
            out[2 * k] = p[c[i]].x;
            out[2 * k + 1] = p[c[i]].y;
            ++k;
        }
    return VQContainerPointCollection2D::createCollectionFromDoubleArray(a);
}

void VQContainerPath2D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    storage.writeDoubleArray(*loops(), name);
    // The box goes under a second name, in the order xmin, xmax, ymin, ymax that readPath2D
    // expects. A path without one writes no such entry.
    if (path_->HasCroppingBox()) {
        Box2D b = path_->GetCroppingBox();
        storage.writeDoubleArray(*arrayOf({b.xmin, b.xmax, b.ymin, b.ymax}), name + "_crop");
    }
}

std::shared_ptr<VQContainer> VQContainerPath2D::readPath2D(VQDataStorage& storage, const std::string& name,
                                                           VQDataStorageSharedReadWrite* info) {
    // With shared read state the whole reading is left to it, and none of the steps below run.
    if (info) return VQAsContainer(info->readType("Path2D", name));
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    auto a = storage.readDoubleArray(resolved);
    if (!a) return nullptr;
    if (a->length() == 0) return createEmpty();
    auto path = std::make_unique<Path2D>(a->doubleArray());
    // Built from the resolved name, because the box lies beside the data it belongs to: when a is
    // redirected to b, the box is b_crop and not a_crop.
    const std::string cropName = resolved + "_crop";
    if (storage.contains(cropName)) {
        auto box = storage.readDoubleArray(cropName);
        // A box of another length is ignored without a message and the path stays uncropped.
        if (box && box->length() == 4)
            path->Crop(CreateBox2D(box->valueAtIndex(0), box->valueAtIndex(1), box->valueAtIndex(2),
                                   box->valueAtIndex(3)));
    }
    auto container = std::make_shared<VQContainerPath2D>(std::move(path));
    container->readFromFile(storage, resolved);
    return container;
}

platform::PropertyList VQContainerPath2D::convertToRawFormat() const {
    platform::PropertyList raw = platform::PropertyList::dictionary();
    raw.set("LoopForm", loops()->convertToRawFormat());
    if (path_->HasCroppingBox()) {
        Box2D b = path_->GetCroppingBox();
        raw.set("CropBox", arrayOf({b.xmin, b.xmax, b.ymin, b.ymax})->convertToRawFormat());
    }
    return raw;
}

Ptr VQContainerPath2D::convertFromRawFormat(const platform::PropertyList& raw) {
    // No value at all gives null silently; a value of the wrong kind is reported as well.
    if (raw.isNone()) return nullptr;
    if (!raw.isDictionary()) {
        VQMessageCenter::addMessage("Could not extract path from raw format, wrong format.");
        return nullptr;
    }
    const platform::PropertyList* form = raw.get("LoopForm");
    // Either form will do, and both go to the same Path2D constructor. The loop form comes first
    // because it is the one convertToRawFormat writes.
    if (!form) form = raw.get("SegmentForm");
    auto array = form ? VQDoubleArrayContainer::convertFromRawFormat(*form) : nullptr;
    if (!array) {
        VQMessageCenter::addMessage("Could not extract path, needs to be either saved as matlab or segments.");
        return nullptr;
    }
    auto path = createPathFromObject(Path2D(array->doubleArray()));
    const platform::PropertyList* crop = raw.get("CropBox");
    auto box = crop ? VQDoubleArrayContainer::convertFromRawFormat(*crop) : nullptr;
    if (!box) return path;
    // A malformed box costs only the cropping: it is reported and the whole path is returned.
    if (box->length() != 4) {
        VQMessageCenter::addMessage("The cropping box for the path didn't have the right format.");
        return path;
    }
    auto region = VQContainerRegion2D::createWithRegion(
        CreateBox2D(box->valueAtIndex(0), box->valueAtIndex(1), box->valueAtIndex(2), box->valueAtIndex(3)));
    if (!region) return nullptr;
    return path->cropWith2D(region);
}

// Writes the length of the connection table, then for each loop its count and its points in full.
// The entries 4 0 1 2 0 give 5, then 4, then four points, with point 0 written twice. The first
// failed write ends both loops.
bool VQContainerPath2D::appendAsText(FILE* stream) const {
    const _Point2D* p = points();
    const int* c = connections();
    const long len = connectionsLength();
    bool ok = VQWriteText(stream, std::to_string(len) + "\n");
    for (long h = 0; ok && h < len; h += c[h] + 1) {
        ok = VQWriteText(stream, std::to_string(c[h]) + "\n");
        for (long i = h + 1; ok && i <= h + c[h]; ++i)
            ok = VQWriteText(stream, VQText16(p[c[i]].x) + " " + VQText16(p[c[i]].y) + "\n");
    }
    return ok;
}

Ptr VQContainerPath2D::createFromTextFile(FILE* stream) {
    int total = 0;
    // The total is the table length from appendAsText, so it counts one for each loop besides its
    // points. Zero is allowed and leads to a path built from no columns.
    if (!VQScanInt(stream, total) || total < 0) {
        VQMessageCenter::addMessage("Internal error when reading a 2D Path from a text file.");
        return nullptr;
    }
    // Pieces of finite points, each of two or more, written in loop form.
    std::vector<double> loopForm;
    std::vector<_Point2D> piece;
    // Closes the current piece: a column with 0 and the number of points, then a column for each
    // point. A piece of fewer than two points is dropped, and the buffer is cleared either way so
    // the next piece starts fresh.
    auto endPiece = [&]() {
        if (piece.size() >= 2) {
            loopForm.push_back(0);
            loopForm.push_back(static_cast<double>(piece.size()));
            for (const _Point2D& q : piece) {
                loopForm.push_back(q.x);
                loopForm.push_back(q.y);
            }
        }
        piece.clear();
    };
    long accounted = 0;
    while (accounted < total) {
        int count = 0;
        // Each loop must fit in what is left of the total. With a total of 5, a count of 4 uses 4
        // + 1 and fits, while a count of 5 is refused. Each accepted loop moves accounted forward,
        // so the reading ends.
        if (!VQScanInt(stream, count) || count < 2 || accounted + count + 1 > total) {
            VQMessageCenter::addMessage("Internal error when reading a 2D Path from a text file (invalid format).");
            return nullptr;
        }
        for (int i = 0; i < count; ++i) {
            double v[2];
            if (!VQScanDoubles(stream, v, 2)) {
                VQMessageCenter::addMessage("Could not read two numbers for a point of a 2D Path from a text file.");
                return nullptr;
            }
            // A non-finite point splits the loop: of five points with a NaN in the third, two
            // pieces of two points remain.
            if (!std::isfinite(v[0]) || !std::isfinite(v[1])) {
                endPiece();
                continue;
            }
            // Drops a point equal to the one just before it in the piece. The last point of a
            // closed loop is compared with its neighbour, not with the first point, so the closure
            // survives.
            if (!piece.empty() && piece.back().x == v[0] && piece.back().y == v[1]) continue;
            piece.push_back(_Point2D{v[0], v[1]});
        }
        endPiece();
        // Counts the points read and not those kept, or skipped points would put the total out of
        // step with the file.
        accounted += count + 1;
    }
    // Two numbers make a column: one piece of 4 points has 2 + 8 = 10 numbers, so 5 columns.
    MutableDoubleArray array(2, static_cast<long>(loopForm.size() / 2), 1);
    std::copy(loopForm.begin(), loopForm.end(), array.Pointer());
    return createPathFromObject(Path2D(array));
}

// Registers the readers of the other 2D containers too, so this one call covers them all. The
// lambdas are there because a registered reader takes two arguments, and default arguments are not
// part of a function's type.
void VQContainerPath2D::registerReaders() {
    VQDataStorage::registerContainerReader(
        "Path2D", [](VQDataStorage& s, const std::string& n) { return readPath2D(s, n); });
    VQDataStorage::registerContainerReader("Region2D", VQContainerRegion2D::readRegion2D);
    VQDataStorage::registerContainerReader("Point2D", VQContainerPoint2D::readPoint2D);
    VQDataStorage::registerContainerReader("Vector2D", VQContainerVector2D::readVector2D);
    VQDataStorage::registerContainerReader("PointCollection2D", [](VQDataStorage& s, const std::string& n) {
        return VQContainerPointCollection2D::readPointCollection2D(s, n);
    });
    VQDataStorage::registerContainerReader("VectorCollection2D", [](VQDataStorage& s, const std::string& n) {
        return VQContainerVectorCollection2D::readVectorCollection2D(s, n);
    });
    VQContainerShiftScale2D::registerReader();
    VQContainerTransform2D::registerReader();
}
