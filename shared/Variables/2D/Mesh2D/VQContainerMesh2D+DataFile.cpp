// The entries of a stored mesh: N (values), N_dom and N_dom_dim (domain
// intervals and grid size; the older N_int and N_int_dim, or a byte mask
// without a size entry, are read too) and N_loc (xzero, yzero, dx, dy; six
// values with the third and sixth skipped are read too).
#include <cmath>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/VQContainerTextForm.h"

namespace {

// The defaults describe a unit grid at the origin, which is what a stored mesh without a usable
// location entry gets. The flag read becomes true only when an entry of valid length was found, so
// that readMesh2D can tell stored steps from these defaults.
struct Location {
    double xzero = 0, yzero = 0, dx = 1, dy = 1;
    bool read = false;
};

// The location entry; reportLength names a bad length.
Location readLocation(VQDataStorage& storage, const std::string& resolved, bool reportLength) {
    // A missing entry returns the defaults without a message, because a mesh may be stored without
    // one. Only an entry of the wrong length is reported, and even then the defaults are returned
    // and reading goes on.
    Location loc;
    const std::string name = storage.resolveNameAllowingRedirection(resolved + "_loc");
    const auto entry = storage.readDoubleArray(name);
    if (!entry) return loc;
    const DoubleArray v = entry->doubleArray();
    if (v.Length() == 4 || v.Length() == 6) {
        // With six values the steps sit at indices 3 and 4, with four at 2 and 3. For example {0,
        // 1, 9, 0.5, 0.25, 9} gives the origin (0,1), dx = 0.5 and dy = 0.25, and both nines are
        // ignored.
        const bool six = v.Length() == 6;
        loc = {v(0), v(1), v(six ? 3 : 2), v(six ? 4 : 3), true};
    } else if (reportLength) {
        VQMessageCenter::addMessage("\"" + name + "\" has to be a valid location array.");
    }
    return loc;
}

enum class DomainRead { None, Read, Failed };

// The domain entry of the stored mesh, when there is one.
DomainRead readDomain(VQDataStorage& storage, const std::string& resolved, MeshDomain& domain) {
    std::string entry;
    // The newer suffix is tried first, so it wins when both entries exist. The resolved name is
    // kept, because the size entry is looked up by appending "_dim" to that name and not to the
    // unresolved one.
    for (const char* suffix : {"_dom", "_int"}) {
        const std::string name = storage.resolveNameAllowingRedirection(resolved + suffix);
        if (storage.contains(name)) {
            entry = name;
            break;
        }
    }
    if (entry.empty()) return DomainRead::None;
    // The size entry decides how the domain entry is understood. With it the entry is a list of
    // intervals, without it the entry has to be a byte mask, which carries its own dimensions.
    // When neither reading works the state is Failed, which is different from None: a mesh with a
    // broken domain must not pass for an unrestricted one.
    const auto dimensions = storage.readIntArray(entry + "_dim");
    if (!dimensions) {
        const auto mask = storage.readCharacterArray(entry);
        if (!mask) {
            VQMessageCenter::addMessage("The domain was corrupted (name_dom has to exist).");
            return DomainRead::Failed;
        }
        domain = MeshDomain::CreateFromMask(mask->characterArray());
        return DomainRead::Read;
    }
    const auto intervals = storage.readIntArray(entry);
    if (!intervals) {
        VQMessageCenter::addMessage("The domain was corrupted (name_dom has to exist).");
        return DomainRead::Failed;
    }
    const IntArray size = dimensions->intArray();
    // The intervals alone do not tell the size of the grid, so exactly two numbers, m and n, are
    // required before they are used.
    if (size.Length() != 2) {
        VQMessageCenter::addMessage("Read Mesh2D - The size information array is incorrect.");
        return DomainRead::Failed;
    }
    domain = MeshDomain::CreateFromIntervals(intervals->intArray(), size(0), size(1), 1);
    return DomainRead::Read;
}

// Chooses the form of the container from the shape of the stored values. Without a domain they
// become a plain mesh. With a 4 by 3 domain of 5 points, a 4 by 3 array becomes a masked mesh, an
// array of length 5 becomes a band, and any other size is a format error that returns nullptr.
template <class Array>
VQContainerMesh2D::Ptr fieldOf(const Array& values, DomainRead state, const MeshDomain& domain, const Location& loc) {
    const VQMesh2DGrid grid(loc.xzero, loc.yzero, loc.dx, loc.dy);
    if (state == DomainRead::None) return VQContainerMesh2D::createWithMesh2DObject(Mesh2D(grid, values));
    // This test comes before the length test, so an array with the full grid's shape stays a
    // masked mesh even when the domain covers every node and the lengths agree as well.
    if (values.m() == domain.m() && values.n() == domain.n() && values.o() <= 1) {
        const VQMesh2DGrid masked = SetMask(ChangeSize(grid, values.m(), values.n()), Mask(domain));
        return VQContainerMesh2D::createWithMesh2DObject(Mesh2D(masked, values));
    }
    if (values.Length() == domain.numberOfPoints()) {
        Mesh2DBand band(values, domain);
        band.SetGrid(loc.xzero, loc.yzero, loc.dx, loc.dy);
        return VQContainerMesh2D::createWithMesh2DBandObject(band);
    }
    VQMessageCenter::addMessage("Format error for mesh.  Domain has more points than array.");
    return nullptr;
}

}  // namespace

