/*
 * Holds a uniform grid (origin, steps, point counts, index strides and an optional mask) as a data
 * container. Read-only queries answer from grid_, while the setters replace grid_ with a new grid
 * value after checking sizes where a mask is involved. Scaling, cropping and sparsifying leave
 * this grid alone and answer a new container, an empty one or none. Saving and reading use a size
 * entry and a location entry in the data storage, and a one-line text form carries the same six
 * numbers.
 */
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "shared/Arrays/CharacterArray/CharacterArrayFunctions.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/Path2D/Path2DMeshDomain.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/VQContainerTextForm.h"

namespace {

// Clamps instead of wrapping, so 3,000,000,000 becomes 2,147,483,647 rather than a negative
// number. Point counts pass through here before they are shown, stored or written as text.
int32_t as32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

std::string sizeText(int64_t m, int64_t n) {
    return "(" + std::to_string(as32(m)) + "," + std::to_string(as32(n)) + ")";
}

std::string pairText(double a, double b) { return "(" + VQTextG(a) + "," + VQTextG(b) + ")"; }

}  // namespace

// Steps and counts are passed on as given; readMesh2DGrid tests them before it calls this. The new
// grid starts without the mask and index strides of any other grid, so cropWith2D has to add them
// afterwards.
VQContainerMesh2DGrid::Ptr VQContainerMesh2DGrid::createWithOriginStepXStepYMN(_Point2D origin, double dx, double dy,
                                                                               int64_t m, int64_t n) {
    return createWithGrid(ChangeSize(VQMesh2DGrid(origin.x, origin.y, dx, dy), m, n));
}

int32_t VQContainerMesh2DGrid::iMin() const { return as32(grid_.iMin()); }
int32_t VQContainerMesh2DGrid::iStride() const { return as32(grid_.iStride()); }
int32_t VQContainerMesh2DGrid::jMin() const { return as32(grid_.jMin()); }
int32_t VQContainerMesh2DGrid::jStride() const { return as32(grid_.jStride()); }
// Answers the offset stride of the M direction only, the same one that
// setMinIMinJStrideIStrideJOffsetStride changes.
int32_t VQContainerMesh2DGrid::offsetStride() const { return as32(grid_.offsetStrideM()); }

bool VQContainerMesh2DGrid::isFinite() const {
    return std::isfinite(grid_.xzero()) && std::isfinite(grid_.yzero()) && std::isfinite(grid_.dx()) &&
           std::isfinite(grid_.dy());
}

int64_t VQContainerMesh2DGrid::memoryUsed() const { return static_cast<int64_t>(grid_.mask().Length()) + 24; }

// Callers are expected to test for a domain first: without one this reports an internal error and
// answers a default domain. mask() treats the same case as normal and answers none silently.
MeshDomain VQContainerMesh2DGrid::domain() const {
    if (grid_.domainIsDefined()) return grid_.GetDomain();
    VQMessageCenter::addMessage("Internal error: Asking for a domain when no domain is defined.h");
    return MeshDomain();
}

std::shared_ptr<VQCharacterArrayContainer> VQContainerMesh2DGrid::mask() const {
    if (!grid_.domainIsDefined()) return nullptr;
    return VQCharacterArrayContainer::createArrayWithConstObject(grid_.mask());
}

VQBoundingBox2D VQContainerMesh2DGrid::boundingBox2D() const {
    // An axis with 0 or 1 points has no extent, so the box collapses onto the origin there.
    // Otherwise m points span m - 1 steps: 5 points from 2 with step 0.5 reach 4.
    const double k = grid_.m() < 2 ? 0.0 : static_cast<double>(grid_.m() - 1);
    const double l = grid_.n() < 2 ? 0.0 : static_cast<double>(grid_.n() - 1);
    // A step that is not positive (NaN included, since the comparison fails) counts as 1, which
    // keeps the upper bounds from falling below the origin.
    const double dx = grid_.dx() > 0 ? grid_.dx() : 1.0, dy = grid_.dy() > 0 ? grid_.dy() : 1.0;
    return VQBoundingBox2DCreate(grid_.xzero(), grid_.xzero() + k * dx, grid_.yzero(), grid_.yzero() + l * dy);
}

