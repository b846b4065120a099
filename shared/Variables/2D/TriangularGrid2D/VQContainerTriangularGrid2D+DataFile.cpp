// The data-file entries of a triangle grid.
#include <cstring>
#include <new>

#include "shared/Support/DataStorage/VQDataStorageSharedReadWrite.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/TriangularGrid2D/VQContainerTriangularGrid2D.h"

namespace {

// Title for the messages about malformed entries when reading; a failed save uses a title of its
// own.
constexpr const char* kFormatError = "Format error for 2D Triangular Grid";

void FormatError(const std::string& text) { VQMessageCenter::addMessageLongVersion(kFormatError, text); }

void WriteInts(VQDataStorage& storage, const IntArray& a, const std::string& name) {
    storage.writeIntArray(*VQIntArrayContainer::createArrayWithConstObject(a), name);
}

void WriteDoubles(VQDataStorage& storage, const DoubleArray& a, const std::string& name) {
    storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayWithConstObject(a), name);
}

// The points as 2 x P; empty when the array cannot be had.
DoubleArray PointArray(const VQTriangularGrid2D& grid) {
    const long P = grid.NumberOfPoints();
    try {
        MutableDoubleArray a(2, P, 1);
        // An array of another length than requested is treated like a failed allocation, so the
        // copy below cannot run past its end.
        if (a.Length() != 2 * P) return DoubleArray();
        // Copies the records as raw doubles, which requires _Point2D to be exactly two doubles, x
        // then y. Column j of the array is then point j. With no points the copy is skipped.
        if (P > 0) std::memcpy(a.Pointer(), grid.points().Pointer(), sizeof(_Point2D) * static_cast<size_t>(P));
        return a;
    } catch (const std::bad_alloc&) {
        return DoubleArray();
    }
}

}  // namespace

void VQContainerTriangularGrid2D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    // No sharing store, so the entries are written directly; the success flag is dropped because
    // this override returns nothing.
    saveIntoFileWithInfo(storage, name, nullptr);
}

bool VQContainerTriangularGrid2D::saveIntoFileWithInfo(VQDataStorage& storage, const std::string& name,
                                                       VQDataStorageSharedReadWrite* info) const {
    // With a sharing store the whole save is left to it, and none of the entries below are written
    // here. The container must be owned by a shared_ptr for shared_from_this.
    if (info) return info->save(std::const_pointer_cast<VQContainer>(shared_from_this()), name);
    VQContainer::saveIntoFile(storage, name);
    const VQTriangularGrid2D& g = *grid_;
    const DoubleArray points = PointArray(g);
    // PointArray gives an empty array both for a grid without points and for lack of memory; the
    // point count tells the two apart.
    if (g.NumberOfPoints() > 0 && points.IsEmpty()) {
        // Without its points the grid cannot be read back: say so instead of
        // leaving a file that looks saved.
        VQMessageCenter::addMessageLongVersion("Could not save 2D Triangular Grid",
                                               "There is not enough memory to write the points of \"" + name + "\".");
        return false;
    }
    WriteDoubles(storage, points, name + "_pts");
    // The boundary path, like the other optional parts, gets an entry only when the grid has it.
    // The reader takes a missing boundary or point-number entry as absent, not as an error.
    if (g.DomainPathDefinied()) WriteDoubles(storage, MatlabFormat(g.DomainPath()), name + "_bdry");
    if (g.NextTrianglesDefined()) WriteInts(storage, g.NextTriangles(), name + "_next");
    if (g.HasPointNumbers()) WriteInts(storage, g.PointNumbers(), name + "_ptno");
    if (auto region = VQContainerRegion2D::createWithRegion(g.boundingBox()))
        region->saveIntoFile(storage, name + "_bbox2D");
    // A marker without content: the reader asks only whether the name exists.
    if (g.hasNonFinite()) WriteDoubles(storage, DoubleArray(), name + "_nonfinite");
    // The connections go under the plain name, which is where the reader starts; the other entries
    // are found by adding a suffix to it.
    WriteInts(storage, g.connections(), name);
    return true;
}