// Writes the entries that readMesh2D reads back. The values go under the plain name in their own
// precision, a domain is added only when there are intervals, and the location is always written.
void VQContainerMesh2D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    IntArray intervals;
    if (band_) {
        intervals = band_->domain().intervals();
        if (band_->DoublePrecision())
            storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayWithConstObject(band_->GetDoubleArray()),
                                     name);
        else
            storage.writeFloatArray(*VQFloatArrayContainer::createArrayWithConstObject(band_->GetFloatArray()), name);
    } else if (mesh_) {
        // For an unrestricted mesh the intervals stay empty, so no domain entry is written below
        // and the reader gets DomainRead::None.
        if (mesh_->grid().domainIsDefined()) intervals = mesh_->GetDomain().intervals();
        if (mesh_->DoublePrecision())
            storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayWithConstObject(mesh_->GetDoubleArray()),
                                     name);
        else
            storage.writeFloatArray(*VQFloatArrayContainer::createArrayWithConstObject(mesh_->GetFloatArray()), name);
    } else {
        // A container that holds neither form still writes an empty array, so that the name has a
        // values entry.
        storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayWithConstObject(DoubleArray()), name);
    }
    if (intervals.NotEmpty()) {
        storage.writeIntArray(*VQIntArrayContainer::createArrayWithConstObject(intervals), name + "_dom");
        MutableIntArray size(2, 1, 1);
        size(0) = static_cast<int32_t>(m());
        size(1) = static_cast<int32_t>(n());
        storage.writeIntArray(*VQIntArrayContainer::createArrayWithConstObject(size), name + "_dom_dim");
    }
    // The order has to match the four-value form in readLocation: xzero, yzero, dx, dy.
    MutableDoubleArray location(4, 1, 1);
    location(0) = xzero();
    location(1) = yzero();
    location(2) = dx();
    location(3) = dy();
    storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayWithConstObject(location), name + "_loc");
}

// Returns nullptr only when no values array can be read under the name. Values that are there but
// do not form a mesh give a message and the empty mesh instead, so a caller can tell the two cases
// apart.
VQContainerMesh2D::Ptr VQContainerMesh2D::readMesh2D(VQDataStorage& storage, const std::string& name) {
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    // The stored precision decides which of the two pointers is filled, and fieldOf then builds
    // the mesh from that array, so floats are not widened on the way.
    const bool isDouble = storage.isADoubleArray(resolved);
    std::shared_ptr<VQDoubleArrayContainer> doubles;
    std::shared_ptr<VQFloatArrayContainer> floats;
    if (isDouble)
        doubles = storage.readDoubleArray(resolved);
    else
        floats = storage.readFloatArray(resolved);
    if (!doubles && !floats) return nullptr;
    const int64_t o = doubles ? doubles->o() : floats->o();
    if (o >= 2) {
        VQMessageCenter::addMessage("File format error for a 2D Mesh.");
        return createEmpty();
    }
    MeshDomain domain;
    const DomainRead state = readDomain(storage, resolved, domain);
    if (state == DomainRead::Failed) return createEmpty();
    Location loc = readLocation(storage, resolved, true);
    // Each step is replaced on its own: a stored dx = 0 with dy = 0.5 gives dx = 1 and keeps dy =
    // 0.5.
    if (loc.read && (loc.dx <= 0 || loc.dy <= 0)) {
        VQMessageCenter::addMessage(name + ": One of the grid sizes (dx or dy) is <=0.0, changing to 1.0");
        if (loc.dx <= 0) loc.dx = 1.0;
        if (loc.dy <= 0) loc.dy = 1.0;
    }
    Ptr result = doubles ? fieldOf(doubles->doubleArray(), state, domain, loc)
                         : fieldOf(floats->floatArray(), state, domain, loc);
    if (!result) return createEmpty();
    result->readFromFile(storage, resolved);
    return result;
}

void VQContainerMesh2D::registerReader() {
    VQDataStorage::registerContainerReader("Mesh2D", [](VQDataStorage& storage, const std::string& name) {
        return std::shared_ptr<VQContainer>(readMesh2D(storage, name));
    });
}

// Builds the text from the size and the location entry alone, so the values need not be loaded to
// list a variable.
std::string VQContainerMesh2D::descriptionForInFile(const std::string& name, VQDataStorage& storage) {
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    int64_t m = 0, n = 0, o = 0;
    if (!storage.getSizeOfVariable(resolved, m, n, o)) return "Empty";
    // A bad length is not reported here, since a mere listing should not raise messages. The steps
    // are then corrected silently by the same rule as in readMesh2D, so the text shows the steps
    // the loaded mesh would have.
    Location loc = readLocation(storage, resolved, false);
    if (loc.dx <= 0) loc.dx = 1.0;
    if (loc.dy <= 0) loc.dy = 1.0;
    const std::string size =
        "(" + std::to_string(static_cast<int32_t>(m)) + "," + std::to_string(static_cast<int32_t>(n)) + ")";
    const std::string origin = "(" + VQTextG(loc.xzero) + "," + VQTextG(loc.yzero) + ")";
    if (!(loc.dx == loc.dy))
        return "S=" + size + ", (dx,dy)=(" + VQTextG(loc.dx) + "," + VQTextG(loc.dy) + "), O=" + origin + ".";
    // N is 0 or 1 when the step is better shown as a decimal. When dx = 0.25 gives N = 4 the text
    // reads "h = 1/4", while a step of 1 reads "h = 1" and not "h = 1/1".
    const int32_t N = ReciprocalOfStep(loc.dx);
    if (N != 0 && N != 1) return "S = " + size + ", h = 1/" + std::to_string(N) + ", O = " + origin;
    return "S = " + size + ", h = " + VQTextG(loc.dx) + ", O = " + origin;
}