// None is never equal. The test goes through the grid's own inequality operator, so that operator
// decides which properties count.
bool VQContainerMesh2DGrid::isEqualToGrid(const Ptr& other) const { return other && !(grid_ != other->grid_); }

bool VQContainerMesh2DGrid::compatibleWith(const Ptr& other) const {
    return other && CompatibleGrids(grid_, other->grid_);
}

std::string VQContainerMesh2DGrid::description() const {
    const double h = grid_.dx();
    const std::string size = sizeText(grid_.m(), grid_.n());
    const std::string origin = pairText(grid_.xzero(), grid_.yzero());
    // Differing steps are listed as a pair. A NaN step also lands here, because it does not
    // compare equal even to itself.
    if (!(grid_.dx() == grid_.dy()))
        return " S = " + size + ", (dx,dy) = " + pairText(grid_.dx(), grid_.dy()) + ", O = " + origin;
    // A non-zero answer k means the step is shown as the fraction 1/k; zero falls through to the
    // decimal form below.
    if (const int32_t k = ReciprocalOfStep(h))
        return "S = " + size + ", h = 1/" + std::to_string(k) + ", O = " + origin;
    return "S = " + size + ", h = " + VQTextG(h) + ", O = " + origin;
}

// Width and Height are distances between the outermost nodes, so 5 points with step 0.5 give 2. A
// missing or unknown name matches none of the comparisons and is left to the base class.
VQValue VQContainerMesh2DGrid::returnParameter(const std::optional<std::string>& name) const {
    if (name == "Width") return VQNumber::real(static_cast<double>(grid_.m() - 1) * grid_.dx());
    if (name == "Height") return VQNumber::real(static_cast<double>(grid_.n() - 1) * grid_.dy());
    if (name == "Number Of X-Points") return VQNumber::integer(grid_.m());
    if (name == "Number Of Y-Points") return VQNumber::integer(grid_.n());
    if (name == "Origin")
        return std::shared_ptr<VQContainer>(VQContainerPoint2D::pointXY(grid_.xzero(), grid_.yzero()));
    if (name == "dx") return VQNumber::real(grid_.dx());
    if (name == "dy") return VQNumber::real(grid_.dy());
    return VQContainer::returnParameter(name);
}

void VQContainerMesh2DGrid::setMask(const CharacterArray& mask) {
    // The mask must have exactly the grid's m x n points in a single layer. On a mismatch the grid
    // stays unchanged and only a message is issued.
    if (mask.m() != grid_.m() || mask.n() != grid_.n() || mask.o() >= 2) {
        VQMessageCenter::addMessage("Internal error: Inconsistent domain size.");
        return;
    }
    grid_ = SetMask(grid_, mask);
}

void VQContainerMesh2DGrid::setDomain(const MeshDomain& domain) {
    if (domain.m() != grid_.m() || domain.n() != grid_.n() || domain.o() > 1) {
        VQMessageCenter::addMessage("Internal error: Inconsistent domain size.");
        return;
    }
    // The domain is turned into a mask first, so both setters leave the grid in the same masked
    // form.
    grid_ = SetMask(grid_, Mask(domain));
}

void VQContainerMesh2DGrid::setMinIMinJStrideIStrideJOffsetStride(int64_t minI, int64_t minJ, int64_t strideI,
                                                                  int64_t strideJ, int64_t offsetStride) {
    // Strides below 2, zero and negative ones included, are stored as 1.
    grid_ = SetStrides(grid_, minI, strideI < 2 ? 1 : strideI, minJ, strideJ < 2 ? 1 : strideJ);
    // The offset for N is handed back as it was, so only the one for M changes.
    grid_ = SetStrides(grid_, offsetStride, grid_.offsetStrideN());
}

VQContainerMesh2DGrid::Ptr VQContainerMesh2DGrid::scaleWith2D(
    const std::shared_ptr<VQContainerShiftScale2D>& map) const {
    if (!map) return nullptr;
    return createWithGrid(ScaleAndShift(grid_, map->point2d(), map->scaleX(), map->scaleY()));
}

