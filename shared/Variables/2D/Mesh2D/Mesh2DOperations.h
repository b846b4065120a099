#pragma once
// Whole-mesh operations: each derives a new Mesh2D and leaves its argument
// unchanged. Results share the source's value array wherever the values do
// not change; new values go into new arrays. A result keeps the source's
// precision unless said otherwise.
#include <cstdint>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"
#include "shared/Classes/MeshDomain.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Variables/2D/Mesh2D/Mesh2D.h"

// Every di-th node from i0 to i1 and every dj-th from j0 to j1; the empty
// mesh without values, for i1 < i0 or j1 < j0, or for a stride below 1.
Mesh2D RegionOfIndices(const Mesh2D& mesh, int32_t i0, int32_t di, int32_t i1, int32_t j0, int32_t dj, int32_t j1);
// Every di-th node from i0 and every dj-th from j0 to the end.
Mesh2D Sparsify(const Mesh2D& mesh, int32_t i0, int32_t di, int32_t j0, int32_t dj);
// The nodes inside the box (bounds taken within 1e-4 of a step).
Mesh2D Region(const Mesh2D& mesh, double xmin, double xmax, double ymin, double ymax);
// A masked mesh cut to the bounding index box of its domain; a copy otherwise.
Mesh2D Compact(const Mesh2D& mesh);
// The same values on the moved and stretched grid.
Mesh2D ScaleAndShift(const Mesh2D& mesh, _Point2D shift, double scaleX, double scaleY);
// The values v a + b, in single precision, on the source's grid information.
Mesh2D ScaleAndShift(const Mesh2D& mesh, double a, double b);
// Single-precision copies with the removed nodes set to 0 and outside the
// domain (low <= v <= high, or v <= low or v >= high; NaN never removed).
Mesh2D RemoveValuesInsideInterval(const Mesh2D& mesh, double low, double high);
Mesh2D RemoveValuesOutsideInterval(const Mesh2D& mesh, double low, double high);
// Every node whose value equals the value excluded from the domain.
Mesh2D RemoveValue(const Mesh2D& mesh, double value);
// The nodes an interval removal takes (low <= v <= high inside; v <= low
// or v >= high outside), found on the values in the mesh's own precision
// (the bounds rounded to single precision for a single-precision mesh); NaN
// is never taken.
MeshDomain RemovedByInterval(const Mesh2D& mesh, double low, double high, bool inside);
// The mesh's domain (every node without a mask) less the removed nodes.
MeshDomain KeptAfterRemoving(const Mesh2D& mesh, const MeshDomain& removed);
// Not provided: reports and answers a copy.
Mesh2D RemoveValues(const Mesh2D& mesh, const DoubleArray& values);
// The values clamped to [low, high]; NaN stays.
Mesh2D TruncateValuesOutside(const Mesh2D& mesh, double low, double high);
// Every NaN or infinite value excluded from the domain.
Mesh2D MaskOutNanAndInfPoints(const Mesh2D& mesh);
// The whole mesh of values given in domain order (0 elsewhere), masked by the domain.
Mesh2D CreateMesh2D(const FloatArray& values, const MeshDomain& domain);
Mesh2D CreateMesh2D(const DoubleArray& values, const MeshDomain& domain);
