// Opens arbitrary bytes as a binary data file and reads every entry as a
// structured mesh, a triangle grid and a triangle mesh, then walks what was
// read: descriptions, ranges, contours, crops, outline, neighbours, point
// search, resampling onto a small grid and the stored form written back into
// a storage in memory.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/Mesh2DGrid/VQContainerMesh2DGrid.h"
#include "shared/Variables/2D/StructuredMesh2D/VQContainerStructuredMesh2D.h"
#include "shared/Variables/2D/TriangularGrid2D/VQContainerTriangularGrid2D.h"
#include "shared/Variables/2D/TriangularMesh2D/VQContainerTriangularMesh2D.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"

namespace {

// Walking every point or triangle is kept to what a test machine does quickly.
constexpr int64_t kWalkLimit = 1000000;

std::string scratchPath(const char* ending) { return ambrel_fuzz::scratchPath("meshes2d_fuzz", ending); }

std::shared_ptr<VQContainerRegion2D> halfOf(const VQBoundingBox2D& b) {
    if (b.isEmpty) return nullptr;
    return VQContainerRegion2D::createWithRegion(CreateBox2D(b.xmin, 0.5 * (b.xmin + b.xmax), b.ymin, b.ymax));
}

void walk(const VQContainerStructuredMesh2D& mesh, VQDataStorage& out) {
    mesh.description();
    mesh.saveIntoFile(out, "structured");
    if (int64_t(mesh.m()) * int64_t(mesh.n()) > kWalkLimit) return;
    const VQBoundingRange r = mesh.valueRange();
    const double level = r.isEmpty || !std::isfinite(r.minR + r.maxR) ? 0 : 0.5 * (r.minR + r.maxR);
    mesh.contourAtEdgeType(level, 1);
    mesh.cubicContourAt(level);
    mesh.domainCroppingPath();
    if (auto half = halfOf(mesh.boundingBox2D())) {
        mesh.cropWith2D(half);
        mesh.cropOutside2D(half);
    }
    const VQBoundingBox2D b = mesh.boundingBox2D();
    if (!b.isEmpty && b.xmax > b.xmin && b.ymax > b.ymin)
        mesh.sampleAtGridOriginDxDyMN({b.xmin, b.ymin}, (b.xmax - b.xmin) / 7, (b.ymax - b.ymin) / 5, 8, 6);
}

void walk(const VQContainerTriangularGrid2D& grid, VQDataStorage& out) {
    grid.description();
    grid.saveIntoFile(out, "grid");
    if (grid.numberOfTriangles() > kWalkLimit) return;
    const VQTriangularGrid2D g = grid.triGrid();
    g.FindTriangleContainingPoint({0.5, 0.5}, 0, g.NextTriangles());
    grid.domainCroppingPath();
    grid.wireFrame();
    if (auto half = halfOf(grid.boundingBox2D())) grid.cropWith2D(half);
}

void walk(const VQContainerTriangularMesh2D& mesh, VQDataStorage& out) {
    mesh.description();
    mesh.valueRange();
    mesh.saveIntoFile(out, "mesh");
    if (mesh.meshReference().grid().NumberOfTriangles() > kWalkLimit) return;
    mesh.contourAt(0.5 * (mesh.meshReference().Minimum() + mesh.meshReference().Maximum()));
    if (auto half = halfOf(mesh.boundingBox2D())) mesh.cropOutside2D(half);
    const VQBoundingBox2D b = mesh.boundingBox2D();
    if (!b.isEmpty && b.xmax > b.xmin && b.ymax > b.ymin)
        mesh.sampleAtGridOriginDxDyMN({b.xmin, b.ymin}, (b.xmax - b.xmin) / 7, (b.ymax - b.ymin) / 5, 8, 6);
}

// The stored form goes to a storage in memory: the binary writer itself is
// qxbin_fuzz's, and three synced files per input cost a large share of the time.
template <class Container>
void walkCopy(const Container& c) {
    VQMemoryStorage out;
    walk(c, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VQMessageCenter::resetForTesting();
    const std::string path = scratchPath(".qxbin");
    ambrel_fuzz::writeBytes(path, data, size);
    if (auto file = VQDataFile::openFileName(path)) {
        for (const std::string& name : file->variablesNames()) {
            VQContainerTriangularGrid2D::descriptionForInFile(name, *file);
            if (auto mesh = VQContainerStructuredMesh2D::readStructuredMesh2D(*file, name))
                walkCopy(*mesh);
            if (auto grid = VQContainerTriangularGrid2D::readTriangularGrid2D(*file, name))
                walkCopy(*grid);
            if (auto mesh = VQContainerTriangularMesh2D::readTriangularMesh2D(*file, name))
                walkCopy(*mesh);
        }
        file->closeFile();
    }
    std::remove(path.c_str());
    // Each posted message queues a display update on the main loop, which
    // holds the message centre's memory; left queued, every input ends with
    // more allocations than frees and libFuzzer reruns it under the leak checker.
    platform::RunLoop::main().drain();
    VQMessageCenter::resetForTesting();
    return 0;
}