// Answers none without a region or when no grid point falls into its box, but an empty container
// when points remain and the mask excludes all of them. Callers have to handle both results.
VQContainerMesh2DGrid::Ptr VQContainerMesh2DGrid::cropWith2D(const std::shared_ptr<VQContainerRegion2D>& region) const {
    if (!region) return nullptr;
    const VQIndexSpan si =
        IndexSpanOfInterval(region->xmin(), region->xmax(), grid_.xzero(), grid_.dx(), grid_.m(), 1e-5);
    const VQIndexSpan sj =
        IndexSpanOfInterval(region->ymin(), region->ymax(), grid_.yzero(), grid_.dy(), grid_.n(), 1e-5);
    if (si.first > si.last || sj.first > sj.last) return nullptr;
    // The new origin is the first kept node: with xzero 0, dx 0.5 and indices 2 to 6 it lies at x
    // = 1 and 5 points remain. Both span ends are inclusive, hence the + 1.
    Ptr cut = createWithOriginStepXStepYMN(
        _Point2D{grid_.xzero() + si.first * grid_.dx(), grid_.yzero() + sj.first * grid_.dy()}, grid_.dx(), grid_.dy(),
        si.last - si.first + 1, sj.last - sj.first + 1);
    if (grid_.domainIsDefined()) {
        // The block is cut with the same index spans as the new grid, so it passes the size check
        // in setMask.
        const CharacterArray block = Region(grid_.mask(), si.first, si.last, sj.first, sj.last);
        bool anySet = false;
        for (long k = 0; k < block.Length() && !anySet; ++k) anySet = block(k) != 0;
        if (!anySet) return createEmpty();
        cut->setMask(block);
    }
    // Keeps each node's original index: with iMin 10, iStride 2 and 3 columns cut off on the left,
    // the new iMin is 16, which is what node 3 had before.
    cut->setMinIMinJStrideIStrideJOffsetStride(grid_.iMin() + si.first * grid_.iStride(),
                                               grid_.jMin() + sj.first * grid_.jStride(), grid_.iStride(),
                                               grid_.jStride(), grid_.offsetStrideM());
    return cut;
}

VQContainerMesh2DGrid::Ptr VQContainerMesh2DGrid::sparsifyStartXStrideXEndXStartYStrideYEndY(
    int32_t startX, int32_t strideX, int32_t endX, int32_t startY, int32_t strideY, int32_t endY) const {
    // Reversed bounds or a stride below 1 give an empty container, not none, and are sorted out
    // before the index selection runs.
    if (endX < startX || endY < startY || strideX < 1 || strideY < 1) return createEmpty();
    const VQMesh2DGrid sub = RegionOfIndices(grid_, startX, strideX, endX, startY, strideY, endY);
    if (sub.m() == 0 || sub.n() == 0) return createEmpty();
    // Points may remain while the thinning has skipped every node inside the domain; such a grid
    // counts as empty.
    if (sub.domainIsDefined() && sub.mask().Find(1) < 0) return createEmpty();
    return createWithGrid(sub);
}

std::shared_ptr<VQContainerPath2D> VQContainerMesh2DGrid::domainCroppingPath() const {
    // The outline is traced from the mask, so a grid without one is reported and answered with
    // none.
    if (!grid_.domainIsDefined()) {
        VQMessageCenter::addMessage("Internal error: domain cropping path");
        return nullptr;
    }
    return VQContainerPath2D::createPathFromObject(
        DomainPath(grid_.mask(), grid_.xzero(), grid_.yzero(), grid_.dx(), grid_.dy()));
}

