// The data-file entries of a structured mesh under a base name N: N_V (the
// values), N_vrange (the value range), N_nonfiniteV (a marker when a grid
// coordinate is not finite), the container's parameters and the grid's own
// entries under N. The older layout keeps the values under N and the grid
// under N_g.
#include "shared/Support/DataStorage/VQDataStorageSharedReadWrite.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Variables/1D/Range/VQContainerRange.h"
#include "shared/Variables/2D/StructuredGrid2D/VQContainerStructuredGrid2D.h"
#include "shared/Variables/2D/StructuredMesh2D/VQContainerStructuredMesh2D.h"

void VQContainerStructuredMesh2D::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    saveIntoFileWithInfo(storage, name, nullptr);
}

// With info given, the grid is handed over to it instead of being written directly; the reader
// mirrors this by asking its own info for the grid under the same name.
void VQContainerStructuredMesh2D::saveIntoFileWithInfo(VQDataStorage& storage, const std::string& name,
                                                      VQDataStorageSharedReadWrite* info) const {
    // The suffix is needed because the plain name belongs to the grid's entries.
    storage.writeFloatArray(*VQFloatArrayContainer::createArrayWithConstObject(mesh_->values()), name + "_V");
    // When no range container can be made the entry is left out, and the reader then recomputes
    // the range from the values.
    if (const auto range = VQContainerRange::createWithBoundingRange(valueRange()))
        range->saveIntoFile(storage, name + "_vrange");
    if (mesh_->grid().nonFinite())
        storage.writeDoubleArray(*VQDoubleArrayContainer::createArrayWithConstObject(DoubleArray()),
                                 name + "_nonfiniteV");
    // The qualified call is essential: an unqualified saveIntoFile would come back to this method
    // and recurse without end.
    VQContainer::saveIntoFile(storage, name);
    const auto grid = VQContainerStructuredGrid2D::createWithObject(mesh_->grid());
    if (info)
        info->save(std::shared_ptr<VQContainer>(grid), name);
    else
        grid->saveIntoFile(storage, name);
}

VQContainerStructuredMesh2D::Ptr VQContainerStructuredMesh2D::readStructuredMesh2D(VQDataStorage& storage,
                                                                                 const std::string& name,
                                                                                 VQDataStorageSharedReadWrite* info) {
    std::shared_ptr<VQContainerStructuredGrid2D> grid;
    std::shared_ptr<VQFloatArrayContainer> values;
    // The presence of the _g entry alone selects the older layout, in which info is not consulted.
    if (storage.contains(name + "_g")) {
        values = storage.readFloatArray(name);
        if (values) grid = VQContainerStructuredGrid2D::readStructuredGrid2D(storage, name + "_g");
    } else {
        // An object of another type fails the cast and leaves grid null, which ends the read
        // below.
        grid = info ? std::dynamic_pointer_cast<VQContainerStructuredGrid2D>(
                          VQAsContainer(info->readType("StructuredGrid2D", name)))
                    : VQContainerStructuredGrid2D::readStructuredGrid2D(storage, name);
        if (grid) values = storage.readFloatArray(name + "_V");
    }
    // A missing part gives null without a message; only mismatched sizes post one.
    if (!grid || !values) return nullptr;
    const StructuredGrid2D g = grid->grid();
    const FloatArray v = values->floatArray();
    // Checked here because the mesh constructor would answer a mismatch with an empty mesh rather
    // than a failure. It is also stricter, as the third extent must be exactly 1.
    if (v.m() != g.m() || v.n() != g.n() || v.o() != 1) {
        VQMessageCenter::addMessage("Illegal format for a structured mesh.");
        return nullptr;
    }
    std::shared_ptr<VQContainerRange> range;
    if (storage.contains(name + "_vrange"))
        range = std::dynamic_pointer_cast<VQContainerRange>(VQContainerRange::readRange(storage, name + "_vrange"));
    Ptr container;
    if (range) {
        // Without a marker entry the code stays -1, and the constructor looks for non-finite
        // values itself.
        int code = -1;
        if (storage.contains(name + "_nonfiniteV"))
            if (const auto flag = storage.readNumber(name + "_nonfiniteV")) code = static_cast<int>(flag->int64Value());
        // An empty stored range becomes the empty bounding range, and its limits are not read.
        const VQBoundingRange r = range->isEmpty() ? VQBoundingRangeCreateEmpty()
                                                   : VQBoundingRange{range->minV(), range->maxV(), false, true};
        container = createWithObject(StructuredMesh2D(g, v, r, code));
    } else {
        // Without a stored range, the constructor scans the values for both range and flag.
        container = createWithObject(StructuredMesh2D(g, v));
    }
    // Comes last because the parameters, stored under the plain name, are read into the finished
    // container.
    container->readFromFile(storage, name);
    return container;
}

// The lambda passes no info, and it widens the result to the base container type that the registry
// expects.
void VQContainerStructuredMesh2D::registerReader() {
    VQDataStorage::registerContainerReader("StructuredMesh2D", [](VQDataStorage& storage, const std::string& name) {
        return std::shared_ptr<VQContainer>(readStructuredMesh2D(storage, name));
    });
}

// The text comes from the grid entries under the same name; nothing about the values is added
// here.
std::string VQContainerStructuredMesh2D::descriptionForInFile(const std::string& name, VQDataStorage& storage) {
    return VQContainerStructuredGrid2D::descriptionForInFile(name, storage);
}
