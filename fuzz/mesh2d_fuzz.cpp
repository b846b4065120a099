// Opens arbitrary bytes as a binary data file and reads every entry as a
// mesh container and as a grid container (the values, the domain in its
// current and older forms, the location, the size entry), then asks what
// was read for the answers that walk it: descriptions, ranges, norms, the
// integral, coordinates, compaction, transposition, slices, resampling onto
// a small grid, point values and the stored form written back. Every entry
// is also read as a structured grid (coordinates, domain intervals, box and
// non-finite marker) and walked: outline, wire frame, cropping, cell search
// and the stored form.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzMessages.h"
#include "fuzz/FuzzScratch.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "shared/Variables/2D/Mesh2D/VQContainerMesh2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "shared/Variables/2D/StructuredGrid2D/VQContainerStructuredGrid2D.h"

namespace {

std::string scratchPath(const char* ending) {
    return ambrel_fuzz::privateScratchPath("mesh2d_fuzz", ("input" + std::string(ending)).c_str());
}

void walkMesh(const VQContainerMesh2D& mesh, VQDataStorage& out) {
    mesh.description();
    mesh.valueRange();
    mesh.boundingBox2D();
    mesh.memoryUsed();
    mesh.totalNumberOfPoints();
    mesh.theIntervals();
    mesh.infinityNorm();
    mesh.twoNormAveraged();
    mesh.integrate();
    mesh.compact();
    // The whole-grid answers of a band allocate one byte or value per grid
    // node; the fuzzer keeps to grids a test machine can hold.
    if (mesh.m() * mesh.n() <= uint64_t(kMesh2DBandFullMeshLimit)) {
        mesh.mask();
        mesh.grid();
        mesh.xCoordinates();
        mesh.transpose();
        mesh.sliceFixX(mesh.xzero() + mesh.dx() * 0.5);
        mesh.sliceFixY(mesh.yzero());
        mesh.removeValuesOutsideIntervalTo(-1, 1);
        mesh.pointValueForSnapToGridInterpolationType(
            VQContainerPoint2D::pointXY(mesh.xzero() + mesh.dx(), mesh.yzero() + mesh.dy()), true, 1);
        mesh.interpolateOntoGridWithInterpolationType(
            VQContainerMesh2DGrid::createWithOriginStepXStepYMN({mesh.xzero(), mesh.yzero()}, mesh.dx() * 0.7,
                                                                mesh.dy() * 0.7, 5, 4),
            1);
    }
    mesh.saveIntoFile(out, "copy");
}

void walkStructuredGrid(const VQContainerStructuredGrid2D& grid, VQDataStorage& out) {
    grid.description();
    grid.boundingBox2D();
    grid.maskOutNanAndInfPoints();
    const StructuredGrid2D& g = grid.gridReference();
    grid.saveIntoFile(out, "grid");
    // The rest walks every point; the fuzzer keeps to grids a test machine
    // handles quickly (the reader's own bound is larger).
    if (g.m() * g.n() > kMesh2DBandFullMeshLimit) return;
    grid.domainCroppingPath();
    grid.wireFrame();
    const Box2D b = g.bbox();
    const double cx = 0.5 * (b.xmin + b.xmax), cy = 0.5 * (b.ymin + b.ymax);
    if (auto half = VQContainerRegion2D::createWithRegion(CreateBox2D(b.xmin, cx, b.ymin, cy))) {
        grid.cropWith2D(half);
        grid.cropOutside2D(half);
    }
    g.FindIndexOfCell(_Point2D{cx, cy});
    grid.sparsifyStartXStrideXStartYStrideY(1, 2, 0, 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VQMessageCenter::resetForTesting();
    const std::string path = scratchPath(".qxbin");
    ambrel_fuzz::writeBytes(path, data, size);
    if (auto file = VQDataFile::openFileName(path)) {
        for (const std::string& name : file->variablesNames()) {
            VQContainerStructuredGrid2D::descriptionForInFile(name, *file);
            if (auto grid = VQContainerStructuredGrid2D::readStructuredGrid2D(*file, name)) {
                const std::string copy = scratchPath(".grid.qxbin");
                if (auto out = VQDataFile::openNewFileWithName(copy)) {
                    walkStructuredGrid(*grid, *out);
                    out->closeFile();
                }
                std::remove(copy.c_str());
            }
            VQContainerMesh2D::descriptionForInFile(name, *file);
            if (auto grid = VQContainerMesh2DGrid::readMesh2DGrid(*file, name)) {
                grid->description();
                grid->boundingBox2D();
            }
            if (auto mesh = VQContainerMesh2D::readMesh2D(*file, name)) {
                const std::string copy = scratchPath(".copy.qxbin");
                if (auto out = VQDataFile::openNewFileWithName(copy)) {
                    walkMesh(*mesh, *out);
                    out->closeFile();
                }
                std::remove(copy.c_str());
            }
        }
    }
    std::remove(path.c_str());
    ambrel_fuzz::forgetMessages();
    return 0;
}