void VQContainerMesh2DGrid::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    // The base class writes its entries first. Then follow the counts under name + "_size" and the
    // origin and steps under the plain name, in the four-entry layout that readMesh2DGrid accepts.
    VQContainer::saveIntoFile(storage, name);
    MutableIntArray size(2, 1, 1);
    size(0) = as32(grid_.m());
    size(1) = as32(grid_.n());
    storage.writeIntArray(*VQIntArrayContainer::createArrayWithConstObject(size), name + "_size");
    MutableDoubleArray location(4, 1, 1);
    location(0) = grid_.xzero();
    location(1) = grid_.yzero();
    location(2) = grid_.dx();
    location(3) = grid_.dy();
    storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayWithConstObject(location), name);
}

std::shared_ptr<VQContainerMesh2DGrid> VQContainerMesh2DGrid::readMesh2DGrid(VQDataStorage& storage,
                                                                             const std::string& name) {
    // Both entries are looked up under the resolved name, so a redirected grid takes its size from
    // the same place as its location.
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    const auto location = storage.readDoubleArray(resolved);
    if (!location) return nullptr;
    const DoubleArray v = location->doubleArray();
    if (v.Length() != 4 && v.Length() != 6) {
        VQMessageCenter::addMessage("Reading a Mesh2DGrid: Array has to have 4 or 6 entries.");
        return nullptr;
    }
    // In the six-entry layout the steps sit at positions 3 and 4, and entries 2 and 5 are not
    // used. The origin is at positions 0 and 1 in both layouts.
    const bool six = v.Length() == 6;
    const double dx = v(six ? 3 : 2), dy = v(six ? 4 : 3);
    if (dx <= 0 || dy <= 0) {
        VQMessageCenter::addMessage("Reading a Mesh2DGrid: Incorrect format, one of the stepsizes is <=0.0.");
        return nullptr;
    }
    int64_t m = 0, n = 0;
    // The size is optional: a missing entry, or one of wrong length after a message, still yields
    // a grid with its origin and steps but 0 x 0 points.
    if (const auto size = storage.readIntArray(resolved + "_size")) {
        const IntArray s = size->intArray();
        if (s.Length() != 2) {
            VQMessageCenter::addMessage("Reading a Mesh2DGrid: Incorrect format, sizearray of wrong length.");
        } else {
            m = s(0) < 1 ? 0 : s(0);
            n = s(1) < 1 ? 0 : s(1);
            // One empty direction empties both, so a stored size of (5, 0) is read as 0 x 0.
            if (m == 0 || n == 0) m = n = 0;
        }
    }
    auto grid = createWithOriginStepXStepYMN(_Point2D{v(0), v(1)}, dx, dy, m, n);
    grid->readFromFile(storage, resolved);
    return grid;
}

void VQContainerMesh2DGrid::registerReader() {
    VQDataStorage::registerContainerReader("Mesh2DGrid", [](VQDataStorage& storage, const std::string& name) {
        return std::shared_ptr<VQContainer>(readMesh2DGrid(storage, name));
    });
}

// The order xzero, yzero, dx, dy, m, n is the one createFromTextFile scans, so the two must change
// together. Clamping the counts keeps them within what its integer scan can hold.
bool VQContainerMesh2DGrid::appendAsText(FILE* stream) const {
    return VQWriteText(stream, VQText16(grid_.xzero()) + " " + VQText16(grid_.yzero()) + " " + VQText16(grid_.dx()) +
                                   " " + VQTextE(grid_.dy(), 16) + " " + std::to_string(as32(grid_.m())) + " " +
                                   std::to_string(as32(grid_.n())) + "\n");
}

VQContainerMesh2DGrid::Ptr VQContainerMesh2DGrid::createFromTextFile(FILE* stream) {
    double values[4];
    int m = 0, n = 0;
    // An origin or a step that is not a finite number is as unreadable as a
    // missing number: it would place every node at NaN.
    if (!stream || !VQScanDoubles(stream, values, 4) || !VQScanInt(stream, m) || !VQScanInt(stream, n) ||
        !std::all_of(values, values + 4, [](double v) { return std::isfinite(v); })) {
        VQMessageCenter::addMessage("Reading a Mesh2DGrid: the text line could not be read.");
        return nullptr;
    }
    return createWithOriginStepXStepYMN(_Point2D{values[0], values[1]}, values[2], values[3], m, n);
}
