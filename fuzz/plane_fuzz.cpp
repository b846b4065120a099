// The readers of plane paths and containers: the text forms (paths, point
// and vector collections, regions, ranges, points, vectors, shift-scales),
// and the loop and segment forms a path is read from, followed by the
// operations that walk what was read (cutting, closing, thinning, refining).
//   first byte 0: the bytes after it are a text form, read by every reader;
//   otherwise:    the bytes after it are doubles, read as a 2-row (loop form)
//                 or 4-row (segment form) array, then cut to a box made of
//                 the first four values, closed, thinned and refined.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "shared/Variables/1D/Range/VQContainerRange.h"
#include "shared/Variables/2D/Path2D/Path2DClose.h"
#include "shared/Variables/2D/Path2D/Path2DCombine.h"
#include "shared/Variables/2D/Path2D/Path2DCrop.h"
#include "shared/Variables/2D/Path2D/Path2DSimplify.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"
#include "shared/Variables/2D/Vector2D/VQContainerVector2D.h"
#include "shared/Variables/2D/Containers/VQContainerVectorCollection2D.h"
#include "shared/Variables/3D/Region3D/VQContainerRegion3D.h"

namespace {

template <class Read>
void readText(const uint8_t* data, size_t size, Read read) {
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (!f) return;
    read(f);
    std::fclose(f);
}

void textForms(const uint8_t* data, size_t size) {
    readText(data, size, [](FILE* f) {
        if (auto p = VQContainerPath2D::createFromTextFile(f)) p->closedPath(0);
    });
    readText(data, size, [](FILE* f) { VQContainerPointCollection2D::createFromTextFile(f); });
    readText(data, size, [](FILE* f) { VQContainerVectorCollection2D::createFromTextFile(f); });
    readText(data, size, [](FILE* f) { VQContainerRegion2D::createFromTextFile(f); });
    readText(data, size, [](FILE* f) { VQContainerRegion3D::createFromTextFile(f); });
    readText(data, size, [](FILE* f) { VQContainerRange::createFromTextFile(f); });
    readText(data, size, [](FILE* f) { VQContainerPoint2D::createFromTextFile(f); });
    readText(data, size, [](FILE* f) { VQContainerVector2D::createFromTextFile(f); });
    readText(data, size, [](FILE* f) { VQContainerShiftScale2D::createFromTextFile(f); });
}

void pathForms(const uint8_t* data, size_t size, bool segments) {
    const long rows = segments ? 4 : 2;
    const long n = static_cast<long>(size / sizeof(double)) / rows;
    if (n < 1) return;
    MutableDoubleArray a(rows, n, 1);
    std::memcpy(a.Pointer(), data, static_cast<size_t>(rows * n) * sizeof(double));
    Path2D path(a);
    double b[4] = {0, 1, 0, 1};
    for (long i = 0; i < 4 && i < rows * n; ++i) b[i] = a.Pointer()[i];
    const Box2D box = CreateBox2D(b[0], b[1], b[2], b[3]);
    Path2D cut = Crop(path, box);
    Close(cut, 0);
    Close(cut, 1);
    SimplifyOutside(path, box, false, true);
    SimplifyPathAllowingMovement(path, 0.01);
    SimplifyPathAllowingMovement(path, 0.01, 2, 0.5);
    WithMaximumLength(path, 0.5);
    path.Standardize();
    path.Area();
    path.PointAtLength(b[0], 0);
    ClosestOffset(path, _Point2D{b[1], b[2]}, 0);
    PointLiesInsidePath(path, _Point2D{b[2], b[3]});
    Flip(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    if (data[0] == 0)
        textForms(data + 1, size - 1);
    else
        pathForms(data + 1, size - 1, data[0] & 1);
    return 0;
}
