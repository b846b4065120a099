// The data-file entries of a structured grid: N_X, N_Y, N (domain
// intervals), N_bbox2D and N_nonfinite.
#include "shared/Classes/MeshDomain.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/StructuredGrid2D/VQContainerStructuredGrid2D.h"

namespace {

constexpr const char* kCouldNotRead = "Could not read StructuredGrid2D";

void ReportUnreadable(const std::string& why) {
    VQMessageCenter::addMessageLongVersion(kCouldNotRead, "Could not read the 2D structured grid.  " + why);
}

// Reads one coordinate array, or reports the reason and returns null, so callers need no message
// of their own.
std::shared_ptr<VQFloatArrayContainer> ReadCoordinates(VQDataStorage& storage, const std::string& name) {
    auto a = storage.readFloatArray(name);
    if (!a) {
        ReportUnreadable("Could not read \"" + name + "\"");
        return nullptr;
    }
    if (a->floatArray().o() > 1) {
        ReportUnreadable("\"" + name + "\" has to be a one- or two-dimensional array.");
        return nullptr;
    }
    return a;
}

}  // namespace

void VQContainerStructuredGrid2D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    const StructuredGrid2D& g = *grid_;
    storage.writeFloatArray(*VQFloatArrayContainer::createArrayWithConstObject(g.X()), name + "_X");
    storage.writeFloatArray(*VQFloatArrayContainer::createArrayWithConstObject(g.Y()), name + "_Y");
    // Without a domain an empty array is still written under the base name: descriptionForInFile
    // needs the entry to exist, and the reader takes an empty one as no domain.
    const IntArray intervals = g.HasDomain() ? CreateDomainFromMask(g.mask()).intervals() : IntArray();
    storage.writeIntArray(*VQIntArrayContainer::createArrayWithConstObject(intervals), name);
    // A box the region cannot hold (a negative step, a NaN bound) is left
    // out; the reader then computes it from the coordinates.
    const Box2D& b = g.bbox();
    if (b.xmin <= b.xmax && b.ymin <= b.ymax)
        if (auto region = VQContainerRegion2D::createWithRegion(b)) region->saveIntoFile(storage, name + "_bbox2D");
    if (g.nonFinite())
        storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayWithConstObject(DoubleArray()),
                                 name + "_nonfinite");
}

VQContainerStructuredGrid2D::Ptr VQContainerStructuredGrid2D::readStructuredGrid2D(VQDataStorage& storage,
                                                                                 const std::string& name) {
    // Resolved once, so that all the suffixed entries below are looked up under the same target
    // name.
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    const auto xs = ReadCoordinates(storage, resolved + "_X");
    if (!xs) return nullptr;
    const auto ys = ReadCoordinates(storage, resolved + "_Y");
    if (!ys) return nullptr;
    const FloatArray X = xs->floatArray(), Y = ys->floatArray();
    // Two coordinate vectors of m and n entries span m x n points, which the
    // domain mask, the marks of cropping and every per-point answer take one
    // entry each for: the product is checked in 64 bits before any of that.
    const int64_t m = X.m(), n = Y.n();
    // Dividing the limit avoids forming a product that could overflow, and n > 0 is tested first
    // so the division is defined. With n = 1000 the quotient of 2^28 is 268435, the largest m that
    // passes.
    if (m > 0 && n > 0 && m > kStructuredGrid2DMaximumPoints / n) {
        ReportUnreadable("The grid \"" + resolved + "\" spans too many points.");
        return nullptr;
    }

    // The box is optional. The non-finite flag is looked up only together with it, because only
    // the constructors taking a box are given the flag.
    std::shared_ptr<VQContainerRegion2D> region;
    int nonFinite = -1;
    if (storage.contains(resolved + "_bbox2D"))
        region = std::dynamic_pointer_cast<VQContainerRegion2D>(
            VQContainerRegion2D::readRegion2D(storage, resolved + "_bbox2D"));
    if (region && storage.contains(resolved + "_nonfinite"))
        if (const auto flag = storage.readNumber(resolved + "_nonfinite")) nonFinite = static_cast<int>(flag->int64Value());

    CharacterArray mask;
    // A missing or empty interval entry is no error; the grid is then read without a domain.
    if (const auto stored = storage.readIntArray(resolved); stored && stored->intArray().NotEmpty()) {
        const MeshDomain domain = MeshDomain::CreateFromIntervals(stored->intArray(), m, n, 1);
        // Intervals were stored but give no point on an m x n grid. The read fails as a whole, so
        // the grid does not come back with its mask silently dropped.
        if (domain.numberOfPoints() == 0) {
            ReportUnreadable("The domain intervals of \"" + resolved + "\" do not fit the grid.");
            return nullptr;
        }
        mask = Mask(domain);
    }
    StructuredGrid2D grid;
    if (mask.NotEmpty())
        grid = region ? StructuredGrid2D(X, Y, mask, region->box(), nonFinite) : StructuredGrid2D(X, Y, mask);
    else
        grid = region ? StructuredGrid2D(X, Y, region->box(), nonFinite) : StructuredGrid2D(X, Y);
    Ptr container = createWithObject(grid);
    // The base class entries are read last, since they are loaded into the finished container
    // object.
    container->readFromFile(storage, resolved);
    return container;
}

void VQContainerStructuredGrid2D::registerReader() {
    // The registry deals in VQContainer pointers, hence the conversion; a failed read stays a null
    // pointer.
    VQDataStorage::registerContainerReader("StructuredGrid2D", [](VQDataStorage& storage, const std::string& name) {
        return std::shared_ptr<VQContainer>(readStructuredGrid2D(storage, name));
    });
}

std::string VQContainerStructuredGrid2D::descriptionForInFile(const std::string& name, VQDataStorage& storage) {
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    int64_t xm = 0, xn = 0, xo = 0, ym = 0, yn = 0, yo = 0, dm = 0, dn = 0, d_o = 0;
    // Asks for sizes only, so no coordinates are loaded. All three entries must be present,
    // including the interval entry that saveIntoFile writes for grids without a domain.
    if (!storage.getSizeOfVariable(resolved + "_X", xm, xn, xo) || !storage.getSizeOfVariable(resolved + "_Y", ym, yn, yo) ||
        !storage.getSizeOfVariable(resolved, dm, dn, d_o))
        return "Empty";
    // Takes m and n from the same places as the reader. X of 3 x 1, Y of 1 x 4 and intervals of 2
    // x 5 give "3 x 4 (+domain)".
    if (xm * yn == 0) return "Empty";
    const std::string size = std::to_string(static_cast<int32_t>(xm)) + " x " + std::to_string(static_cast<int32_t>(yn));
    return dm != 0 && dn != 0 && d_o != 0 ? size + " (+domain)" : size;
}
