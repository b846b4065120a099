// Space surfaces, point collections and paths read from outside: the same
// bytes are read as the surface and point-collection text forms, as keyed
// archives of both containers, as a binary data file whose every entry goes
// to the surface, point-collection and path readers, and as the float
// values of the 3-row loop form and the 6-row segment form of a path.
//
// Properties that must hold whatever the input: no crash, no hang, no
// allocation the input does not back; every surface that comes back names
// only points it holds and has one normal per point or none; every path
// that comes back passes the connection check; the measures, wireframes,
// crops and plane cuts of what was read run on it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "platform/PropertyList/KeyedArchive.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/3D/Path3D/VQContainerPath3D.h"
#include "shared/Variables/3D/PointCollection3D/VQContainerPointCollection3D.h"
#include "shared/Variables/3D/Surface3D/Surface3DConstruction.h"
#include "shared/Variables/3D/Surface3D/Surface3DMeasures.h"
#include "shared/Variables/3D/Surface3D/Surface3DPlaneCuts.h"
#include "shared/Variables/3D/Surface3D/VQContainerSurface3D.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void walkSurface(const VQSurface3D& s, int depth = 0) {
    const long N = s.NumberOfPoints();
    for (long i = 0; i < s.Triangles().Length(); ++i) check(s.Triangles()(i) >= 0 && s.Triangles()(i) < N);
    check(s.Normals().Length() == 0 || s.Normals().Length() == N);
    if (s.NumberOfTriangles() > 20000) return;
    Area(s);
    Volume(s);
    Wireframe(s);
    SurfaceEdge(s);
    NextTriangleInformation(s);
    const Box3D& b = s.BoundingBox();
    if (!b.isEmpty && depth < 2) {
        const double mx = 0.5 * (b.xmin + b.xmax), my = 0.5 * (b.ymin + b.ymax), mz = 0.5 * (b.zmin + b.zmax);
        walkSurface(Crop(s, CreateBox3D(b.xmin, mx, b.ymin, my, mz, b.zmax)), depth + 1);
        PlaneIntersection(s, _Point3D{static_cast<float>(mx), static_cast<float>(my), static_cast<float>(mz)},
                          _Vector3D{0.3f, 0.5f, 1});
        CoordinatePlaneIntersection(s, 1, mx);
    }
}

void walkPath(const Path3D& p) {
    check(p.ConnectionsLength() == 0 || ConnectionsAndPointsAreValid(p.Connections(), p.Points()));
    p.Length();
    p.PointAtLength(0.3 * p.Length() + 1, 0);
    p.Segments();
    const Box3D& b = p.BoundingBox();
    if (!b.isEmpty) {
        Path3D cut(p);
        cut.Crop(CreateBox3D(b.xmin, 0.5 * (b.xmin + b.xmax), b.ymin, b.ymax, b.zmin, b.zmax));
        check(cut.ConnectionsLength() == 0 || ConnectionsAndPointsAreValid(cut.Connections(), cut.Points()));
    }
}

FILE* streamOf(const uint8_t* data, size_t size) {
    FILE* f = std::tmpfile();
    if (f && size) std::fwrite(data, 1, size, f);
    if (f) std::rewind(f);
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VQMessageCenter::resetForTesting();
    if (FILE* f = streamOf(data, size)) {
        if (auto s = VQContainerSurface3D::createFromTextFile(f)) walkSurface(s->surface3D());
        std::rewind(f);
        if (auto c = VQContainerPointCollection3D::createFromTextFile(f)) c->boundingBox3D();
        std::fclose(f);
    }
    if (auto coder = platform::KeyedUnarchiver::fromData(data, size)) {
        walkSurface(VQContainerSurface3D::initWithCoder(*coder)->surface3D());
        VQContainerPointCollection3D::initWithCoder(*coder)->description();
    }
    const std::string path = ambrel_fuzz::scratchPath("surface3d_fuzz", ".qxbin");
    ambrel_fuzz::writeBytes(path, data, size);
    if (auto file = VQDataFile::openFileName(path)) {
        for (const std::string& name : file->variablesNames()) {
            VQContainerSurface3D::descriptionFor(name, *file);
            if (auto s = std::dynamic_pointer_cast<VQContainerSurface3D>(VQContainerSurface3D::readSurface3D(*file, name)))
                walkSurface(s->surface3D());
            VQContainerPointCollection3D::readPointCollection3D(*file, name)->description();
            if (auto p = std::dynamic_pointer_cast<VQContainerPath3D>(VQContainerPath3D::readPath3D(*file, name)))
                walkPath(p->path3D());
        }
    }
    std::remove(path.c_str());
    // The bytes as floats of a 3-row and a 6-row array.
    const long floats = static_cast<long>(size / sizeof(float));
    for (long rows : {3L, 6L}) {
        if (floats < rows) continue;
        MutableFloatArray a(rows, floats / rows, 1);
        std::memcpy(a.Pointer(), data, sizeof(float) * static_cast<size_t>(a.Length()));
        walkPath(Path3D(FloatArray(a)));
    }
    return 0;
}