VQContainerTriangularGrid2D::Ptr VQContainerTriangularGrid2D::readTriangularGrid2D(VQDataStorage& storage,
                                                                                 const std::string& name,
                                                                                 VQDataStorageSharedReadWrite* info) {
    // A variable of another type fails the cast and gives null here, whereas the direct path below
    // answers an empty container on failure.
    if (info)
        return std::dynamic_pointer_cast<VQContainerTriangularGrid2D>(
            VQAsContainer(info->readType("TriangularGrid2D", name)));
    // All suffixes are added to the resolved name. The points and the boundary are resolved once
    // more, so either can itself redirect to another entry.
    const std::string R = storage.resolveNameAllowingRedirection(name);
    const auto stored = storage.contains(R) ? storage.readIntArray(R) : nullptr;
    // A missing or empty variable is an empty grid and raises no message; messages are kept for
    // entries that are present but malformed.
    if (!stored || stored->intArray().IsEmpty()) return createEmpty();
    const IntArray connections = stored->intArray();
    // One column of three point indices per triangle, so 200 triangles are stored as 3 x 200.
    if (connections.m() != 3 || connections.o() != 1) {
        FormatError("The connection array \"" + R + "\" Needs to have the size 3xM");
        return createEmpty();
    }
    const std::string ptsName = storage.resolveNameAllowingRedirection(R + "_pts");
    if (!storage.contains(ptsName)) {
        FormatError("The points for \"" + R + "\" need to be saved as \"" + R + "_pts\"");
        return createEmpty();
    }
    const auto pts = storage.readDoubleArray(ptsName);
    if (!pts) return createEmpty();
    const DoubleArray P = pts->doubleArray();
    // One column per point, x then y, as PointArray writes it. The raw copy below depends on this
    // shape.
    if (P.m() != 2 || P.o() != 1) {
        FormatError("The point array \"" + ptsName + "\" needs to be a 2xN array");
        return createEmpty();
    }
    ArrayOf<_Point2D> points(P.n());
    if (P.n() > 0) std::memcpy(points.Pointer(), P.Pointer(), sizeof(_Point2D) * static_cast<size_t>(P.n()));

    std::shared_ptr<VQContainerRegion2D> region;
    if (storage.contains(R + "_bbox2D"))
        region = std::dynamic_pointer_cast<VQContainerRegion2D>(VQContainerRegion2D::readRegion2D(storage, R + "_bbox2D"));
    // The stored box is used only together with the non-finite marker. Without the marker, or when
    // the region cannot be read, the grid is built from the points and connections alone.
    VQTriangularGrid2D grid = region && storage.contains(R + "_nonfinite")
                                  ? VQTriangularGrid2D(points, connections, region->box(), true)
                                  : VQTriangularGrid2D(points, connections);
    // The connections were not empty, so a grid without triangles means the constructor did not
    // accept the data.
    if (grid.NumberOfTriangles() == 0) {
        FormatError("Could not construct a grid from the variable \"" + R + "\"");
        return createEmpty();
    }
    const std::string bdryName = storage.resolveNameAllowingRedirection(R + "_bdry");
    // A boundary that is present but unreadable is reported, yet the grid is kept without it;
    // unreadable point numbers are handled the same way.
    if (storage.contains(bdryName)) {
        const auto path = std::dynamic_pointer_cast<VQContainerPath2D>(VQContainerPath2D::readPath2D(storage, bdryName));
        if (path)
            grid.SetDomainPath(path->path2D());
        else
            FormatError("Could not read the boundary path \"" + bdryName + "\"");
    }
    if (storage.contains(R + "_ptno")) {
        if (const auto numbers = storage.readIntArray(R + "_ptno"))
            grid.SetPointNumbers(numbers->intArray());
        else
            FormatError("Could not read the point numbers \"" + R + "_ptno\"");
    }
    // Created only after the optional parts are set, because the container is built from the grid
    // as it stands here.
    Ptr container = createWithObject(grid);
    container->readFromFile(storage, R);
    return container;
}

void VQContainerTriangularGrid2D::registerReader() {
    // The lambda adapts the reader to the two-argument form expected by the registry, leaving out
    // the sharing store.
    VQDataStorage::registerContainerReader("TriangularGrid2D", [](VQDataStorage& storage, const std::string& name) {
        return std::shared_ptr<VQContainer>(readTriangularGrid2D(storage, name));
    });
}

// Queries only the array sizes and does not read the arrays. The column counts are the numbers of
// triangles and points, so 3 x 200 connections with 2 x 120 points give "200 Triangles, 120
// vertices".
std::string VQContainerTriangularGrid2D::descriptionForInFile(const std::string& name, VQDataStorage& storage) {
    const std::string R = storage.resolveNameAllowingRedirection(name);
    if (!storage.contains(R)) return "Empty";
    int64_t cm = 0, cn = 0, co = 0, pm = 0, pn = 0, po = 0;
    if (!storage.contains(R + "_pts") || !storage.getSizeOfVariable(R, cm, cn, co) ||
        !storage.getSizeOfVariable(R + "_pts", pm, pn, po))
        return "Invalid";
    return std::to_string(static_cast<int32_t>(cn)) + " Triangles, " + std::to_string(static_cast<int32_t>(pn)) +
           " vertices";
}
