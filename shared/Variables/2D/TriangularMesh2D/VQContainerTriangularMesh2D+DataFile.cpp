// The data-file entries of a triangle mesh: N_V and the grid under N, or the
// older values under N and grid under N_gr.
#include "shared/Support/DataStorage/VQDataStorageSharedReadWrite.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/TriangularGrid2D/VQContainerTriangularGrid2D.h"
#include "shared/Variables/2D/TriangularMesh2D/VQContainerTriangularMesh2D.h"

namespace {

// The readers below share this one message title, so the text passed in has to name the entry at
// fault.
void FormatError(const std::string& text) {
    VQMessageCenter::addMessageLongVersion("Format error for 2D Triangular Mesh", text);
}

}  // namespace

void VQContainerTriangularMesh2D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    saveIntoFileWithInfo(storage, name, nullptr);
}

// The base class writes its part first, then the values go under N_V and the grid writes its
// entries under the plain name. The returned flag is the grid's answer alone.
bool VQContainerTriangularMesh2D::saveIntoFileWithInfo(VQDataStorage& storage, const std::string& name,
                                                       VQDataStorageSharedReadWrite* info) const {
    VQContainer::saveIntoFile(storage, name);
    storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayWithConstObject(mesh_->values()), name + "_V");
    return grid()->saveIntoFileWithInfo(storage, name, info);
}

VQContainerTriangularMesh2D::Ptr VQContainerTriangularMesh2D::readTriangularMesh2D(VQDataStorage& storage,
                                                                                 const std::string& name,
                                                                                 VQDataStorageSharedReadWrite* info) {
    std::shared_ptr<VQContainerTriangularGrid2D> grid;
    DoubleArray values;
    // N_V decides the form and is tested first: when it exists, N_gr is not looked at and N
    // belongs to the grid. Only without it can N hold the values.
    if (storage.contains(name + "_V")) {
        const auto stored = storage.readDoubleArray(name + "_V");
        // When nothing can be read, values stays a default array and the size checks below decide
        // the outcome.
        if (stored) values = stored->doubleArray();
        // The name is resolved first, so a grid entry that redirects to another name is read from
        // there. N_V is read under the unresolved name.
        grid = VQContainerTriangularGrid2D::readTriangularGrid2D(storage, storage.resolveNameAllowingRedirection(name),
                                                                 info);
        if (!grid) return nullptr;
    } else if (storage.contains(name + "_gr")) {
        grid = VQContainerTriangularGrid2D::readTriangularGrid2D(storage, name + "_gr");
        if (!grid) return nullptr;
        if (storage.contains(name))
            if (const auto stored = storage.readDoubleArray(name)) values = stored->doubleArray();
    } else {
        FormatError("Need to save the value array as \"" + name + "_V\"");
        return createEmpty();
    }
    const long P = grid->gridReference().NumberOfPoints();
    // These checks are stricter than the mesh constructor, which compares total lengths only. For
    // six points a 2x3 array has length 6 and would pass there, but its m of 2 stops it here.
    if (values.m() != P) {
        FormatError("The value array \"" + name + "_V\" needs to have the same number of points as the grid (" +
                    std::to_string(P) + ").");
        return createEmpty();
    }
    // Catches an array with the right first dimension but extra columns or layers, such as 6x2 for
    // six points.
    if (values.n() != 1 || values.o() != 1) {
        FormatError("The value array \"" + name + "_V\" needs to have the size Nx1");
        return createEmpty();
    }
    Ptr container = createWithObject(VQTriangularMesh2D(grid->gridReference(), values));
    // The inherited reader needs the finished container, so it runs last; the early returns above
    // skip it.
    container->readFromFile(storage, name);
    return container;
}

void VQContainerTriangularMesh2D::registerReader() {
    VQDataStorage::registerContainerReader("TriangularMesh2D", [](VQDataStorage& storage, const std::string& name) {
        // Read without shared-storage info. A null result stays null through the conversion to the
        // base pointer.
        return std::shared_ptr<VQContainer>(readTriangularMesh2D(storage, name));
    });
}

std::string VQContainerTriangularMesh2D::descriptionForInFile(const std::string& name, VQDataStorage& storage) {
    return VQContainerTriangularGrid2D::descriptionForInFile(name, storage);
}
